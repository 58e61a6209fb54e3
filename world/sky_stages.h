#pragma once
// sky_stages: the solar-system stage of the orbits studio.
//
// build_orbits frames the whole system, puts the Sun (illustrative shader) at the origin and, per
// orbit_model::BODIES row, a frame node (`moving.planets[id]`) carrying the textured body, its
// caption and pickable; Saturn gets its ring, the Earth its Moon (`moving.moon`, inside the
// Earth's frame, so it follows the Earth). present_orbits moves every frame along its circle from
// `planet_angles` and the Moon from `moon_angle_rad`: angle 0 on +x, counter-clockwise seen from
// above.
//
// inspect_orbital_body(index) follows the controller's body list: 0 the whole system, 1 the Sun,
// 2..10 the BODIES rows (Mercury .. Pluto), 11 the Moon. Outside the orbits studio, and for an
// index outside 0..11, it does nothing.
#include <QString>
#include <QVariantMap>
#include <QVector3D>

class node3d;
class stage_host;

class sky_stages {
public:
  static constexpr float MOON_ORBIT_RADIUS = 0.85f;
  static const char* const SUN_DESCRIPTION;
  static const char* const MOON_DESCRIPTION;

  static void build_orbits(stage_host& host);
  // A thin glowing ring of `radius` around the parent's origin in its horizontal plane.
  static void draw_orbit(stage_host& host, node3d* parent, float radius, const QString& color);
  static void inspect_orbital_body(stage_host& host, int index);
  // The pickable id of a body-list index ("" outside 1..11).
  static QString body_list_id(int index);
  static void present_orbits(stage_host& host, const QVariantMap& values);
  // Where a frame on an orbit of `radius` stands at `angle`.
  static QVector3D orbit_position(float radius, double angle);
};
