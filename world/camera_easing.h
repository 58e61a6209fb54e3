#pragma once
// camera_easing: how the orbit camera's current values follow their goals each frame.
// Frame-rate independent exponential easing: each frame closes the fraction
// weight(dt) = 1 - e^(-12 dt) of the gap, so after one second ~99.9994 % of any gap is gone.
// Angles are eased as plain numbers (not wrapped): a yaw goal several turns away is reached by
// turning back through every turn, as the view expects.
#include <QVector3D>

class camera_easing {
public:
  static constexpr double RATE = 12.0;

  struct values {
    float yaw = 0.0f;
    float pitch = -0.6f;
    float distance = 8.0f;
    QVector3D target;
  };

  // 1 - e^(-12 dt); 0 for dt <= 0 or non-finite dt.
  static float weight(double dt);
  // `current` moved toward `goal` by the weight of `dt`.
  static values step(const values& current, const values& goal, double dt);
};
