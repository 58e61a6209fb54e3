#pragma once
// Text helpers: length and cutting in code points, and printf-style templates.
//
// format("%s scored %d points (%.1f%%)", {"Ada", 42, 97.25}) -> "Ada scored 42 points (97.2%)"
//
// Directives: %[flags][width][.precision]conversion
//   flags       "-" left-align, "0" pad numbers with zeros, "+" always sign, " " space for +
//   width       minimum width in code points (at most MAX_WIDTH)
//   precision   digits after the point for f/e, significant digits for g, minimum digits for
//               d/x/o, maximum code points for s (at most MAX_WIDTH)
//   s           any value as text: texts as they are, numbers in shortest form, true/false,
//               arrays, dictionaries and vec3 in config syntax, null as "null"
//   d i         integer (a real is truncated toward zero)     x X o   hexadecimal, octal
//   f e g       real (an integer is widened)                  c       code point or first char
//   %%          a percent sign
// Numbers are written the same in every locale (a "." point, no grouping). A real that rounds to
// zero at its precision is written without a minus sign ("%.3f" of -0.0001 is "0.000", "%+.3f"
// gives "+0.000").
//
// Nothing here has undefined behaviour, whatever the template and the arguments:
// - a directive with no argument left is copied to the output as written ("%d");
// - a numeric directive given a non-number (a text, a flag, null, a list) writes the
//   value's text as %s would, with the width applied;
// - an unknown conversion, a width or precision above MAX_WIDTH, or a "%" at the end is
//   copied as written and uses no argument;
// - arguments left over are ignored.
// format_checked() reports each of these as a sentence in *error (the first one found).
#include <QString>
#include <QVariantList>

namespace text_format {

inline constexpr int MAX_WIDTH = 1000;

// Number of Unicode code points (a surrogate pair counts once).
qsizetype length(const QString& text);
// The first `count` code points (a surrogate pair is never split).
QString left(const QString& text, qsizetype count);

QString format(const QString& templ, const QVariantList& args);
QString format_checked(const QString& templ, const QVariantList& args, QString* error);

}  // namespace text_format
