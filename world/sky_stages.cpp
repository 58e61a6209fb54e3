/*
 * Builds the solar-system model once and then repositions its moving nodes from measured angles.
 * The builder stores a node reference per planet, plus the Moon, in the host's moving parts, and
 * the presenter looks them up there, so building has to come first. Positions are computed afresh
 * from the given angles on each call, with nothing accumulated between calls. Selection by list
 * index goes through the same ids that the builder registers as pickables.
 */
#include "world/sky_stages.h"

#include <algorithm>
#include <cmath>

#include "models/orbit_model.h"
#include "world/exhibit_values.h"
#include "world/planet_appearance.h"
#include "world/stage_host.h"
#include "world/sun_surface.h"

const char* const sky_stages::SUN_DESCRIPTION =
    "The star at the centre of the solar system. Its gravity holds the planets in their orbits. "
    "In this teaching model it stays fixed at the origin. The orange surface is a procedural "
    "illustration, not a visible-light photograph.";
const char* const sky_stages::MOON_DESCRIPTION =
    "Earth's natural satellite. Mean Earth–Moon distance: 384,400 km. Sidereal period: 27.3217 "
    "days. Exaggerated display orbit; eclipses are not modeled.";

void sky_stages::build_orbits(stage_host& host) {
  host.fit_solar_system();
  node3d* ex = host.exhibit_root();
  QVariantMap& moving = host.moving_parts();

  mesh_instance* sun = host.sphere(ex, {0, 0, 0}, 0.85f, "f3b44f");
  // The override replaces the plain colour the sphere was created with; the planets and the Moon
  // get their surfaces the same way.
  sun->material_override = sun_surface::material(host.mat("f3b44f", true));
  host.register_pickable(sun, 0.9f, "sun", "Sun", SUN_DESCRIPTION);
  host.caption(sun, "SUN", {0, 1.3f, 0}, "f4ce8e", 24);

  QVariantMap planets;
  for (int i = 0; i < int(orbit_model::BODIES.size()); ++i) {
    const auto& row = orbit_model::BODIES[i];
    const QString id = orbit_model::body_id(i);
    const float orbit = float(row.orbit_radius);
    const float radius = float(row.sphere_radius);
    auto* frame = new node3d(id, ex);
    planets.insert(id, host.node_value(frame));
    // The orbit ring hangs under the exhibit root, not under the frame, so it stays centred on the
    // Sun while the frame travels along it.
    draw_orbit(host, ex, orbit, "435c75");
    mesh_instance* body = host.sphere(frame, {0, 0, 0}, radius, QString::fromLatin1(row.colour));
    body->material_override = planet_appearance::surface(id);
    // The pick sphere has a floor of 0.24 so small planets stay easy to hit: a radius of 0.1 gets
    // 0.24, a radius of 0.5 keeps 0.5.
    host.register_pickable(body, std::max(0.24f, radius), id, QString::fromLatin1(row.name),
                           orbit_model::body_description(i) + planet_appearance::explanation(id));
    QString label = QString::fromLatin1(row.name).toUpper();
    if (id == "pluto") label += QStringLiteral(" (DWARF)");
    host.caption(frame, label, {0, radius + 0.45f, 0}, "bcd5e5", 20);
    if (id == "saturn") host.ring(frame, {0, 0, 0}, 0.88f, "d9c58d", 0.1f);
    if (id == "earth") {
      draw_orbit(host, frame, MOON_ORBIT_RADIUS, "7b8399");
      mesh_instance* moon = host.sphere(frame, {MOON_ORBIT_RADIUS, 0, 0}, 0.12f, "b9b6ad");
      moon->material_override = planet_appearance::surface("moon");
      moving.insert("moon", host.node_value(moon));
      host.register_pickable(moon, 0.18f, "moon", "Moon",
                             QString::fromUtf8(MOON_DESCRIPTION) +
                                 planet_appearance::explanation("moon"));
      host.caption(moon, "MOON", {0, 0.35f, 0}, "dad8cd", 16);
    }
  }
  // Inserted after the loop because the variant holds a copy of the map; entries added to the
  // local map later would not reach the presenter.
  moving.insert("planets", planets);
  host.caption(ex,
               QStringLiteral("SOLAR SYSTEM · 8 PLANETS + PLUTO\r\n"
                              "COMPRESSED SPACING · SIZES NOT TO SCALE"),
               {0, 1.3f, -18}, "bcd5e5", 24);
}

void sky_stages::draw_orbit(stage_host& host, node3d* parent, float radius, const QString& color) {
  host.ring(parent, {0, 0, 0}, radius, color, 0.014f);
}

QString sky_stages::body_list_id(int index) {
  if (index == 1) return QStringLiteral("sun");
  if (index == 11) return QStringLiteral("moon");
  // The Sun occupies index 1, so planet rows are shifted by two: index 4 gives row 2.
  if (index >= 2 && index <= 10) return orbit_model::body_id(index - 2);
  return QString();
}

void sky_stages::inspect_orbital_body(stage_host& host, int index) {
  if (host.current_activity() != QLatin1String("orbits")) return;
  if (index == 0) {
    host.home_camera();
    return;
  }
  const QString id = body_list_id(index);
  if (id.isEmpty()) return;
  host.select_pickable(id);
}

QVector3D sky_stages::orbit_position(float radius, double angle) {
  // The minus sign turns the motion counter-clockwise from above, since +z points toward the
  // viewer: radius 2 at a quarter turn gives about (0, 0, -2), the far side.
  return {float(std::cos(angle) * radius), 0.0f, float(-std::sin(angle) * radius)};
}

void sky_stages::present_orbits(stage_host& host, const QVariantMap& values) {
  const QVariantMap& moving = host.moving_parts();
  const QVariantMap planets = moving.value("planets").toMap();
  const QVariantMap angles = values.value("planet_angles").toMap();
  for (int i = 0; i < int(orbit_model::BODIES.size()); ++i) {
    const QString id = orbit_model::body_id(i);
    node3d* frame = host.node_of(planets.value(id));
    if (!frame) continue;
    const double angle = exhibit_values::number(angles, id, 0.0);
    frame->set_position(orbit_position(float(orbit_model::BODIES[i].orbit_radius), angle));
  }
  if (node3d* moon = host.node_of(moving.value("moon"))) {
    // This position is local to the Earth's frame, so the Earth's own movement must not be added
    // here.
    moon->set_position(
        orbit_position(MOON_ORBIT_RADIUS, exhibit_values::number(values, "moon_angle_rad", 0.0)));
  }
}
