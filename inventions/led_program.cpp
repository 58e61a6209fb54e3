/*
 * Turns the player's text into a list of write and wait steps, or into a refusal with a message to
 * show. The length is checked first; then each trimmed line is matched against two anchored
 * patterns, and the first line that fits neither ends the compile.
 */
#include "inventions/led_program.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

#include "engine/core/text_format.h"

const QString led_program::TOO_LONG = QStringLiteral("Keep your LED program under 2000 letters.");
const QString led_program::VOIDED = QStringLiteral(
    "Try digitalWrite(13, HIGH); or digitalWrite(13, LOW); and delay(500); Only this small LED "
    "language is supported.");
const QString led_program::RUNNING = QStringLiteral(
    "Your instructions are running! This supports pin 13 HIGH / LOW and delay up to 2000 ms; it "
    "is not a full Arduino emulator.");
const QString led_program::DEFAULT_TEXT =
    QStringLiteral("digitalWrite(13, HIGH);\ndelay(500);\ndigitalWrite(13, LOW);\ndelay(500);");

namespace {

// Whole-line forms. The blanks allowed inside are spaces and tabs only: the line is already
// trimmed, and no other character may sneak in between the tokens.
const QRegularExpression& write_form() {
  static const QRegularExpression re(
      QStringLiteral("\\AdigitalWrite\\([ \\t]*13[ \\t]*,[ \\t]*(HIGH|LOW)[ \\t]*\\);?\\z"));
  return re;
}

const QRegularExpression& wait_form() {
  // Four digits at most keep the captured number within 9999, so toInt cannot overflow;
  // delay(2500) matches here and is refused by the range check in compile.
  static const QRegularExpression re(
      QStringLiteral("\\Adelay\\([ \\t]*([0-9]{1,4})[ \\t]*\\);?\\z"));
  return re;
}

}  // namespace

led_program led_program::compile(const QString& text) {
  led_program p;
  if (text_format::length(text) > MAX_TEXT) {
    p.result = outcome::too_long;
    p.message = TOO_LONG;
    return p;
  }
  // Builds a new object instead of reusing p, so steps collected from earlier lines are dropped.
  const auto voided = [] {
    led_program v;
    v.result = outcome::voided;
    v.message = VOIDED;
    return v;
  };
  for (const QString& raw : text.split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1String("//"))) continue;
    if (const QRegularExpressionMatch m = write_form().match(line); m.hasMatch()) {
      p.program.append({false, m.captured(1) == QLatin1String("HIGH"), 0.0});
      continue;
    }
    const QRegularExpressionMatch m = wait_form().match(line);
    if (!m.hasMatch()) return voided();
    const int ms = m.captured(1).toInt();
    if (ms > MAX_DELAY_MS) return voided();
    // delay(500) becomes 0.5 s, while delay(0) and delay(20) both become 0.05 s.
    p.program.append({true, false, std::max(MIN_WAIT_S, ms / 1000.0)});
  }
  // Text with only blanks and comments also ends here, with an empty program.
  p.message = RUNNING;
  return p;
}
