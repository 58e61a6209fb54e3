/*
 * Reads one map entry at a time, testing the stored type before converting, so a missing key and a
 * wrong type end in the same fallback result.
 */
#include "models/parameter_reading.h"

#include "models/model_checks.h"

#include <limits>

namespace parameter_reading {

double number(const QVariantMap& values, const QString& key) {
  const QVariant value = values.value(key);
  return model_checks::is_number(value) ? value.toDouble()
                                        : std::numeric_limits<double>::quiet_NaN();
}

bool flag(const QVariantMap& values, const QString& key) {
  const QVariant value = values.value(key);
  return model_checks::is_flag(value) && value.toBool();
}

QString text(const QVariantMap& values, const QString& key, const QString& fallback) {
  const QVariant value = values.value(key);
  // An empty text that is stored under the key is returned as it is; the fallback does not replace
  // it.
  return model_checks::is_text(value) ? value.toString() : fallback;
}

} // namespace parameter_reading
