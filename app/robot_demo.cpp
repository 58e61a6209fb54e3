/*
 * Steps a two-angle pose toward a target and, while the demo is active, uses each arrival to
 * change the parcel flags and pick the next target.
 */
#include "app/robot_demo.h"

#include <cmath>

const std::array<QPointF, 6> robot_demo::POSES = {QPointF(-55, -45), QPointF(-55, -100),
                                                  QPointF(-30, -35), QPointF(30, -35),
                                                  QPointF(55, 100),  QPointF(0, 0)};

void robot_demo::start() {
  active = true;
  index = 0;
  target = POSES[0];
  target_animation = true;
  carrying = false;
  delivered = false;
}

void robot_demo::stop() {
  active = false;
  carrying = false;
  delivered = false;
}

QPointF robot_demo::move_toward(const QPointF& from, const QPointF& to, double max_distance) {
  const QPointF delta = to - from;
  const double distance = std::hypot(delta.x(), delta.y());
  if (distance <= max_distance || distance <= 0.0) return to;
  return from + delta * (max_distance / distance);
}

void robot_demo::advance(double dt) {
  // The negated test also refuses NaN, which would otherwise spread into pose for good.
  if (!(dt > 0.0) || !std::isfinite(dt)) return;
  if (active) {
    pose = move_toward(pose, target, SPEED_DEG_S * dt);
    const QPointF left = target - pose;
    if (std::hypot(left.x(), left.y()) < ARRIVED_DEG) {
      if (index == 1) carrying = true;
      if (index == 4) {
        carrying = false;
        delivered = true;
      }
      if (index == 5) delivered = false;
      // (5 + 1) % 6 is 0, so the cycle repeats until stop.
      index = (index + 1) % int(POSES.size());
      target = POSES[size_t(index)];
    }
  } else if (target_animation) {
    pose = move_toward(pose, target, SPEED_DEG_S * dt);
  }
}

void robot_demo::nudge() {
  // stop leaves target and index alone, so the step goes toward the pose the cycle was heading
  // for.
  stop();
  pose = move_toward(pose, target, STEP_DEG);
}
