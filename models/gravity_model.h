#pragma once
// A ball released from a height with an initial vertical speed, falling under constant gravity
// until it first touches the ground.
//
// The model stops itself at first contact: after any step, once the clock has reached the
// impact time it is set to exactly that time and the model pauses. Measurements are taken at
// the clock capped at the impact time.
#include "models/simulation.h"

class gravity_model : public simulation {
 public:
  // height_m 10, velocity_m_s 0 (positive upward), gravity_m_s2 9.81, mass_kg 1.
  static const QVariantMap DEFAULTS;

  gravity_model();

  // Each number present and finite ("Invalid parameter: key"), then the ranges height 1..30,
  // velocity -10..10, gravity 0.1..25, mass 0.1..100 ("Outside the educational free-fall range.").
  QString validate(const QVariantMap& candidate) override;
  // The base step, then the stop at first contact (also when the clock did not move).
  void step(double dt) override;
  // time_s (capped), height_m, velocity_m_s, gravity_m_s2, acceleration_m_s2, potential_j,
  // kinetic_j, impact_time_s, impact.
  QVariantMap measurements() override;
  // Checks the saved parameters in a fresh probe and the saved time against the probe's
  // trajectory before the base restore; a restored clock never lies past the impact time.
  QString restore(const QVariantMap& state) override;
  // A fresh default model stepped by 1 s gives the reference (see reference_case_holds).
  bool numerical_verification() override;

  // Time of first ground contact, (u + sqrt(u^2 + 2 g h)) / g, from the current parameters.
  double impact_time() const;

  // Resumes `model`, steps it by 1 s and checks the default reference: height 5.095 m and
  // velocity -9.81 m/s. The self-check hands it a fresh default instance.
  static bool reference_case_holds(simulation& model);
};
