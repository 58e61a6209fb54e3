#pragma once
// galaxy_view_state: the galaxy studio's camera as the session record keeps it, read back with
// every value checked and clamped, so the studio can apply it as it stands.
//
//   key        value                      on restore
//   index      galaxy shown (integer)     clamped to 0..6, default 0
//   position   camera position (vec3)     only when a finite 3-vector; pulled back onto the
//                                         700-unit flight sphere when farther out
//   yaw        radians                    the same direction within -pi..pi, default 0
//   pitch      radians                    clamped to -1.5..1.5 (the look limit), default 0
//   fov        degrees                    clamped to 20..90, default 64
//   speed      units per second           clamped to 0.5..200, default 18
//   touring    flag                       default false
//   angle      tour bearing, radians      finite, default 0
//
// A number that is not finite, not a number at all, or a flag given as anything but a flag,
// takes its default. The restore range of fov and speed is narrower than the studio's own
// controls reach (3..90 and 0.5..250): such a value comes back clamped.
#include <QVariant>
#include <QVariantMap>

class galaxy_view_state {
 public:
  static constexpr int GALAXY_COUNT = 7;
  static constexpr double FLIGHT_RADIUS = 700.0;
  static constexpr double PITCH_LIMIT = 1.5;
  static constexpr double FOV_MIN = 20.0;
  static constexpr double FOV_MAX = 90.0;
  static constexpr double FOV_DEFAULT = 64.0;
  static constexpr double SPEED_MIN = 0.5;
  static constexpr double SPEED_MAX = 200.0;
  static constexpr double SPEED_DEFAULT = 18.0;

  // Every key of the table with a usable value (`position` only when it is usable); `saved`
  // may be anything.
  static QVariantMap read(const QVariant& saved);
};
