// The arithmetic evaluator (typed numbers in spin boxes, later the formula builder) on any
// text, with two named inputs.
// Properties: a result is one finite number; parsing once and executing gives the same result as
// the one-shot form, again and again (nothing an expression does is kept); text with a NUL is
// refused.
#include <cmath>
#include <cstring>

#include "engine/expr/expression_evaluator.h"
#include "fuzz_target.h"

namespace {

bool same(const expression_result& a, const expression_result& b) {
  return a.ok == b.ok && a.error == b.error &&
         (!a.ok || std::memcmp(&a.value, &b.value, sizeof a.value) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const QVariantMap inputs = {{"speed_m_s", 2.5}, {"x", -0.75}};
  const expression_result once = expression_evaluator::evaluate(text, inputs);
  if (once.ok) {
    FUZZ_REQUIRE(std::isfinite(once.value));
    FUZZ_REQUIRE(once.error.isEmpty());
    FUZZ_REQUIRE(!text.contains(QChar(0)));
  } else {
    FUZZ_REQUIRE(!once.error.isEmpty());
  }

  expression_evaluator e;
  const QString parsed = e.parse(text, inputs.keys());
  FUZZ_REQUIRE(parsed.isEmpty() == e.is_parsed());
  if (!parsed.isEmpty()) {
    FUZZ_REQUIRE(!once.ok);
    return 0;
  }
  const QList<double> values = {inputs.value("speed_m_s").toDouble(), inputs.value("x").toDouble()};
  const expression_result first = e.execute(values);
  FUZZ_REQUIRE_WHY(same(first, once), first.error + " / " + once.error);
  FUZZ_REQUIRE(same(e.execute(values), first));
  return 0;
}
