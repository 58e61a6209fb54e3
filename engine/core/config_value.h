#pragma once
// The textual value syntax of config files: plain data only.
//
//   null                      null QVariant
//   true  false               bool
//   -12  0  42                integer (qint64; out-of-range integers are refused)
//   1.5  -0.0  1e+300  2.0    real (double): always written with a "." or an exponent so it
//   inf  -inf  nan            reads back as a real, in the shortest form that reads back to the
//                             same bits (NaN payloads are not kept)
//   "text"                    QString, UTF-8; escapes \" \\ \/ \b \f \n \r \t \uXXXX
//                             (surrogate pairs for characters beyond the BMP; control
//                             characters are always written escaped)
//   [v, v, ...]               QVariantList
//   {"key": v, ...}           QVariantMap (keys are texts; a key given twice is refused)
//   vec3(x, y, z)             vec3 (see vec3.h); components are numbers
//
// Whitespace (spaces, tabs, line breaks) may appear between tokens; nesting is limited to
// MAX_DEPTH levels. The reader never builds anything but these types: any other word or
// constructor, an unterminated text or bracket, or trailing garbage is refused.
#include <QString>
#include <QVariant>

namespace config_value {

inline constexpr int MAX_DEPTH = 64;

// The text of `value`. Types outside the list above (and QVariantHash, QStringList,
// int/uint/float, which are written as map, list, integer and real) set *error (when given)
// to a sentence and return an empty string.
QString to_text(const QVariant& value, QString* error = nullptr);

// Parses exactly one value (surrounding whitespace allowed). On failure returns a null
// QVariant and sets *error to a sentence.
QVariant parse(const QString& text, QString* error);

// The parser over a text with a cursor, for the config file reader: parses one value starting
// at *pos and leaves *pos just after it. Line breaks inside the value advance *line.
QVariant parse_at(const QString& text, qsizetype* pos, int* line, QString* error);

}  // namespace config_value
