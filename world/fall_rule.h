#pragma once
// fall_rule: the vertical motion the player and the walkers share. On the floor a body keeps a
// small downward speed (-1.0 m/s) that holds it to slopes and steps down; in the air gravity
// (9.81 m/s²) pulls it down, the fall capped at 20 m/s.
#include <algorithm>

#include "engine/physics/kinematic_body.h"

class fall_rule {
 public:
  static constexpr float FLOOR_VELOCITY = -1.0f;
  static constexpr float GRAVITY = 9.81f;
  static constexpr float MAX_FALL_SPEED = 20.0f;

  // The vertical velocity for the body's next step of `dt` seconds.
  static float vertical_velocity(const kinematic_body& body, float dt) {
    if (body.is_on_floor()) return FLOOR_VELOCITY;
    return std::max(-MAX_FALL_SPEED, body.velocity().y() - GRAVITY * dt);
  }
};
