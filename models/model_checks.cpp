/*
 * Stateless checks and small numeric helpers for reading loosely typed parameter maps. The range
 * checks build on is_finite_number(), which builds on is_number(), so the stored type is settled
 * before any conversion to double.
 */
#include "models/model_checks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace model_checks {

bool is_number(const QVariant& value) {
  // QVariant would convert the text "12" or a flag to a double without complaint, so the type id
  // decides. Types not listed, the char types among them, count as non-numbers.
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

bool is_finite_number(const QVariant& value) {
  return is_number(value) && std::isfinite(value.toDouble());
}

bool in_range(const QVariant& value, double low, double high) {
  if (!is_finite_number(value)) return false;
  const double v = value.toDouble();
  return v >= low && v <= high;
}

bool key_in_range(const QVariantMap& values, const QString& key, double low, double high) {
  return values.contains(key) && in_range(values.value(key), low, high);
}

double number_or_nan(const QVariantMap& values, const QString& key) {
  // A missing key yields an invalid QVariant, which is no number, so it ends as NaN as well.
  const QVariant value = values.value(key);
  return is_number(value) ? value.toDouble() : std::numeric_limits<double>::quiet_NaN();
}

bool is_flag(const QVariant& value) { return value.typeId() == QMetaType::Bool; }

bool flag_set(const QVariantMap& values, const QString& key) {
  const QVariant value = values.value(key);
  return is_flag(value) && value.toBool();
}

// Start carry at 0 and keep one carry per sum. With sum 1e16, adding 1 is lost to rounding but
// leaves carry at -1; adding 1 again makes y 2, and sum reaches 1e16 + 2. Compiler options that
// reorder floating-point arithmetic would cancel the correction.
void compensated_add(double& sum, double& carry, double x) {
  const double y = x - carry;
  const double t = sum + y;
  carry = (t - sum) - y;
  sum = t;
}

bool is_text(const QVariant& value) { return value.typeId() == QMetaType::QString; }

bool approx_equal(double a, double b) {
  // Equal infinities pass here; their difference below would be NaN and fail. The tolerance scales
  // with a alone: for a = 200 it is 0.002.
  if (a == b) return true;
  const double tolerance = std::max(1e-5, 1e-5 * std::fabs(a));
  return std::fabs(a - b) < tolerance;
}

// wrap(2.4, 1.0) is 0.4, but wrap(-0.25, 1.0) stays -0.25.
double wrap(double value, double period) { return std::fmod(value, period); }

} // namespace model_checks
