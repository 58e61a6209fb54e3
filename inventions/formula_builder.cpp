/*
 * Turns a typed formula into a checked number or a refusal with its message, and turns such a
 * number into tower floors or a track position. The checks in evaluate run in a fixed order:
 * length, tokens, finite inputs, parsing, execution, range. The first one that fails decides the
 * outcome. The token scan looks only at which tokens occur and leaves the grammar to the
 * evaluator.
 */
#include "inventions/formula_builder.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "engine/core/text_format.h"
#include "engine/expr/expression_evaluator.h"

const QString formula_builder::NOT_READABLE =
    QStringLiteral("Try speed * time, or a number sentence such as 2 + 3.");
const QString formula_builder::NOT_A_NUMBER =
    QStringLiteral("Use a number formula. No objects or program commands are allowed here.");
const QString formula_builder::OUT_OF_RANGE = QStringLiteral("Choose a result from 0 to 100.");

namespace {

bool is_digit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool is_letter(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
         (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_');
}

// Whether the text holds only the allowed arithmetic's tokens; `unreadable` tells a malformed
// number from a name or sign outside the arithmetic.
bool only_arithmetic(const QString& text, bool* unreadable) {
  *unreadable = false;
  const QString signs = QStringLiteral("+-*/^()");
  qsizetype i = 0;
  while (i < text.size()) {
    const QChar c = text.at(i);
    if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || signs.contains(c)) {
      ++i;
    } else if (is_digit(c) || c == QLatin1Char('.')) {
      qsizetype digits = 0, points = 0;
      while (i < text.size() && (is_digit(text.at(i)) || text.at(i) == QLatin1Char('.'))) {
        if (text.at(i) == QLatin1Char('.'))
          ++points;
        else
          ++digits;
        ++i;
      }
      // ".5" and "5." pass with one digit and one point each; "." has no digit and "1.2.3" has two
      // points, so both are unreadable.
      if (digits == 0 || points > 1) {
        *unreadable = true;
        return false;
      }
      // "2e3", "3x": a letter glued to a number is no number of this language.
      if (i < text.size() && is_letter(text.at(i))) return false;
    } else if (is_letter(c)) {
      const qsizetype start = i;
      while (i < text.size() && (is_letter(text.at(i)) || is_digit(text.at(i)))) ++i;
      // The whole run of letters and digits is compared, so "timer" or "speed2" is refused rather
      // than matched by its beginning.
      const QStringView name = QStringView(text).mid(start, i - start);
      if (name != QLatin1String("speed") && name != QLatin1String("time")) return false;
    } else {
      return false;
    }
  }
  return true;
}

formula_builder::result refused(formula_builder::outcome why, const QString& message) {
  formula_builder::result r;
  r.verdict = why;
  r.message = message;
  return r;
}

}  // namespace

formula_builder::result formula_builder::evaluate(const QString& text, double speed, double time) {
  if (text.trimmed().isEmpty() || text_format::length(text) > MAX_TEXT)
    return refused(outcome::not_readable, NOT_READABLE);
  bool unreadable = false;
  if (!only_arithmetic(text, &unreadable))
    return unreadable ? refused(outcome::not_readable, NOT_READABLE)
                      : refused(outcome::not_a_number, NOT_A_NUMBER);
  if (!std::isfinite(speed) || !std::isfinite(time))
    return refused(outcome::not_a_number, NOT_A_NUMBER);
  expression_evaluator e;
  // Text made of allowed tokens in an impossible order, such as "2 + * 3", passes the scan and is
  // refused here.
  if (!e.parse(text, {QStringLiteral("speed"), QStringLiteral("time")}).isEmpty())
    return refused(outcome::not_readable, NOT_READABLE);
  // The inputs must stand in the same order as the names given to parse.
  const expression_result value = e.execute({speed, time});
  if (!value.ok || !std::isfinite(value.value)) return refused(outcome::not_a_number, NOT_A_NUMBER);
  // Both bounds are inclusive. A result of -0 is not below 0, so it gets through to the step that
  // drops its sign.
  if (value.value < MIN_RESULT || value.value > MAX_RESULT)
    return refused(outcome::out_of_range, OUT_OF_RANGE);
  result r;
  r.verdict = outcome::accepted;
  // A result of -0 (from "0 * -1") reads as 0.
  r.value = value.value == 0 ? 0.0 : value.value;
  return r;
}

int formula_builder::floors(double value) {
  // Converting NaN or infinity to int is undefined, so this test comes before the cast.
  if (!std::isfinite(value)) return 0;
  return int(std::clamp(std::floor(value), 0.0, double(MAX_FLOORS)));
}

double formula_builder::car_z(double clock, double value) {
  // With clock 1.5 and value 4 the share is 0.5 and the car stands at -3 + 0.5 * 4 = -1. A value
  // of 50 is cut to 6, so that drive ends at 3.
  const double share = std::clamp(clock / DRIVE_S, 0.0, 1.0);
  return TRACK_START_Z + share * std::clamp(value, 0.0, MAX_DRIVE_M);
}
