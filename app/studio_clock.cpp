/*
 * Turns real frame time, or one press, into model seconds, chosen by the studio's id.
 */
#include "app/studio_clock.h"

double studio_clock::frame_step(const QString& activity, double dt, double time_scale,
                                double orbit_days_per_second) {
  // At 8 days per second, a 0.016 s frame advances 11,059.2 model seconds; time_scale is ignored.
  if (activity == "orbits") return dt * orbit_days_per_second * DAY_S;
  if (activity == "earth_science") return dt * time_scale * MINUTE_S;
  if (activity == "molecules") return dt;
  return dt * time_scale;
}

double studio_clock::single_step(const QString& activity) {
  if (activity == "orbits") return DAY_S;
  if (activity == "earth_science") return MINUTE_S;
  if (activity == "solar") return 1.0;
  return DEFAULT_STEP_S;
}
