/*
 * Moves a camera through the galaxy by changing position, yaw, pitch and field of view, all held
 * as plain values. Manual moves and turns clear the tour flag, while zoom and speed changes leave
 * it running. Free movement ends by pulling the position back inside the flight sphere; the tour
 * instead computes its position afresh from its angle on each advance. Directions are derived from
 * yaw and pitch on demand, so no stored vector can fall out of step.
 */
#include "world/galaxy_flight.h"

#include <algorithm>
#include <cmath>

#include "world/variant_reading.h"

const galaxy_flight::viewpoint galaxy_flight::VIEWPOINTS[4] = {
    {"Overview", QVector3D(0, 100, 155), QVector3D(0, 0, 0)},
    {"Spiral arm", QVector3D(48, 1.5f, 24), QVector3D(0, 0, 0)},
    {"Core", QVector3D(15, 5, 20), QVector3D(0, 1, 0)},
    {"Edge-on", QVector3D(0, 4, 160), QVector3D(0, 0, 0)},
};

namespace {

constexpr double DEGREES = 180.0 / 3.141592653589793;

}  // namespace

const galaxy_flight::viewpoint& galaxy_flight::viewpoint_named(const QString& name) {
  for (const viewpoint& v : VIEWPOINTS)
    if (name == QLatin1String(v.name)) return v;
  return VIEWPOINTS[0];
}

// Yaw 0 faces -z, hence both negated arguments. From (0, 100, 155) to the centre, yaw is 0 and
// pitch is asin(-100 / 184.5), about -0.57 radians. A target at the camera's own position keeps
// the old angles.
void galaxy_flight::look_at(const QVector3D& target) {
  const QVector3D d = target - position;
  const double length = d.length();
  if (length <= 0.0) return;
  yaw = std::atan2(-double(d.x()), -double(d.z()));
  // Rounding could push the ratio just past 1, where asin gives NaN; the clamp prevents that.
  pitch = std::asin(std::clamp(double(d.y()) / length, -1.0, 1.0));
}

void galaxy_flight::keep_within_radius() {
  const double length = position.length();
  // Scaling keeps the bearing from the centre: a camera at distance 1400 is multiplied by 0.5.
  if (length > FLIGHT_RADIUS) position *= float(FLIGHT_RADIUS / length);
}

void galaxy_flight::set_destination(const QString& name) {
  const viewpoint& v = viewpoint_named(name);
  touring = false;
  fov = DEFAULT_FOV;
  position = v.position;
  look_at(v.target);
}

void galaxy_flight::toggle_tour() {
  touring = !touring;
  // Starting from the camera's bearing avoids a sideways swing, though radius and height still
  // jump to the tour's path on the next advance.
  tour_angle = std::atan2(double(position.x()), double(position.z()));
}

// True means the factor was accepted, even when the field of view already stood at its limit.
bool galaxy_flight::zoom_by(double factor) {
  if (!std::isfinite(factor) || factor <= 0.0) return false;
  fov = std::clamp(fov * factor, MIN_FOV, MAX_FOV);
  return true;
}

void galaxy_flight::change_speed(double factor) {
  if (!std::isfinite(factor) || factor <= 0.0) return;
  speed = std::clamp(speed * factor, MIN_SPEED, MAX_SPEED);
}

void galaxy_flight::look_by(const QPointF& relative) {
  if (!std::isfinite(relative.x()) || !std::isfinite(relative.y())) return;
  touring = false;
  yaw -= relative.x() * LOOK_RAD_PER_PIXEL;
  // The limit stops just short of straight up or down (about 1.571). Yaw is left to grow without
  // wrapping.
  pitch = std::clamp(pitch - relative.y() * LOOK_RAD_PER_PIXEL, -PITCH_LIMIT, PITCH_LIMIT);
}

void galaxy_flight::fly(const QVector3D& direction, double dt, bool boost) {
  if (direction.isNull() || !std::isfinite(dt) || dt <= 0.0) return;
  touring = false;
  const double step = speed * dt * (boost ? BOOST : 1.0);
  // Normalising keeps diagonal flight as fast as straight flight. At speed 18, a 0.1 s boosted
  // step covers 7.2 units.
  position += orientation().rotatedVector(direction.normalized()) * float(step);
  keep_within_radius();
}

