#pragma once
// Reading single parameters that other code may have written in place without validation.
//
// Models read `parameters` afresh on every call. A value of the wrong stored type must show up
// as an unusable result (NaN for a number, false for a flag, the fallback for a text), never as
// a silent conversion such as the text "12" turning into 12 or a flag into 1.
#include <QString>
#include <QVariantMap>

namespace parameter_reading {

// The value at key as a real when it is stored as an integer or a real, else NaN.
double number(const QVariantMap& values, const QString& key);
// The value at key when it is stored as a flag, else false.
bool flag(const QVariantMap& values, const QString& key);
// The value at key when it is stored as a text, else `fallback`.
QString text(const QVariantMap& values, const QString& key, const QString& fallback = QString());

} // namespace parameter_reading
