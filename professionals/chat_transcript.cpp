/*
 * Builds display text from message maps and usage maps without keeping any state. render() walks a
 * thread and asks speaker_line() for each heading, passing replies, but not the player's own text,
 * through format_reply(). Numbers are read by their stored type, so a missing or textual count
 * drops the receipt or changes the status wording instead of showing a false zero.
 */
#include "professionals/chat_transcript.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

#include "world/character_identities.h"

namespace {

// A count from a reply or a stored message: numbers only, truncated, within ±2^53.
bool whole_number(const QVariant& v, qint64* out) {
  // Switches on the stored type because a plain conversion would also accept text: "5" is refused
  // here, and 2.9 becomes 2.
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
      const double d = v.toDouble();
      if (!std::isfinite(d)) return false;
      *out = qint64(std::clamp(std::trunc(d), -9007199254740992.0, 9007199254740992.0));
      return true;
    }
    default:
      return false;
  }
}

qint64 count_or(const QVariantMap& m, const char* key, qint64 fallback) {
  qint64 v = 0;
  return whole_number(m.value(QLatin1String(key)), &v) ? v : fallback;
}

// Matches the name exactly and gives an empty title for an unknown one, in which case
// speaker_line() shows the bare name.
QString title_of_visitor(const QString& name) {
  for (const QVariantMap& row : character_identities::VISITORS)
    if (row.value(QStringLiteral("name")).toString() == name)
      return character_identities::profession(row.value(QStringLiteral("profession")).toString())
          .value(QStringLiteral("title"))
          .toString();
  return {};
}

}  // namespace

QString chat_transcript::format_reply(const QString& value) {
  static const QRegularExpression link(QStringLiteral("\\[([^\\]]*)\\]\\(([^)]*)\\)"));
  static const QRegularExpression heading(QStringLiteral("^#{1,6}\\s+(.*)$"));
  static const QRegularExpression bullet(QStringLiteral("^[-*+]\\s+"));
  QString text = value;
  // Line ends are unified first, so the split below sees one kind and no stray carriage return
  // stays in a line.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Bold marks go before the lines are examined, so "**- item**" is still recognised as a bullet.
  text.remove(QStringLiteral("**"));
  QStringList out;
  // True when the last output line holds text. It guards every blank line that could double up:
  // "A", two empty lines, "# B", an empty line and "C" come out as A, blank, B, blank, C.
  const auto ends_with_text = [&out] { return !out.isEmpty() && !out.last().isEmpty(); };
  for (QString line : text.split(QLatin1Char('\n'))) {
    line = line.trimmed();
    line.replace(link, QStringLiteral("\\1 (\\2)"));
    // Works on the result of the link step: "[Write](mailto:desk)" is "Write (mailto:desk)" by now
    // and becomes "Write (desk)".
    line.replace(QStringLiteral("(mailto:"), QStringLiteral("("));
    if (line.startsWith(QStringLiteral("```"))) continue;
    const QRegularExpressionMatch h = heading.match(line);
    if (h.hasMatch()) {
      if (ends_with_text()) out << QString();
      out << h.captured(1) << QString();
      continue;
    }
    const QRegularExpressionMatch b = bullet.match(line);
    if (b.hasMatch()) line = QStringLiteral("• ") + line.mid(b.capturedLength());
    if (line.isEmpty() && !ends_with_text()) continue;
    out << line;
  }
  // The trim removes the blank line that a heading at the very end leaves behind.
  return out.join(QLatin1Char('\n')).trimmed();
}

QString chat_transcript::speaker_line(const QVariantMap& message, const QString& current_key) {
  if (message.value(QStringLiteral("role")).toString() == QLatin1String("user"))
    return QStringLiteral("You");
  QString name = message.value(QStringLiteral("speaker")).toString();
  // Falls back to the part of the thread key before the first colon, so "Ada:law" gives "Ada".
  if (name.isEmpty())
    name = current_key.isEmpty() ? QStringLiteral("Professional")
                                 : current_key.section(QLatin1Char(':'), 0, 0);
  const QString title = title_of_visitor(name);
  if (!title.isEmpty()) name += QStringLiteral(" · ") + title;
  // Only the exact source "ai" counts as online; a missing source reads as offline.
  const bool ai = message.value(QStringLiteral("source")).toString() == QLatin1String("ai");
  return name + (ai ? QStringLiteral(" (AI)") : QStringLiteral(" (Offline)"));
}

QString chat_transcript::render(const QVariantList& messages, const QString& current_key) {
  QString out;
  for (const QVariant& item : messages) {
    const QVariantMap m = item.toMap();
    // Any role other than "user" is treated as a reply.
    const bool assistant = m.value(QStringLiteral("role")).toString() != QLatin1String("user");
    const QString content = m.value(QStringLiteral("content")).toString();
    out += speaker_line(m, current_key) + QStringLiteral("\n\n") +
           (assistant ? format_reply(content) : content) + QStringLiteral("\n\n");
    qint64 used = 0, left = 0;
    // A reply without a count gets no receipt, but a count of 0 does. The balance is added only
    // when it is a number too.
    if (assistant && whole_number(m.value(QStringLiteral("credits_used")), &used)) {
      out += QStringLiteral("Credits used: %1").arg(used);
      if (whole_number(m.value(QStringLiteral("credits_remaining")), &left))
        out += QStringLiteral(" · Balance after reply: %1").arg(left);
      out += QStringLiteral("\n\n");
    }
  }
  return out;
}

// Either sign is enough: a real bool true in local_answer, or the text "local" in usage_source.
bool chat_transcript::is_local_reply(const QVariantMap& usage) {
  const QVariant local = usage.value(QStringLiteral("local_answer"));
  return (local.metaType().id() == QMetaType::Bool && local.toBool()) ||
         usage.value(QStringLiteral("usage_source")).toString() == QLatin1String("local");
}

QString chat_transcript::reply_status(const QVariantMap& usage, qint64 client_balance) {
  qint64 used = 0;
  if (!whole_number(usage.value(QStringLiteral("credits_used")), &used))
    return QStringLiteral("Online reply received. Credit usage unavailable; refresh your balance.");
  const qint64 remaining = count_or(usage, "credits_remaining", client_balance);
  const QVariant guest = usage.value(QStringLiteral("guest_access"));
  // Guest access is tested before credit_app, so it decides when both are present. This text shows
  // the client's balance, even if the reply names a remaining amount.
  if (guest.metaType().id() == QMetaType::Bool && guest.toBool())
    return QStringLiteral("AI reply · %1 free credits used · %2 remaining").arg(used).arg(client_balance);
  if (usage.value(QStringLiteral("credit_app")).toString() == QLatin1String("vantorel"))
    return QStringLiteral("AI reply · %1 free + %2 account credits used · %3 remaining")
        .arg(count_or(usage, "free_credits_used", 0))
        .arg(count_or(usage, "account_credits_used", 0))
        .arg(remaining);
  return QStringLiteral("%1 · %2 credits used · %3 remaining")
      .arg(is_local_reply(usage) ? QStringLiteral("Quorvane local reply") : QStringLiteral("AI reply"))
      .arg(used)
      .arg(remaining);
}
