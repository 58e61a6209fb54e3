#pragma once
// galaxy_flight: where the galaxy studio's camera is and how it moves, as plain state and
// maths (no widgets, no scene), so every rule can be tested directly.
//
// The camera sits at `position` (display units from the galaxy centre) and looks along its
// orientation: `yaw` about the vertical axis (0 looks along -z), then `pitch` about its own
// horizontal axis (negative looks down), never any roll. `fov` is the vertical field of view in
// degrees. Free flight moves it by the keys (fly), the look (look_by) and the two-finger swipes;
// the guided tour (`touring`) circles the galaxy on a gently rising and sinking path. After every
// move the player makes the camera is at most FLIGHT_RADIUS from the centre.
//
//   galaxy_flight f;                       // "Overview", speed 18, field of view 64
//   f.set_destination("Core");
//   f.fly({0, 0, -1}, dt, /*boost=*/false);  // forward: W
//   f.zoom_by(0.8);
#include <QPointF>
#include <QQuaternion>
#include <QString>
#include <QVariantMap>
#include <QVector3D>

class galaxy_flight {
 public:
  static constexpr double DEFAULT_FOV = 64.0;
  static constexpr double MIN_FOV = 3.0;
  static constexpr double MAX_FOV = 90.0;
  static constexpr double DEFAULT_SPEED = 18.0;
  static constexpr double MIN_SPEED = 0.5;
  static constexpr double MAX_SPEED = 250.0;
  static constexpr double LOOK_RAD_PER_PIXEL = 0.003;
  static constexpr double PITCH_LIMIT = 1.5;
  static constexpr double BOOST = 4.0;  // Shift
  static constexpr double WHEEL_ZOOM = 0.85;  // per notch in; out is 1 / WHEEL_ZOOM
  static constexpr double MENU_ZOOM_IN = 0.8;
  static constexpr double MENU_ZOOM_OUT = 1.25;
  static constexpr double SPEED_STEP = 1.5;
  static constexpr double SWIPE_GAIN = 0.006;  // × speed, display units per pixel
  static constexpr double FLIGHT_RADIUS = 700.0;
  static constexpr double TOUR_RADIUS = 155.0;
  static constexpr double TOUR_HEIGHT = 65.0;
  static constexpr double TOUR_WAVE = 25.0;       // height swing
  static constexpr double TOUR_WAVE_RATE = 0.7;   // swings per radian of bearing
  static constexpr double TOUR_RATE = 0.045;      // radians per second (a lap in ~139.6 s)

  struct viewpoint {
    const char* name;
    QVector3D position;
    QVector3D target;
  };
  // "Overview", "Spiral arm", "Core", "Edge-on", in this order. Other parts recognise a
  // viewpoint by the camera's position, so the positions are exact.
  static const viewpoint VIEWPOINTS[4];
  static const viewpoint& viewpoint_named(const QString& name);  // unknown names: Overview

  QVector3D position = VIEWPOINTS[0].position;
  double yaw = 0.0;
  double pitch = 0.0;
  double fov = DEFAULT_FOV;
  double speed = DEFAULT_SPEED;
  bool touring = false;
  double tour_angle = 0.0;

  galaxy_flight() { set_destination(QStringLiteral("Overview")); }

  // Stops the tour, resets the field of view and puts the camera at the viewpoint (any name
  // but the three others gives "Overview"), looking at its target.
  void set_destination(const QString& name);
  // Flips the tour; its bearing starts from the camera's own (atan2(x, z)).
  void toggle_tour();
  // Field of view × factor, within MIN_FOV..MAX_FOV. A factor that is not finite or not above
  // 0 is ignored (returns false). Does not stop the tour.
  bool zoom_by(double factor);
  // speed × factor within MIN_SPEED..MAX_SPEED (a factor that is not finite or not above 0 is
  // ignored).
  void change_speed(double factor);
  // Turns the view by a pointer movement in pixels; stops the tour.
  void look_by(const QPointF& relative);
  // One frame of keyboard flight: `direction` in the camera's own axes (x right, y up, z back;
  // (D - A, E - Q, S - W)). A zero direction does nothing; any other stops the tour and moves by
  // the normalised direction × speed × dt (× BOOST with `boost`).
  void fly(const QVector3D& direction, double dt, bool boost);
  // One frame of the guided tour (nothing unless touring).
  void advance_tour(double dt);
  // Two-finger swipes, in pixels: up raises the camera along the world's vertical, sideways
  // moves it along its own right axis; both stop the tour.
  void swipe_vertical(double pixels);
  void swipe_horizontal(double pixels);

  // tan(32°) / tan(fov / 2): 1.0 at 64 degrees.
  double zoom() const;
  double distance() const { return double(position.length()); }
  QQuaternion orientation() const;
  QVector3D forward() const;
  QVector3D right() const;

  // The viewpoint whose position lies within `tolerance` of the camera (tried in table order),
  // or "" when none does.
  QString viewpoint_at(double tolerance) const;

  // The status line: desktop "<galaxy> · Zoom 1.0× · Distance 184.5 units · Speed 18.0 units/s
  // · FREE EXPLORATION", touch "1.0× zoom · 18 units/s · Free flight".
  QString status_line(const QString& galaxy_name, bool touch) const;

  // The view as the session record keeps it (GalaxyViewState, without `index`: the studio adds
  // it): position, yaw, pitch, fov, speed, touring, angle.
  QVariantMap view_state() const;
  // Takes the values of a view back as they are (the record checks and clamps them first,
  // galaxy_view_state); `position` only when present.
  void apply_view_state(const QVariantMap& checked);

 private:
  void look_at(const QVector3D& target);
  void keep_within_radius();
};
