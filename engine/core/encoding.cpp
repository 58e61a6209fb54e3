/*
 * Converts bytes and text to hexadecimal or percent-escaped form and back. Both decoders read
 * digits through hex_value() and report through set(), which tolerates a null flag. An empty input
 * also decodes to an empty result, so only the flag tells success from failure.
 */
#include "engine/core/encoding.h"

#include <QStringDecoder>

namespace encoding {

namespace {
// Gives -1 for a non-digit, so callers test the sign; 'c' gives 99 - 97 + 10 = 12.
int hex_value(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

bool unreserved(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
         b == '_' || b == '.' || b == '~';
}

void set(bool* ok, bool value) {
  if (ok) *ok = value;
}
}  // namespace

QString hex_encode(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toHex());
}

QByteArray hex_decode(const QString& hex, bool* ok) {
  if (hex.size() % 2 != 0) {
    set(ok, false);
    return {};
  }
  QByteArray out;
  out.reserve(hex.size() / 2);
  for (qsizetype i = 0; i < hex.size(); i += 2) {
    const int hi = hex_value(hex[i]);
    const int lo = hex_value(hex[i + 1]);
    if (hi < 0 || lo < 0) {
      set(ok, false);
      return {};
    }
    out.append(char(hi * 16 + lo));
  }
  set(ok, true);
  return out;
}

QString uri_encode(const QString& text) {
  static const char DIGITS[] = "0123456789ABCDEF";
  const QByteArray utf8 = text.toUtf8();
  QString out;
  // The worst case is three characters per byte: "é" is the bytes C3 A9 and becomes "%C3%A9".
  out.reserve(utf8.size() * 3);
  for (const char ch : utf8) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (unreserved(b)) {
      out += QChar(b);
    } else {
      out += '%';
      out += QChar(DIGITS[b >> 4]);
      out += QChar(DIGITS[b & 15]);
    }
  }
  return out;
}

QString uri_decode(const QString& text, bool* ok) {
  QByteArray bytes;
  bytes.reserve(text.size());
  qsizetype run_start = 0;  // start of the current stretch without escapes
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    bytes.append(text.mid(run_start, i - run_start).toUtf8());
    // An escape cut off by the end of the text, as in "%4", counts as a bad digit instead of
    // reading past the end.
    const int hi = i + 1 < text.size() ? hex_value(text[i + 1]) : -1;
    const int lo = i + 2 < text.size() ? hex_value(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) {
      set(ok, false);
      return {};
    }
    bytes.append(char(hi * 16 + lo));
    // Skips the two digits; the loop's own ++i then moves past the last one, to where the next
    // literal run starts.
    i += 2;
    run_start = i + 1;
  }
  bytes.append(text.mid(run_start).toUtf8());
  QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString out = decode(bytes);
  // UTF-8 is checked only once all bytes are joined, because one character may span several
  // escapes.
  if (decode.hasError()) {
    set(ok, false);
    return {};
  }
  set(ok, true);
  return out;
}

}  // namespace encoding
