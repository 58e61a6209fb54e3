#pragma once
// angle_blend: turning a yaw toward another the shorter way round, the "angle-aware" blend by
// which the player's avatar and the walkers' figures turn to where they go. Radians.
#include <cmath>

class angle_blend {
 public:
  // The same angle in [-π, π).
  static float wrap(float radians) {
    constexpr float PI = 3.14159265358979f;
    float a = std::fmod(radians + PI, 2.0f * PI);
    if (a < 0) a += 2.0f * PI;
    return a - PI;
  }
  // `from` turned by the fraction `weight` of the shorter turn to `to`, wrapped.
  static float toward(float from, float to, float weight) {
    return wrap(from + wrap(to - from) * weight);
  }
};
