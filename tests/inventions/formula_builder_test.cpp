// The formulas mode: which formulas are accepted and with what result, and how everything that
// is not plain arithmetic over speed and time is refused.
#include <gtest/gtest.h>

#include <QString>

#include "inventions/formula_builder.h"

namespace {

using outcome = formula_builder::outcome;

// One row is one formula with the inputs it is evaluated against; speed and time are 0 in most
// rows whose formula uses neither. The text is a QString, not a C string, so that the row with an
// embedded NUL keeps all four of its characters.
struct formula_case {
  const char* name;
  QString text;
  double speed, time;
  outcome verdict;
  // Refused rows carry a 0 here that is never compared.
  double value;  // when accepted
};

}  // namespace

// Neighbouring rows pin the borders between verdicts: 10 * 10 = 100 is accepted while 101 is out
// of range, and 10 ^ 300 still fits a double while 10 ^ 400 overflows to infinity. The "too long"
// row would add up to 65, well within range, so its 129 characters alone must get it refused.
TEST(formula_builder, formulas_as_a_table) {
  const formula_case cases[] = {
      // Valid.
      {"distance", "speed * time", 2, 3, outcome::accepted, 6.0},
      {"a number sentence", "2 + 3", 0, 0, outcome::accepted, 5.0},
      {"the top of the range", "speed * time", 10, 10, outcome::accepted, 100.0},
      {"zero", "speed - speed", 4, 1, outcome::accepted, 0.0},
      {"negative zero reads as zero", "0 * -1", 0, 0, outcome::accepted, 0.0},
      {"parentheses and powers", "(speed + 1) ^ 2 / time", 2, 3, outcome::accepted, 3.0},
      {"decimals", "1.5 * time + .5", 0, 3, outcome::accepted, 5.0},
      {"blanks and tabs", "\tspeed*time ", 1, 2, outcome::accepted, 2.0},
      {"unary minus", "-speed + 10", 2, 0, outcome::accepted, 8.0},
      // Out of range.
      {"over 100", "speed * time + 1", 10, 10, outcome::out_of_range, 0},
      {"below 0", "0 - speed", 2, 3, outcome::out_of_range, 0},
      {"huge but finite", "10 ^ 300", 0, 0, outcome::out_of_range, 0},
      // Not finite.
      {"division by zero", "speed / (time - 3)", 2, 3, outcome::not_a_number, 0},
      {"zero by zero", "0 / 0", 0, 0, outcome::not_a_number, 0},
      {"overflow", "10 ^ 400", 0, 0, outcome::not_a_number, 0},
      // Not arithmetic over the two names.
      {"assignment", "speed = 7", 2, 3, outcome::not_a_number, 0},
      {"two results", "1, 2", 0, 0, outcome::not_a_number, 0},
      {"a function", "sqrt(4)", 0, 0, outcome::not_a_number, 0},
      {"a parser constant", "_pi * 2", 0, 0, outcome::not_a_number, 0},
      {"another name", "distance * 2", 0, 0, outcome::not_a_number, 0},
      {"a name glued to a number", "2speed", 2, 0, outcome::not_a_number, 0},
      {"exponent notation", "1e3", 0, 0, outcome::not_a_number, 0},
      {"a comparison", "speed > 1", 2, 0, outcome::not_a_number, 0},
      {"a choice", "speed ? 1 : 2", 2, 0, outcome::not_a_number, 0},
      {"an object call", "OS.execute(\"rm\")", 0, 0, outcome::not_a_number, 0},
      {"a string", "\"5\"", 0, 0, outcome::not_a_number, 0},
      {"a semicolon", "2; 3", 0, 0, outcome::not_a_number, 0},
      {"an embedded NUL", QString::fromUtf8("2\0+3", 4), 0, 0, outcome::not_a_number, 0},
      {"a non-breaking space", QString::fromUtf8("2\u00a0+ 3"), 0, 0, outcome::not_a_number, 0},
      {"Arabic-Indic digits", QString::fromUtf8("\u0665 + 1"), 0, 0, outcome::not_a_number, 0},
      // Not readable.
      {"empty", "", 0, 0, outcome::not_readable, 0},
      {"blank", "   ", 0, 0, outcome::not_readable, 0},
      {"an open end", "2 +", 0, 0, outcome::not_readable, 0},
      {"unbalanced", "(2 + 3", 0, 0, outcome::not_readable, 0},
      {"two points", "1.2.3", 0, 0, outcome::not_readable, 0},
      {"a point alone", ". + 1", 0, 0, outcome::not_readable, 0},
      {"side by side", "speed time", 1, 1, outcome::not_readable, 0},
      {"too long", QString("1+").repeated(64) + "1", 0, 0, outcome::not_readable, 0},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed name
  // tells which row failed.
  for (const formula_case& c : cases) {
    const formula_builder::result r = formula_builder::evaluate(c.text, c.speed, c.time);
    EXPECT_EQ(r.verdict, c.verdict) << c.name;
    if (c.verdict == outcome::accepted) {
      EXPECT_DOUBLE_EQ(r.value, c.value) << c.name;
      // Needed besides the comparison above, because -0.0 equals 0.0 there: 0 * -1 is -0.0 in
      // floating point, and only the sign bit shows it.
      EXPECT_FALSE(std::signbit(r.value)) << c.name;
      EXPECT_EQ(r.message, "") << c.name;
    }
    // The last branch takes every verdict not named before it, so a new outcome needs its own
    // branch here or its rows will expect the NOT_READABLE text.
    const QString expected = c.verdict == outcome::accepted       ? QString()
                             : c.verdict == outcome::out_of_range ? formula_builder::OUT_OF_RANGE
                             : c.verdict == outcome::not_a_number ? formula_builder::NOT_A_NUMBER
                                                                  : formula_builder::NOT_READABLE;
    EXPECT_EQ(r.message, expected) << c.name;
  }
}

TEST(formula_builder, non_finite_inputs_never_give_a_result) {
  // Infinity is above 100 too, but must be reported as not a number rather than out of range.
  EXPECT_EQ(formula_builder::evaluate("speed", INFINITY, 1).verdict, outcome::not_a_number);
  // The formula never mentions time, yet a NaN there still refuses it: the inputs count even when
  // unused.
  EXPECT_EQ(formula_builder::evaluate("1", 1, NAN).verdict, outcome::not_a_number);
}

TEST(formula_builder, floors_and_the_drive_along_the_track) {
  EXPECT_EQ(formula_builder::floors(12), 10);
  // Fractions are cut off, not rounded: 3.9 gives 3, and 0.5 gives no floor.
  EXPECT_EQ(formula_builder::floors(3.9), 3);
  EXPECT_EQ(formula_builder::floors(0.5), 0);
  EXPECT_EQ(formula_builder::floors(10), 10);
  // NaN fails every ordered comparison, so a plain clamp may let it through, and converting it to
  // an integer is undefined in C++.
  EXPECT_EQ(formula_builder::floors(NAN), 0);
  // 6 m within 3 s from z -3; a result of 100 still drives only 6 m.
  EXPECT_DOUBLE_EQ(formula_builder::car_z(0, 6), -3.0);
  // Half of the 3 s covers half of the 6 m: -3 + 3 = 0.
  EXPECT_DOUBLE_EQ(formula_builder::car_z(1.5, 6), 0.0);
  EXPECT_DOUBLE_EQ(formula_builder::car_z(3, 6), 3.0);
  // Past 3 s the car stays at the end of its drive.
  EXPECT_DOUBLE_EQ(formula_builder::car_z(60, 6), 3.0);
  EXPECT_DOUBLE_EQ(formula_builder::car_z(60, 100), 3.0);
  // A result below 6 shortens the drive instead of the time: after the full 3 s the car has gone
  // 2.5 m, and -3 + 2.5 = -0.5.
  EXPECT_DOUBLE_EQ(formula_builder::car_z(3, 2.5), -0.5);
}
