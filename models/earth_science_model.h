#pragma once
// One soil bucket under steady rain: water enters the soil up to the infiltration limit until
// the bucket is full, and the rest runs off.
//
// Rates are constant in time, so every value is a closed form of the parameters and the clock
// (model seconds; the studio advances it in model minutes). The water balance
// rain = infiltrated + runoff holds at every instant.
#include "models/model_checks.h"
#include "models/simulation.h"

#include <array>

class earth_science_model : public simulation {
 public:
  // rain_mm_h 30, infiltration_mm_h 15, capacity_mm 50, initial_fraction 0.2, area_m2 100.
  static const QVariantMap DEFAULTS;
  // Accepted range of each parameter, in checking order; the studio's input fields use it too.
  static constexpr std::array<model_checks::key_limit, 5> LIMITS = {{
      {"rain_mm_h", 0.0, 100.0},
      {"infiltration_mm_h", 0.0, 100.0},
      {"capacity_mm", 5.0, 200.0},
      {"initial_fraction", 0.0, 1.0},
      {"area_m2", 10.0, 1000.0},
  }};

  earth_science_model();

  // Each key in LIMITS order ("Invalid catchment parameter: key").
  QString validate(const QVariantMap& candidate) override;
  // time_s, minutes, rain_mm, infiltrated_mm, soil_mm, soil_fraction, runoff_mm, runoff_m3,
  // infiltration_rate, runoff_rate, rain_rate (mm/h), saturated, balance_mm, phase.
  QVariantMap measurements() override;
  // With the current parameters and clock: |balance_mm| < 1e-8.
  bool numerical_verification() override;
};
