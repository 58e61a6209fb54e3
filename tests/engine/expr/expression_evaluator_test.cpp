#include <gtest/gtest.h>

#include "engine/expr/expression_evaluator.h"

namespace {

struct accepted_case {
  const char* text;
  double expected;
};

TEST(expression_evaluator, accepts_arithmetic_with_inputs) {
  const accepted_case cases[] = {
      {"speed * time", 6.0},      {"speed * time + 1", 7.0},   {"91.314*86400", 7889529.6},
      {"(speed + 1) ^ 2", 9.0},   {"sqrt(time*3)", 3.0},       {"-speed", -2.0},
      {"time > speed ? 1 : 0", 1.0}, {"  2 + 3  ", 5.0},
  };
  for (const auto& c : cases) {
    const auto r = expression_evaluator::evaluate(c.text, {{"speed", 2.0}, {"time", 3.0}});
    ASSERT_TRUE(r.ok) << c.text << ": " << r.error.toStdString();
    EXPECT_NEAR(r.value, c.expected, 1e-9) << c.text;
    EXPECT_TRUE(r.error.isEmpty());
  }
}

TEST(expression_evaluator, refuses_what_is_not_one_finite_number) {
  const char* refused[] = {
      "speed = 7",          // assignment to an input
      "speed * 2, speed = 3",  // assignment hidden after a comma
      "speed, time",        // several results
      "1, 2, 3",
      "1/0",                // infinite
      "-1/0",
      "sqrt(-1)",           // not a number
      "ln(0)",
      "unknown + 1",        // names other than the inputs
      "",                   // nothing
      "   ",
      "2 +",                // syntax
      "(1",
      "\"text\"",           // strings are no numbers
  };
  for (const char* text : refused) {
    const auto r = expression_evaluator::evaluate(text, {{"speed", 2.0}, {"time", 3.0}});
    EXPECT_FALSE(r.ok) << text << " gave " << r.value;
    EXPECT_FALSE(r.error.isEmpty()) << text;
  }
}

// The parser reads up to the first NUL: "speed\0+1" used to give 2 (the speed alone) as if
// the rest were not there. Text with a NUL anywhere is refused.
TEST(expression_evaluator, refuses_text_with_an_embedded_nul) {
  const QString cases[] = {
      QStringLiteral("speed") + QChar(0) + QStringLiteral("+1"),
      QChar(0) + QStringLiteral("1"),
      QStringLiteral("1+1") + QChar(0),
  };
  for (const QString& text : cases) {
    const auto r = expression_evaluator::evaluate(text, {{"speed", 2.0}});
    EXPECT_FALSE(r.ok) << r.value;
    EXPECT_FALSE(r.error.isEmpty());
    expression_evaluator e;
    EXPECT_NE(e.parse(text, {"speed"}), QString());
    EXPECT_FALSE(e.is_parsed());
  }
}

TEST(expression_evaluator, inputs_are_never_written) {
  expression_evaluator e;
  ASSERT_EQ(e.parse("speed * 2", {"speed"}), QString());
  EXPECT_DOUBLE_EQ(e.execute({4.0}).value, 8.0);
  EXPECT_DOUBLE_EQ(e.execute({5.0}).value, 10.0);  // parsed once, evaluated with new values

  // Assignment is refused at parse time, so nothing is kept from the failed parse.
  EXPECT_NE(e.parse("speed = 7", {"speed"}), QString());
  EXPECT_FALSE(e.is_parsed());
  EXPECT_FALSE(e.execute({1.0}).ok);
}

TEST(expression_evaluator, checks_input_names_and_counts) {
  expression_evaluator e;
  EXPECT_NE(e.parse("a", {"1a"}), QString());
  EXPECT_NE(e.parse("a", {"a", "a"}), QString());
  EXPECT_NE(e.parse("a", {"a b"}), QString());
  ASSERT_EQ(e.parse("a + b", {"a", "b"}), QString());
  EXPECT_FALSE(e.execute({1.0}).ok);
  EXPECT_TRUE(e.execute({1.0, 2.0}).ok);

  // A non-finite result for some inputs is an evaluation failure, not a parse failure.
  ASSERT_EQ(e.parse("1 / a", {"a"}), QString());
  EXPECT_FALSE(e.execute({0.0}).ok);
  EXPECT_DOUBLE_EQ(e.execute({4.0}).value, 0.25);

  // Input values must be finite numbers.
  EXPECT_FALSE(expression_evaluator::evaluate("a", {{"a", QStringLiteral("x")}}).ok);
  EXPECT_FALSE(expression_evaluator::evaluate("a", {{"a", qInf()}}).ok);
  EXPECT_FALSE(expression_evaluator::evaluate(QString(1001, QChar('1'))).ok);
}

}  // namespace
