#pragma once
// Hexadecimal and URI (percent) encoding.
//
// uri_encode() percent-encodes every byte of the text's UTF-8 form except the unreserved
// characters A-Z a-z 0-9 - _ . ~ (so "/", "?", "&", "=", "+" and spaces are all encoded:
// safe for any query value or path segment). Hex digits of the escapes are uppercase.
// The decoders are strict: malformed input gives ok = false and an empty result, never a
// half-decoded guess.
#include <QByteArray>
#include <QString>

namespace encoding {

// Lowercase hexadecimal, two digits per byte.
QString hex_encode(const QByteArray& bytes);
// Accepts either case; an odd length or a non-hex digit sets *ok = false (when given).
QByteArray hex_decode(const QString& hex, bool* ok = nullptr);

QString uri_encode(const QString& text);
// Decodes %XX escapes ("+" stays "+"); a broken escape or bytes that are not UTF-8 set
// *ok = false (when given).
QString uri_decode(const QString& text, bool* ok = nullptr);

}  // namespace encoding
