#pragma once
// A fixed-mounted wing in an air stream: lift and drag from thin-airfoil coefficients.
//
// Lift coefficient 0.1 per degree of attack (linear, no stall); drag coefficient 0.02 plus
// the induced part CL^2 / (pi * 0.8 * aspect ratio). Closed form on the base clock; the clock
// only moves the airflow markers (`phase`).
#include "models/model_checks.h"
#include "models/simulation.h"

#include <array>

class aeronautics_model : public simulation {
 public:
  // speed_m_s 30, angle_deg 5, area_m2 10, span_m 10, density_kg_m3 1.225.
  static const QVariantMap DEFAULTS;
  // Accepted range of each parameter, in checking order; the studio's input fields use it too.
  static constexpr std::array<model_checks::key_limit, 5> LIMITS = {{
      {"speed_m_s", 0.0, 80.0},
      {"angle_deg", -10.0, 10.0},
      {"area_m2", 1.0, 30.0},
      {"span_m", 6.0, 20.0},
      {"density_kg_m3", 0.2, 1.5},
  }};

  aeronautics_model();

  // Each key in LIMITS order ("Invalid wing parameter: key"), then aspect ratio >= 3.
  QString validate(const QVariantMap& candidate) override;
  // time_s, angle_deg, speed_m_s, q_pa, cl, cd, aspect, lift_n, drag_n, phase.
  QVariantMap measurements() override;
  // With the current parameters: lift is finite and equals rho V^2 S CL / 2 computed again.
  bool numerical_verification() override;
};
