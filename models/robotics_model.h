#pragma once
// A two-link robot arm in its vertical plane: forward kinematics only, angles measured from
// straight up, the elbow relative to the upper link.
//
// The model has no dynamics. The studio moves the arm by writing `shoulder_deg` and
// `elbow_deg` into `parameters` in place; measurements read them afresh on every call.
#include "models/simulation.h"

class robotics_model : public simulation {
 public:
  // shoulder_deg 25, elbow_deg 35, link_1_m 0.85, link_2_m 0.7.
  static const QVariantMap DEFAULTS;

  robotics_model();

  // All four values present, numbers and finite; then joint ranges (shoulder -90..90, elbow
  // -135..135); then link lengths 0.2..1.5 m.
  QString validate(const QVariantMap& candidate) override;
  // time_s, shoulder_rad, elbow_rad, shoulder_deg, elbow_deg, end_x_m, end_y_m, reach_m.
  QVariantMap measurements() override;
  // With the current parameters: the end point is finite and within the arm's total length.
  bool numerical_verification() override;
};
