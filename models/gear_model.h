#pragma once
// Two meshed spur gears: a driver turning at a set speed and torque, and a driven gear whose
// speed, torque and power follow from the tooth ratio and the mesh efficiency.
//
// Closed form: every measurement is computed from the parameters and the clock. When the gears
// are separated (`assembled` false) the input side still reports its speed, torque and power
// and every output value and the loss are 0. The clock is the base clock.
#include "models/simulation.h"

class gear_model : public simulation {
 public:
  // driver_teeth 20, driven_teeth 40, omega_rad_s pi, torque_nm 2.0, efficiency 0.95,
  // assembled true.
  static const QVariantMap DEFAULTS;

  gear_model();

  // Checks, in order: each number present and finite ("Missing or non-finite parameter: key"),
  // whole tooth counts 12..80, |omega| <= 20, torque 0..100, efficiency 0..1, assembled a flag.
  QString validate(const QVariantMap& candidate) override;
  // time_s, ratio, input_rad_s, output_rad_s, input_torque_nm, output_torque_nm,
  // input_power_w, output_power_w, loss_w, driver_angle_rad, driven_angle_rad.
  QVariantMap measurements() override;
  // A fresh default model gives the reference outputs (see reference_case_holds).
  bool numerical_verification() override;

  // True when `model` shows the default reference: output speed -pi/2 rad/s, output torque
  // 3.8 N*m, and output power plus loss equal to the input power. The self-check hands it a
  // fresh default instance.
  static bool reference_case_holds(simulation& model);
};
