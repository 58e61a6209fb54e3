/*
 * Builds the outdoor grounds under v.exhibit, mostly from boxes placed by hand. Drawing and
 * blocking are separate: hub_shapes calls make what is seen and v.solid_box calls make what stops
 * the player, so moving a piece usually means changing both. The lawn's top at y -0.2 is the
 * shared ground height, where the lamp poles and solar posts start. build_campus runs the steps in
 * order, and that order numbers the pick entries. The door is handed over as two pointers in the
 * view, through which it is moved later.
 */
#include "world/campus.h"

#include <QColor>
#include <QtMath>

#include "engine/render/point_light.h"
#include "engine/render/texture.h"
#include "world/hub_fixtures.h"
#include "world/hub_hooks.h"
#include "world/hub_layout.h"
#include "world/hub_shapes.h"
#include "world/mountain_bridge.h"
#include "world/rooftop.h"
#include "world/static_body_node.h"
#include "world/world_view.h"

const QString campus::SCENERY_PATH = QStringLiteral("assets/campus/science_campus");
const QString campus::SCENERY_NAME = QStringLiteral("BlenderCampus");

namespace {

QColor hex(const char* colour) { return QColor(QStringLiteral("#") + QLatin1String(colour)); }

// Shapes added to the returned node are placed relative to `at`, which is why the builders below
// give them small local offsets.
node3d* group(node3d* parent, const QString& name, const QVector3D& at) {
  auto* g = new node3d(name, parent);
  g->set_position(at);
  return g;
}

// The lawn's grass: one material for the run, its noise texture made once.
std::shared_ptr<standard_material> grass_material() {
  static std::shared_ptr<standard_material> grass;
  if (!grass) {
    grass = standard_material::make(hex("758363"), 0.0f, 0.95f);
    // 256 px of noise at 0.08 cycles per pixel: about 20 cells across the tile.
    grass->albedo_texture = std::make_shared<texture>(texture::seamless_noise(
        256, 20, 3, 8301, {{0.0f, hex("475944")}, {1.0f, hex("a6aa7c")}}));
    grass->triplanar = true;
    grass->uv_scale = 0.3f;
  }
  return grass;
}

}  // namespace

void campus::build_campus(world_view& v, const hub_hooks& hooks) {
  node3d* ex = v.exhibit;
  // 1.
  hub_fixtures::add_imported_scene(ex, SCENERY_PATH, SCENERY_NAME);
  // 2-3.
  build_lawn(v);
  // 4.
  // Just in front of the lintel's face (z 11.2): at the wall's own plane the label would be
  // half buried in the lintel and the wall top.
  v.caption(ex, QStringLiteral("OUTDOOR SCIENCE CAMPUS\nAutomatic door - walk through"),
            QVector3D(0, 4.9f, 11.3f), "d2ede2", 28);
  build_museum_door(v);
  // 5.
  build_boundary(v);
  // 6.
  mountain_bridge::build_mountain_bridge(v);
  // 7. Invisible blocks (the planters of the scenery stand on them).
  for (const float x : {-21.0f, 21.0f})
    for (const float z : {17.0f, 25.0f, 35.0f, 42.0f})
      v.solid_box(QVector3D(x, 0.3f, z), QVector3D(2.6f, 1, 2.6f));
  // 8-10.
  build_lamps(v);
  // The garden registers its pick entry before the observatory does; swapping these calls would
  // exchange entries 18 and 19 and so break the numbering given in the header.
  build_solar_garden(v);
  build_observatory(v);
  // 11.
  for (const float x : {-10.0f, 10.0f})
    hub_fixtures::build_bench(v, QVector3D(x, -0.15f, 17), QStringLiteral("Campus bench"));
  // 12.
  if (hooks.build_campus_walkers) hooks.build_campus_walkers(v);
  // 13. Invisible pillars (the entrance banners of the scenery).
  for (const float x : {-3.5f, 3.5f}) v.solid_box(QVector3D(x, 1.9f, 15.5f), QVector3D(0.2f, 4.1f, 0.2f));
  v.caption(ex, QStringLiteral("VANTOREL\nMuseum entrance"), QVector3D(0, 3.3f, 13), "d2ede2", 30);
  // 14.
  rooftop::build_rooftop_stairs(v);
}

