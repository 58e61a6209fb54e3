/*
 * Computes the water balance directly from the clock and the parameters, with no stored water
 * level that steps would have to update. All depths are in mm over the catchment, and the area
 * matters only for the runoff volume.
 */
#include "models/earth_science_model.h"

#include <algorithm>
#include <cmath>

const QVariantMap earth_science_model::DEFAULTS = {
    {"rain_mm_h", 30.0},       {"infiltration_mm_h", 15.0}, {"capacity_mm", 50.0},
    {"initial_fraction", 0.2}, {"area_m2", 100.0},
};

earth_science_model::earth_science_model() { parameters = DEFAULTS; }

QString earth_science_model::validate(const QVariantMap& candidate) {
  for (const model_checks::key_limit& limit : LIMITS) {
    if (!model_checks::key_in_range(candidate, limit.key, limit.low, limit.high)) {
      return QString("Invalid catchment parameter: ") + limit.key;
    }
  }
  return "";
}

QVariantMap earth_science_model::measurements() {
  const double rain_rate = model_checks::number_or_nan(parameters, "rain_mm_h");
  const double limit = model_checks::number_or_nan(parameters, "infiltration_mm_h");
  const double capacity = model_checks::number_or_nan(parameters, "capacity_mm");
  const double fraction = model_checks::number_or_nan(parameters, "initial_fraction");
  const double area = model_checks::number_or_nan(parameters, "area_m2");
  const double hours = elapsed / 3600.0;

  const double rain = rain_rate * hours;
  const double initial = capacity * fraction;
  const double entry_rate = std::min(rain_rate, limit);
  // Takes the smaller of the free room and what could have soaked in so far. With the defaults the
  // room is 50 - 10 = 40 mm, filled at 15 mm/h after 9600 s. At 3 h, 90 mm of rain leave 40 mm
  // stored and 50 mm of runoff, which is 5 m3 on 100 m2.
  const double stored = std::min(capacity - initial, entry_rate * hours);
  const double runoff = std::max(0.0, rain - stored);
  // The small margin lets a full bucket count as full when initial + stored rounds to just under
  // capacity.
  const bool saturated = initial + stored >= capacity - 1e-9;
  const double infiltration_rate = saturated ? 0.0 : entry_rate;
  return {
      {"time_s", elapsed},
      {"minutes", elapsed / 60.0},
      {"rain_mm", rain},
      {"infiltrated_mm", stored},
      {"soil_mm", initial + stored},
      {"soil_fraction", (initial + stored) / capacity},
      {"runoff_mm", runoff},
      {"runoff_m3", runoff * area / 1000.0},
      {"infiltration_rate", infiltration_rate},
      {"runoff_rate", rain_rate - infiltration_rate},
      {"rain_rate", rain_rate},
      {"saturated", saturated},
      {"balance_mm", rain - stored - runoff},
      {"phase", model_checks::wrap(elapsed / 60.0, 1.0)},
  };
}

bool earth_science_model::numerical_verification() {
  // A NaN balance fails too, because its comparison is false.
  return std::fabs(measurements().value("balance_mm").toDouble()) < 1e-8;
}
