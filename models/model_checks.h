#pragma once
// Validation helpers shared by every model: what counts as a number, inclusive ranges,
// approximate equality and the clock's angle wrap.
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace model_checks {

// One row of a model's LIMITS table: a parameter key and its inclusive bounds.
struct key_limit {
  const char* key;
  double low;
  double high;
};

// An integer or a real, judged by the stored type: a flag or a text is never a number.
bool is_number(const QVariant& value);
// A number that is finite.
bool is_finite_number(const QVariant& value);
// A finite number within [low, high] (inclusive).
bool in_range(const QVariant& value, double low, double high);
// The dictionary's value at key is a finite number within [low, high].
bool key_in_range(const QVariantMap& values, const QString& key, double low, double high);
// A flag (stored as bool).
bool is_flag(const QVariant& value);
// The dictionary's flag at key; anything but a stored flag counts as not set.
bool flag_set(const QVariantMap& values, const QString& key);
// A text (stored as QString).
bool is_text(const QVariant& value);

// The value at key as a real when it is stored as a number, else NaN. Models read parameters
// that other code may have written in place without validation; a text or flag there must
// show up as an unusable (non-finite) result, never as a silent 0.
double number_or_nan(const QVariantMap& values, const QString& key);

// a == b, or |a - b| < max(1e-5, 1e-5 * |a|).
bool approx_equal(double a, double b);

// sum += x with Kahan compensation: `carry` holds what earlier additions lost to rounding, so a
// ledger summed over millions of steps stays within a few ulps of the exact total.
void compensated_add(double& sum, double& carry, double x);

// The remainder of a real division that keeps the sign of the dividend (fmod).
double wrap(double value, double period);

} // namespace model_checks