void campus::build_lawn(world_view& v) {
  node3d* ex = v.exhibit;
  // The drawn box and its block have different centres and heights but the same top: -0.5 + 0.3
  // and -0.45 + 0.25 both give -0.2. Change one and feet would float above the grass or sink into
  // it.
  hub_shapes::tiled_box(v, ex, QStringLiteral("CampusLawn"), QVector3D(0, -0.5f, 29),
                        QVector3D(56, 0.6f, 36), "758363", 7, 4, grass_material());
  v.solid_box(QVector3D(0, -0.45f, 29), QVector3D(56, 0.5f, 36));

  // Lies directly on the lawn: its bottom is at -0.18 - 0.02 = -0.2 and its top at -0.16.
  hub_shapes::tiled_box(v, ex, QStringLiteral("CampusMainWalk"), QVector3D(0, -0.18f, 28.5f),
                        QVector3D(5, 0.04f, 35), "50656a", 1, 5);
  v.solid_box(QVector3D(0, -0.18f, 28.5f), QVector3D(5, 0.04f, 35));
  // Set 1 cm higher than the main walk, with its top at -0.15, so the two surfaces do not flicker
  // in one plane where they cross.
  hub_shapes::tiled_box(v, ex, QStringLiteral("CampusCrossPath"), QVector3D(0, -0.17f, 29),
                        QVector3D(35, 0.04f, 5), "50656a", 5, 1);
  v.solid_box(QVector3D(0, -0.17f, 29), QVector3D(35, 0.04f, 5));
  for (const float x : {-2.6f, 2.6f})
    hub_shapes::box(v, ex, QVector3D(x, -0.12f, 28.5f), QVector3D(0.08f, 0.06f, 35), "53c9c7");
  // The posts' inner faces are at x 2.1 - 0.09 = 2.01, just clear of the closed door's block,
  // which reaches 1.95.
  for (const float x : {-2.1f, 2.1f})
    hub_shapes::box(v, ex, QVector3D(x, 1.85f, 11), QVector3D(0.18f, 4, 0.5f), "53c9c7");
}

void campus::build_museum_door(world_view& v) {
  node3d* door = group(v.exhibit, QStringLiteral("CampusDoor"), hub_layout::DOOR_CENTRE);
  // The door slides whenever someone walks through: its shadow is drawn over the kept map of
  // the still scenery instead of making the whole map be drawn again each frame it moves.
  door->moving_shadow_caster = true;
  hub_shapes::box(v, door, QVector3D(), hub_layout::DOOR_PANEL, "426b78");
  for (const float x : {-1.85f, 0.0f, 1.85f})
    hub_shapes::box(v, door, QVector3D(x, 0, -0.1f), QVector3D(0.06f, 3.8f, 0.08f), "53c9c7");
  // The body is a child of the door group with no offset, so its box is centred on the panel,
  // which also sits at the group's origin.
  auto* body = new static_body_node(&v.space, QStringLiteral("CampusDoorBody"), door);
  body->body.add_shape(collision_shape::box(QVector3D(3.9f, 3.9f, 0.2f)));
  body->body.set_collision_layer(hub_layout::LAYER_SOLID_OPAQUE);
  body->sync_transform();
  // The view's frame step needs both the drawn group and the body to slide the door, so both are
  // stored once they are complete.
  v.campus_door = door;
  v.campus_door_collision = body;
}

void campus::build_boundary(world_view& v) {
  struct wall {
    float x, z, sx, sz;
  };
  // Each row is a centre and full sizes. The front pieces span x 11 to 28 on either side and leave
  // the museum's width free. At the back, 19.5 - 8.5 and 6.6 + 4.4 both give 11, so those pieces
  // meet without a gap.
  const wall walls[] = {
      {-28, 29, 0.25f, 36},  {28, 29, 0.25f, 36},       // sides
      {-19.5f, 11, 17, 0.25f}, {19.5f, 11, 17, 0.25f},  // front, beside the museum
      {-19.5f, 47, 17, 0.25f}, {19.5f, 47, 17, 0.25f},  // back
      {-6.6f, 47, 8.8f, 0.25f}, {6.6f, 47, 8.8f, 0.25f},  // back, beside the bridge (x -2.2..2.2 open)
  };
  for (const wall& w : walls) {
    hub_shapes::box(v, v.exhibit, QVector3D(w.x, 0.6f, w.z), QVector3D(w.sx, 1.5f, w.sz), "314f5b");
    // The block is taller than the wall that is seen: it spans y -0.5 to 2.5, while the drawn wall
    // ends at 1.35. It also starts below the lawn's top, leaving no slit underneath.
    v.solid_box(QVector3D(w.x, 1, w.z), QVector3D(w.sx, 3, w.sz));
  }
}

