// The 3D build screen's formula builder on any text. The first input byte chooses speed and
// time (its two halves, 0..7.5 in half steps, as the number fields give them); the rest is the
// formula.
// Properties: an accepted formula is plain arithmetic (digits, points, blanks, + - * / ^ ( )
// and the names speed and time, nothing else) with one finite result within 0..100, the same
// every time and the same as the arithmetic evaluator gives; a refusal is one of the three
// sentences and carries no value.
#include <QRegularExpression>
#include <cmath>
#include <cstring>

#include "engine/expr/expression_evaluator.h"
#include "fuzz_target.h"
#include "inventions/formula_builder.h"

namespace {

bool only_arithmetic_characters(const QString& text) {
  static const QRegularExpression allowed(
      QStringLiteral("\\A(?:[0-9. \\t+\\-*/^()]|speed|time)*\\z"));
  return allowed.match(text).hasMatch();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const double s = (data[0] & 0x0f) * 0.5;
  const double time = (data[0] >> 4) * 0.5;
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

  const formula_builder::result r = formula_builder::evaluate(text, s, time);
  using outcome = formula_builder::outcome;
  if (r.verdict != outcome::accepted) {
    FUZZ_REQUIRE(r.message == formula_builder::NOT_READABLE ||
                 r.message == formula_builder::NOT_A_NUMBER ||
                 r.message == formula_builder::OUT_OF_RANGE);
    FUZZ_REQUIRE(r.value == 0.0);
    return 0;
  }
  FUZZ_REQUIRE(r.message.isEmpty());
  FUZZ_REQUIRE(std::isfinite(r.value) && r.value >= 0.0 && r.value <= 100.0);
  FUZZ_REQUIRE_WHY(only_arithmetic_characters(text), text);
  FUZZ_REQUIRE(text.size() <= formula_builder::MAX_TEXT);

  // Nothing a formula does is kept: the same again, and what the evaluator itself says.
  const formula_builder::result again = formula_builder::evaluate(text, s, time);
  FUZZ_REQUIRE(again.verdict == outcome::accepted &&
               std::memcmp(&again.value, &r.value, sizeof r.value) == 0);
  const expression_result direct =
      expression_evaluator::evaluate(text, {{"speed", s}, {"time", time}});
  FUZZ_REQUIRE(direct.ok && (direct.value == r.value || (direct.value == 0 && r.value == 0)));
  return 0;
}
