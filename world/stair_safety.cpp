/*
 * Finds bodies sunk into the ramp and works out the height that frees them; recover_embedded
 * applies what recovery_height decides from the line in surface_height.
 */
#include "world/stair_safety.h"

#include <cmath>

#include "engine/physics/kinematic_body.h"

float stair_safety::surface_height(float z) {
  const float t = (z - RAMP_MIN_Z) / (RAMP_MAX_Z - RAMP_MIN_Z);
  return TOP_HEIGHT + (BOTTOM_HEIGHT - TOP_HEIGHT) * t;
}

std::optional<float> stair_safety::recovery_height(const QVector3D& p) {
  // NaN would pass the range tests below, since its comparisons are false.
  if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z())) return {};
  if (p.x() < RAMP_MIN_X || p.x() > RAMP_MAX_X || p.z() < RAMP_MIN_Z || p.z() > RAMP_MAX_Z)
    return {};
  const float surface = surface_height(p.z());
  // At z = 18 the surface is 2.55, so heights from -0.5 to just under 2.10 are lifted to 2.59;
  // past z of about 25.7 this band is empty.
  if (p.y() < GROUND_LIMIT || p.y() >= surface - EMBED_DEPTH) return {};
  return surface + LIFT_CLEARANCE;
}

bool stair_safety::recover_embedded(kinematic_body& body) {
  const QVector3D p = body.position();
  const std::optional<float> height = recovery_height(p);
  if (!height) return false;
  body.set_position(QVector3D(p.x(), *height, p.z()));
  QVector3D v = body.velocity();
  v.setY(0.0f);
  body.set_velocity(v);
  body.reset_interpolation();
  return true;
}
