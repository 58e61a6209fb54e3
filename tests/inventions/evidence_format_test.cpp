// The evidence templates: the directives the catalogue uses, filled in order, and readings that
// round to zero written without a sign.
#include "inventions/evidence_format.h"
#include "inventions_test_support.h"

using namespace inventions_test;

TEST(evidence_format_test, templates_fill_in_order) {
  struct row {
    const char* templ;
    QVariantList values;
    const char* expected;
  };
  const row rows[] = {
      {"Delivered %.1f / %.1f Wh (%.2f%%)", {17.45, 40.0, 43.625}, "Delivered 17.4 / 40.0 Wh (43.62%)"},
      {"Atoms %d · bond connections %d.", {3.0, 2}, "Atoms 3 · bond connections 2."},
      {"Geometry: %s · bond angle %.4f°", {"Linear", 180}, "Geometry: Linear · bond angle 180.0000°"},
      {"Normalized rate %.4f · limiting: %s", {0.2, "water, co2"}, "Normalized rate 0.2000 · limiting: water, co2"},
      {"%s: %s → %s", {"topology", "series", "parallel"}, "topology: series → parallel"},
      // Rounding to zero loses the sign; real negatives keep it.
      {"residual %.6f J", {-1e-12}, "residual 0.000000 J"},
      {"residual %.8f mm · %.3f", {-0.0, -0.5}, "residual 0.00000000 mm · -0.500"},
      {"speed %.3f rad/s", {-1.2}, "speed -1.200 rad/s"},
      {"Δ %.5f", {-0.000004}, "Δ 0.00000"},
      {"Δ %.5f", {-0.000005}, "Δ -0.00001"},
      {"%d", {-0.4}, "0"},
      // Too few values leave the directive as written; a text never becomes a number.
      {"%.1f of %.1f", {2.0}, "2.0 of %.1f"},
      {"%.2f", {"x-0.00"}, "x-0.00"},
  };
  for (const row& r : rows) EXPECT_EQ(evidence_format::line(QString::fromUtf8(r.templ), r.values), QString::fromUtf8(r.expected)) << r.templ;
  EXPECT_EQ(evidence_format::join({"one", "two"}), "one\ntwo");
}