void galaxy_flight::advance_tour(double dt) {
  if (!touring || !std::isfinite(dt)) return;
  tour_angle += dt * TOUR_RATE;
  const double a = tour_angle;
  // Height stays between 40 and 90, so the path lies within about 180 units of the centre and
  // needs no radius check.
  position = QVector3D(float(TOUR_RADIUS * std::sin(a)),
                       float(TOUR_HEIGHT + TOUR_WAVE * std::sin(TOUR_WAVE_RATE * a)),
                       float(TOUR_RADIUS * std::cos(a)));
  look_at(QVector3D(0, 0, 0));
}

void galaxy_flight::swipe_vertical(double pixels) {
  if (!std::isfinite(pixels)) return;
  touring = false;
  position += QVector3D(0, 1, 0) * float(pixels * speed * SWIPE_GAIN);
  keep_within_radius();
}

void galaxy_flight::swipe_horizontal(double pixels) {
  if (!std::isfinite(pixels)) return;
  touring = false;
  // The right axis is the one pitch turns about, so it stays level and a sideways swipe keeps its
  // height unless the radius limit acts.
  position += right() * float(pixels * speed * SWIPE_GAIN);
  keep_within_radius();
}

double galaxy_flight::zoom() const {
  return std::tan(32.0 / DEGREES) / std::tan(fov / 2.0 / DEGREES);
}

QQuaternion galaxy_flight::orientation() const {
  // The right-hand factor applies first: pitch, then yaw about the world's vertical. Swapping them
  // would bring in roll. Qt takes these angles in degrees.
  return QQuaternion::fromAxisAndAngle(0, 1, 0, float(yaw * DEGREES)) *
         QQuaternion::fromAxisAndAngle(1, 0, 0, float(pitch * DEGREES));
}

QVector3D galaxy_flight::forward() const { return orientation().rotatedVector({0, 0, -1}); }

QVector3D galaxy_flight::right() const { return orientation().rotatedVector({1, 0, 0}); }

QString galaxy_flight::viewpoint_at(double tolerance) const {
  for (const viewpoint& v : VIEWPOINTS)
    if (double((position - v.position).length()) < tolerance) return QLatin1String(v.name);
  return QString();
}

QString galaxy_flight::status_line(const QString& galaxy_name, bool touch) const {
  if (touch) {
    return QStringLiteral("%1\u00d7 zoom \u00b7 %2 units/s \u00b7 %3")
        .arg(zoom(), 0, 'f', 1)
        .arg(speed, 0, 'f', 0)
        .arg(touring ? QStringLiteral("Tour") : QStringLiteral("Free flight"));
  }
  return QStringLiteral("%1 \u00b7 Zoom %2\u00d7 \u00b7 Distance %3 units \u00b7 Speed %4 units/s \u00b7 %5")
      .arg(galaxy_name)
      .arg(zoom(), 0, 'f', 1)
      .arg(distance(), 0, 'f', 1)
      .arg(speed, 0, 'f', 1)
      .arg(touring ? QStringLiteral("GUIDED FLIGHT") : QStringLiteral("FREE EXPLORATION"));
}

QVariantMap galaxy_flight::view_state() const {
  return {{"position", variant_reading::vector_value(position)},
          {"yaw", yaw},
          {"pitch", pitch},
          {"fov", fov},
          {"speed", speed},
          {"touring", touring},
          {"angle", tour_angle}};
}

// Missing keys keep their current values. No limits are applied here, so the caller must pass
// checked values. With touring set, the next advance continues from the restored angle and
// replaces the position.
void galaxy_flight::apply_view_state(const QVariantMap& checked) {
  if (const auto p = variant_reading::finite_vector(checked.value("position"))) position = *p;
  yaw = checked.value("yaw", yaw).toDouble();
  pitch = checked.value("pitch", pitch).toDouble();
  fov = checked.value("fov", fov).toDouble();
  speed = checked.value("speed", speed).toDouble();
  touring = checked.value("touring", touring).toBool();
  tour_angle = checked.value("angle", tour_angle).toDouble();
}
