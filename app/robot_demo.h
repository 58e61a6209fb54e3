#pragma once
// robot_demo: the robot arm's automatic sorting cycle and its target animation.
//
// The arm approaches POSES in turn at SPEED_DEG_S (real time, straight-line distance in the
// shoulder-elbow plane). Within ARRIVED_DEG of a pose the cycle moves on: reaching pose 1 picks
// the parcel up, pose 4 drops it in the bin, pose 5 clears the bin. With the demo off and the
// target animation on, the arm moves to its target at the same speed and stops there.
//
// A plain value: the host keeps the state in its members and hands them in and out.
#include <QPointF>
#include <array>

class robot_demo {
 public:
  static constexpr double SPEED_DEG_S = 50.0;
  static constexpr double STEP_DEG = 5.0;
  static constexpr double ARRIVED_DEG = 0.5;
  static const std::array<QPointF, 6> POSES;  // (shoulder, elbow) in degrees, cycle order

  QPointF pose{25.0, 35.0};
  QPointF target{45.0, 60.0};
  bool target_animation = true;
  bool active = false;
  int index = 0;
  bool carrying = false;
  bool delivered = false;

  // Starts the cycle at pose 0 with the target animation on, the parcel on the infeed.
  void start();
  // Stops the cycle for good (until the next start); the parcel is neither carried nor
  // delivered.
  void stop();
  // One frame of dt real seconds while the model runs.
  void advance(double dt);
  // The "Step" gesture: stops the demo and moves at most STEP_DEG toward the target.
  void nudge();

  // `from` moved toward `to` by at most `max_distance`.
  static QPointF move_toward(const QPointF& from, const QPointF& to, double max_distance);
};
