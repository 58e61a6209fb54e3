/*
 * Moves all four camera values by one shared weight, so each closes the same fraction of its gap
 * in a step.
 */
#include "world/camera_easing.h"

#include <cmath>

float camera_easing::weight(double dt) {
  // Weight 0 makes step() hold the current values for a bad dt.
  if (!std::isfinite(dt) || dt <= 0.0) return 0.0f;
  return float(1.0 - std::exp(-RATE * dt));
}

camera_easing::values camera_easing::step(const values& current, const values& goal, double dt) {
  const float w = weight(dt);
  values out;
  out.yaw = current.yaw + (goal.yaw - current.yaw) * w;
  out.pitch = current.pitch + (goal.pitch - current.pitch) * w;
  out.distance = current.distance + (goal.distance - current.distance) * w;
  out.target = current.target + (goal.target - current.target) * w;
  return out;
}
