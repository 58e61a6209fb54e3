/*
 * Exposes values fixed at compile time and checks text against the credential forms built from
 * them. Both credential checks go through has_form(), which compares length and prefix and leaves
 * the digits to hex_run(). A missing build definition stops compilation, so no fallback value is
 * needed at run time.
 */
#include "professionals/ai_service_settings.h"

#include <QUrl>

#ifndef VANTOREL_WEB_ORIGIN
#error "VANTOREL_WEB_ORIGIN must be set by the build"
#endif
#if !defined(VANTOREL_ACCOUNT_KEY_PREFIX) || !defined(VANTOREL_GUEST_TOKEN_PREFIX)
#error "the AI service's credential prefixes must be set by the build"
#endif

namespace {

// Compares ASCII ranges directly; QChar::isDigit() would also accept decimal digits of other
// scripts.
bool is_hex_digit(QChar c) {
  const char16_t u = c.unicode();
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// The exact length is required and nothing is trimmed, so a key pasted with one trailing space
// fails.
bool has_form(const QString& text, const QString& prefix, int digits) {
  return text.size() == prefix.size() + digits && text.startsWith(prefix, Qt::CaseSensitive) &&
         ai_service_settings::hex_run(text, prefix.size(), digits);
}

}  // namespace

QString ai_service_settings::origin() {
  return QStringLiteral(VANTOREL_WEB_ORIGIN);
}

QString ai_service_settings::bare_domain() {
  // host() leaves out the scheme and any port.
  QString host = QUrl(origin()).host();
  if (host.startsWith(QLatin1String("www."))) host.remove(0, 4);
  return host;
}

QString ai_service_settings::account_key_prefix() {
  return QStringLiteral(VANTOREL_ACCOUNT_KEY_PREFIX);
}

QString ai_service_settings::guest_token_prefix() {
  return QStringLiteral(VANTOREL_GUEST_TOKEN_PREFIX);
}

bool ai_service_settings::is_account_key(const QString& text) {
  return has_form(text, account_key_prefix(), ACCOUNT_KEY_DIGITS);
}

bool ai_service_settings::is_guest_token(const QString& text) {
  return has_form(text, guest_token_prefix(), GUEST_TOKEN_DIGITS);
}

// A range reaching outside the text gives false before any character is read; a count of 0 inside
// the text gives true.
bool ai_service_settings::hex_run(const QString& text, qsizetype from, qsizetype count) {
  if (from < 0 || count < 0 || from + count > text.size()) return false;
  for (qsizetype i = from; i < from + count; ++i)
    if (!is_hex_digit(text[i])) return false;
  return true;
}
