#pragma once
// studio_clock: how far a studio's model clock moves per frame and per "Step".
//
// Frame: the frame time times the studio's rate, except
//   "orbits"        dt x Earth days per real second x 86,400
//   "earth_science" dt x rate x 60 (the rate counts model minutes per real second)
//   "molecules"     dt, unscaled (the studio has no rate; Run turns the camera)
// Step (one press): "orbits" one Earth day, "earth_science" 60 s, "solar" 1 s, any other
// studio (the gear lab included) 0.05 s. The molecule and robot Steps are their own gestures
// and are handled by the host.
#include <QString>

class studio_clock {
 public:
  static constexpr double DAY_S = 86400.0;
  static constexpr double MINUTE_S = 60.0;
  static constexpr double DEFAULT_STEP_S = 0.05;

  static double frame_step(const QString& activity, double dt, double time_scale,
                           double orbit_days_per_second);
  static double single_step(const QString& activity);
};