void campus::build_lamps(world_view& v) {
  for (const float x : {-4.0f, 4.0f}) {
    for (const float z : {17.0f, 25.0f, 35.0f, 41.0f}) {
      node3d* lamp = group(v.exhibit, QStringLiteral("CampusLamp"), QVector3D(x, 0, z));
      hub_shapes::cylinder(v, lamp, QVector3D(0, 1.4f, 0), 0.07f, 3.2f, "314f5b");
      mesh_instance* globe = hub_shapes::sphere(v, lamp, QVector3D(0, 3.05f, 0), 0.2f, "f4d385");
      globe->material_override = v.mat("f4d385", true);
      globe->cast_shadow = false;
      auto* l = new point_light(QStringLiteral("CampusLampLight"), lamp);
      // The light hangs just outside the globe, whose lowest point is at 3.05 - 0.2 = 2.85.
      l->set_position(QVector3D(0, 2.8f, 0));
      l->colour = hex("f4d385");
      // From 3 m above the lawn, a range of 7 reaches the ground out to about 6.3 m, so
      // neighbouring lamps, at most 10 m apart along the walk, overlap.
      l->range = 7;
      l->energy = 0.6f;
    }
  }
}

void campus::build_solar_garden(world_view& v) {
  node3d* garden = group(v.exhibit, QStringLiteral("SolarGarden"), QVector3D(-10, 0, 24));
  for (const float x : {-2.0f, 0.0f, 2.0f}) {
    hub_shapes::box(v, garden, QVector3D(x, 0.6f, 0), QVector3D(0.12f, 1.6f, 0.12f), "a4c9c6");
    auto* panel = group(garden, QStringLiteral("SolarGardenPanel"), QVector3D(x, 1.5f, 0));
    // The quaternion takes degrees, so -0.35 rad becomes about -20. The turn lifts the panel's +z
    // edge by about 0.5 m and tips its upper face toward -z.
    panel->set_rotation(QQuaternion::fromAxisAndAngle(1, 0, 0, qRadiansToDegrees(-0.35f)));
    hub_shapes::box(v, panel, QVector3D(), QVector3D(1.8f, 0.12f, 3), "385898");
    // The five lines run from x -0.72 to 0.72. Being children of the panel, they tilt with it, and
    // at y 0.065 their undersides rest on its upper face at 0.06.
    for (int i = 0; i < 5; ++i)
      hub_shapes::box(v, panel, QVector3D(-0.72f + 0.36f * float(i), 0.065f, 0),
                      QVector3D(0.014f, 0.01f, 2.9f), "a4c9c6");
  }
  v.caption(garden, QStringLiteral("SOLAR GARDEN\nOpen photovoltaic studio"), QVector3D(0, 3.6f, 0),
            "f4d385", 28);
  v.register_pickable(garden, 3.5f, QStringLiteral("solar"), QStringLiteral("Solar garden"),
                      QStringLiteral("Explore solar energy in the photovoltaic studio."));
  // Not relative to the garden group, so the group's x -10 and z 24 are repeated here and must
  // change with it. The 6 m width covers the outer panels, which end 2.9 m from the middle.
  v.solid_box(QVector3D(-10, 0.6f, 24), QVector3D(6, 1.6f, 3));
}

void campus::build_observatory(world_view& v) {
  node3d* obs = group(v.exhibit, QStringLiteral("CampusObservatory"), QVector3D(10, 0, 34));
  hub_shapes::cylinder(v, obs, QVector3D(0, 0, 0), 3.0f, 0.4f, "314f5b");
  hub_shapes::ring(v, obs, QVector3D(0, 0.34f, 0), 2.8f, "53c9c7", 0.05f);
  hub_shapes::tube(v, obs, QVector3D(0, 0.3f, 0), QVector3D(0, 1.7f, 0), 0.18f, "52717a");
  // The slanted barrel passes x 0 at a height of about 1.78, so the upright tube, ending at 1.7,
  // finishes inside it.
  hub_shapes::tube(v, obs, QVector3D(-0.8f, 1.2f, 0), QVector3D(1, 2.5f, 0), 0.3f, "63899b");
  // Centred on the barrel's upper end and slightly narrower than it, 0.27 against 0.3, so only the
  // front of the sphere shows.
  mesh_instance* lens = hub_shapes::sphere(v, obs, QVector3D(1.0f, 2.5f, 0), 0.27f, "63e4ff");
  lens->material_override = v.mat("63e4ff", true);
  v.caption(obs, QStringLiteral("OBSERVATION TERRACE\nExplore the galaxy"), QVector3D(0, 4, 0),
            "d2ede2", 28);
  v.register_pickable(obs, 3.0f, QStringLiteral("galaxy"), QStringLiteral("Observation terrace"),
                      QStringLiteral("Fly through a spiral galaxy, its core and star-filled arms."));
  v.solid_box(QVector3D(10, 0.6f, 34), QVector3D(2.2f, 1.6f, 1));
}
