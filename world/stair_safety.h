#pragma once
// stair_safety: lifts a kinematic body that the physics pushed into the rooftop stair ramp back
// onto its surface, instead of letting it fall through. The player and every walker call
// recover_embedded at the start of each of their physics steps.
//
// The ramp (built by the hub's rooftop builder) covers x 11.38..14.12 and z 10..26, both
// inclusive, and its surface falls in a straight line from 5.25 m (roof level) at z = 10 to
// -0.15 m at z = 26. A body inside that footprint that stands more than 0.45 m below the surface,
// but not below -0.5 m (the ground under the stair), is put 0.04 m above the surface with no
// vertical speed and without interpolation of its drawn transform. Everything else is left
// alone, including positions that are not finite.
#include <QVector3D>
#include <optional>

class kinematic_body;

class stair_safety {
 public:
  static constexpr float RAMP_MIN_X = 11.38f;
  static constexpr float RAMP_MAX_X = 14.12f;
  static constexpr float RAMP_MIN_Z = 10.0f;
  static constexpr float RAMP_MAX_Z = 26.0f;
  static constexpr float TOP_HEIGHT = 5.25f;      // surface at RAMP_MIN_Z
  static constexpr float BOTTOM_HEIGHT = -0.15f;  // surface at RAMP_MAX_Z
  static constexpr float EMBED_DEPTH = 0.45f;     // deeper than this below the surface is stuck
  static constexpr float GROUND_LIMIT = -0.5f;    // below this the body is not on the stair
  static constexpr float LIFT_CLEARANCE = 0.04f;

  // The ramp's surface height at `z` (the straight line, also outside the footprint).
  static float surface_height(float z);
  // The height a body at `position` must be lifted to, or none when it is left alone.
  static std::optional<float> recovery_height(const QVector3D& position);
  // Applies the rule to `body`; true when it was lifted.
  static bool recover_embedded(kinematic_body& body);
};
