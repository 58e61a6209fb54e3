/*
 * Checks printf-style formatting of QVariant arguments, together with measuring and cutting text
 * by Unicode code points. A table drives the lenient formatter, which still returns text when
 * arguments are missing, surplus or of the wrong type. The checked variant also reports the first
 * such problem through a string.
 */
#include "engine/core/text_format.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/vec3.h"

TEST(text_format, length_counts_code_points) {
  EXPECT_EQ(text_format::length(""), 0);
  EXPECT_EQ(text_format::length("abc"), 3);
  EXPECT_EQ(text_format::length(QString::fromUtf8("π≈3")), 3);
  EXPECT_EQ(text_format::length(QString::fromUtf8("🚀x")), 2);  // a surrogate pair is one
}

TEST(text_format, left_cuts_whole_code_points) {
  EXPECT_EQ(text_format::left("abc", 2), "ab");
  EXPECT_EQ(text_format::left("abc", 9), "abc");
  EXPECT_EQ(text_format::left("abc", 0), "");
  // The rocket takes two UTF-16 units, so a cut by units would return half a surrogate pair here.
  EXPECT_EQ(text_format::left(QString::fromUtf8("🚀🚀x"), 1), QString::fromUtf8("🚀"));
  EXPECT_EQ(text_format::left(QString::fromUtf8("a🚀"), 2), QString::fromUtf8("a🚀"));
}

TEST(text_format, directives_table) {
  struct format_case {
    const char* templ;
    QVariantList args;
    const char* expected;
  };
  // The values 97.25, 2.25 and 2.5 are exact in binary, so they are true ties and round to the
  // even digit: 97.2, 2.2 and 2. Width includes the sign, so `%05.1f` turns -2.5 into the five
  // characters `-02.5`. An argument that is no number falls back to its text with the width kept,
  // as in `  n/a`, while a directive without an argument stays as written.
  const format_case cases[] = {
      {"%s scored %d points (%.1f%%)", {"Ada", 42, 97.25}, "Ada scored 42 points (97.2%)"},
      {"%5.2f|", {3.14159}, " 3.14|"},
      {"%-6.1f|", {2.25}, "2.2   |"},
      {"%05.1f", {-2.5}, "-02.5"},
      {"%02d:%02d", {7, 5}, "07:05"},
      {"%+d % d", {5, 5}, "+5  5"},
      {"%5d|%-5d|", {-42, 42}, "  -42|42   |"},
      {"%.3d", {7}, "007"},
      {"%d", {std::numeric_limits<qint64>::min()}, "-9223372036854775808"},
      {"%d", {3.99}, "3"},
      {"%d", {-3.99}, "-3"},
      {"%f", {1}, "1.000000"},
      {"%.0f", {2.5}, "2"},
      {"%.2e", {12345.678}, "1.23e+04"},
      {"%g", {0.0001}, "0.0001"},
      {"%x %X %o", {255, 255, 8}, "ff FF 10"},
      {"%c%c", {0x1F680, "xyz"}, "\xF0\x9F\x9A\x80x"},
      {"%s", {1.5}, "1.5"},
      {"%s", {0.1}, "0.1"},
      {"%s %s", {true, QVariant()}, "true null"},
      {"%s", {QVariantList{1, "a"}}, "[1, \"a\"]"},
      {"%s", {QVariant::fromValue(vec3{1, 2, 3})}, "vec3(1.0, 2.0, 3.0)"},
      {"%.3s|%4s|",
       {QString::fromUtf8("🚀🚀🚀🚀"), "ab"},
       "\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80|  ab|"},
      {"%f %f",
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()},
       "inf -inf"},
      {"100%%", {}, "100%"},
      // What rounds to zero reads as zero; what does not keeps its sign.
      {"%.3f %+.3f %.0f %.2e", {-0.0001, -0.0004, -0.4, -0.0}, "0.000 +0.000 0 0.00e+00"},
      {"%.3f %+.1f", {-0.0006, -0.06}, "-0.001 -0.1"},
      // Locale-independent: always a "." point.
      {"%.2f", {1234567.891}, "1234567.89"},
      // No undefined behaviour on missing or mismatched arguments.
      {"%s and %d", {"one"}, "one and %d"},
      {"%d apples", {"many"}, "many apples"},
      {"%5.1f|", {"n/a"}, "  n/a|"},
      {"%d", {QVariant()}, "null"},
      {"%q %s", {"x"}, "%q x"},
      {"50%", {}, "50%"},
      {"%5", {1}, "%5"},
      {"%99999d", {1}, "%99999d"},
      {"extra", {1, 2}, "extra"},
  };
  for (const format_case& c : cases) {
    // Both strings are UTF-8 in the table and have to be decoded before use.
    EXPECT_EQ(text_format::format(QString::fromUtf8(c.templ), c.args),
              QString::fromUtf8(c.expected))
        << c.templ;
  }
}

TEST(text_format, checked_reports_the_first_problem) {
  QString error;
  EXPECT_EQ(text_format::format_checked("%d/%d", {1, 2}, &error), "1/2");
  // Success leaves the error empty, so callers can test it instead of the text.
  EXPECT_TRUE(error.isEmpty());
  text_format::format_checked("%d/%d", {1}, &error);
  EXPECT_TRUE(error.contains("No argument")) << error.toStdString();
  text_format::format_checked("%d", {"x"}, &error);
  EXPECT_TRUE(error.contains("needs a number")) << error.toStdString();
  // Surplus arguments are a problem here, while the lenient call passes over them, as in the
  // `extra` row.
  text_format::format_checked("%s", {1, 2}, &error);
  EXPECT_TRUE(error.contains("left over")) << error.toStdString();
}
