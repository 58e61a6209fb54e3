#pragma once
// walker_steering: how a campus walker moves among other people, for a unit route heading d.
//
// crowd_steering(d, yielding): separation from walkers closer than 0.7 m; a passing partner
// (a slower, oncoming, still, seated, talking or greeting walker ahead) passed on the open side;
// sidestepping oncoming people; following an equally fast walker, slowing to a halt at 0.65 m;
// and, when yielding (on the route, not while approaching for a greeting), passing the player on
// a free side, on the museum door's far half when both are at the door. The result is the safe
// velocity of the steered heading at the permitted speed.
//
// safe_velocity: the velocity itself when a step that way is possible and it keeps clear of
// people; else the best of eight turned headings (scored 2 (c · v) + (c · d)) that does, at the
// same speed; else standing still.
//
// can_step(u): a trial move of the walker's capsule 0.65 m along u touches nothing steeper than
// an upward normal of 0.65, and a ray down at the point 0.65 m ahead (0.65 m above to 1.3 m
// below, solid layer, the walker excluded) finds ground with an upward normal above 0.65.
//
// Every test looks at other walkers within 1.3 m in height and 3.2 m (steering) or 2 m
// (clearance) horizontally; players are members of "campus_players".
#include <QVector3D>
#include <cmath>

class campus_walker;

class walker_steering {
public:
  static constexpr float STEP_DISTANCE = 0.65f;
  static constexpr float STEP_NORMAL_MIN = 0.65f;
  static constexpr float SAME_LEVEL = 1.3f;
  static constexpr float STEERING_REACH = 3.2f;
  static constexpr float CLEARANCE_REACH = 2.0f;
  static constexpr float CLEARANCE_LOOKAHEAD_S = 0.3f;
  static constexpr float WALKER_CLEARANCE = 0.65f;
  static constexpr float PLAYER_CLEARANCE = 0.85f;
  static constexpr float TURNS[8] = {0.55f, -0.55f, 1.05f, -1.05f, 1.55f, -1.55f, 2.2f, -2.2f};
  // The museum door: its line z = 11 and its centre x = 0.
  static constexpr float DOOR_Z = 11.0f;
  static constexpr float DOOR_WALKER_REACH = 4.0f;
  static constexpr float DOOR_PLAYER_Z_REACH = 3.0f;
  static constexpr float DOOR_PLAYER_X_REACH = 2.0f;

  static QVector3D crowd_steering(campus_walker& w, const QVector3D& d, bool yielding);
  static QVector3D safe_velocity(campus_walker& w, const QVector3D& v, const QVector3D& d,
                                 bool yielding);
  static bool can_step(const campus_walker& w, const QVector3D& direction);
  static bool clearance(const campus_walker& w, const QVector3D& v, bool yielding);
  // +1 when a step to the front-right is possible, else -1 when one to the front-left is, else
  // the current passing side.
  static int open_passing_side(const campus_walker& w, const QVector3D& d);

  // Right of a heading, and a heading turned about the vertical by `angle` (positive angles turn
  // toward the right).
  static QVector3D right_of(const QVector3D& d) { return QVector3D(-d.z(), 0.0f, d.x()); }
  static QVector3D turned(const QVector3D& d, float angle);
  // The horizontal part of a vector, its length and its direction (zero for a zero vector).
  static QVector3D flat(const QVector3D& v) { return QVector3D(v.x(), 0.0f, v.z()); }
  static float flat_length(const QVector3D& v) { return std::hypot(v.x(), v.z()); }
  static QVector3D flat_unit(const QVector3D& v) {
    const float l = flat_length(v);
    return l > 0.0f ? QVector3D(v.x() / l, 0.0f, v.z() / l) : QVector3D();
  }
};
