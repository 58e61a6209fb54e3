/*
 * Builds the bridge, the plateau and its furnishings under one route node. The bridge is laid out
 * along the line between BRIDGE_START and BRIDGE_END, while everything on the plateau takes its y
 * from mountain_terrain::mountain_height, so planks, guards, benches and trunks follow the ground
 * if the formula changes. Drawn meshes and colliders are separate nodes, and each collider is
 * synced only after its placement, shape and layer are set.
 */
#include "world/mountain_bridge.h"

#include <QtMath>
#include <cmath>

#include "engine/render/mesh.h"
#include "world/hub_fixtures.h"
#include "world/hub_layout.h"
#include "world/hub_shapes.h"
#include "world/mountain_terrain.h"
#include "world/static_body_node.h"
#include "world/world_view.h"

const QString mountain_bridge::VEGETATION_PATH = QStringLiteral("assets/mountain/mountain_vegetation");
const QString mountain_bridge::VEGETATION_NAME = QStringLiteral("BlenderMountainVegetation");
// These points place only the trunk colliders; the drawn trees come from the imported scene, so
// moving an entry here does not move its tree.
const QList<QVector3D> mountain_bridge::FRUIT_TREES = {
    {-7, 0, 82}, {7, 0, 84},    {-14, 0, 88}, {14, 0, 90},  {-8, 0, 94},
    {8, 0, 96},  {-15, 0, 101}, {15, 0, 104}, {-10, 0, 108}, {10, 0, 109},
};

namespace {

float height(float x, float z) { return float(mountain_terrain::mountain_height(x, z)); }
QVector3D on_mountain(float x, float z) { return QVector3D(x, height(x, z), z); }
// A positive angle lowers the +z end, so anything that climbs towards +z needs a negative one.
QQuaternion pitch(float radians) {
  return QQuaternion::fromAxisAndAngle(1, 0, 0, qRadiansToDegrees(radians));
}

}  // namespace

void mountain_bridge::build_mountain_bridge(world_view& v) {
  auto* route = new node3d(QStringLiteral("MountainBridgeRoute"), v.exhibit);
  build_bridge(v, route);       // 1-3
  // 4.
  v.caption(route, QStringLiteral("MOUNTAIN BRIDGE ↑\nWalk across to the lookout"), QVector3D(0, 2.5f, 45),
            "efc477", 24);
  v.caption(route, QStringLiteral("MOUNTAIN LOOKOUT"), QVector3D(0, 14.1f, 78), "d2ede2", 25);
  build_terrain(v, route);      // 5
  build_summit_path(v, route);  // 6
  build_edge_guards(v, route);  // 7
  // 8.
  v.caption(route, QStringLiteral("MOUNTAIN LOOKOUT\nTurn around for the campus view"),
            QVector3D(0, 17.0f, 107), "efc477", 24);
  v.caption(route, QStringLiteral("↓ BRIDGE TO CAMPUS"), QVector3D(0, 13.5f, 79), "d2ede2", 20);
  // 9. Benches 1-4 of the hub.
  for (const float x : {-6.0f, 6.0f})
    hub_fixtures::build_bench(v, on_mountain(x, 103), QStringLiteral("Mountain bench"));
  for (const float x : {-3.8f, 3.8f})
    hub_fixtures::build_bench(v, on_mountain(x, 110), QStringLiteral("Summit museum-view bench"),
                              float(M_PI));
  // 10.
  build_mountain_vegetation(v, route);
}

void mountain_bridge::build_bridge(world_view& v, node3d* route) {
  const QVector3D s = hub_layout::BRIDGE_START, f = hub_layout::BRIDGE_END;
  const float length = hub_layout::bridge_length();
  const QVector3D n = hub_layout::bridge_deck_normal();
  const QQuaternion tilt = pitch(hub_layout::bridge_slope_angle());
  // The deck's top face lies on the line S-F.
  const QVector3D deck_centre = (s + f) * 0.5f - n * 0.12f;
  // The extra 0.15 makes the deck overrun the line by 0.075 at each end. The collider below reuses
  // this size, centre and tilt, which keeps the walked surface on the drawn one.
  const QVector3D deck_size(4, 0.24f, length + 0.15f);
  mesh_instance* deck = hub_shapes::box(v, route, deck_centre, deck_size, "80634c");
  deck->set_name(QStringLiteral("BridgeDeck"));
  deck->set_rotation(tilt);
  auto* floor = new static_body_node(&v.space, QStringLiteral("MountainBridgeFloor"), route);
  floor->set_position(deck_centre);
  floor->set_rotation(tilt);
  floor->body.add_shape(collision_shape::box(deck_size));
  floor->body.set_collision_layer(hub_layout::LAYER_SOLID_OPAQUE);
  floor->sync_transform();

  // 2. Treads.
  for (int i = 0; i <= 64; ++i) {
    // Both ends get a tread, so 64 steps make 65 of them, with number 32 at mid-span. The centre
    // is 0.008 above the deck and half the thickness is 0.011, so a tread sinks 0.003 into the
    // deck and stands 0.019 proud.
    mesh_instance* tread = hub_shapes::box(v, route, s + (f - s) * (float(i) / 64.0f) + n * 0.008f,
                                           QVector3D(3.9f, 0.022f, 0.07f), "d6b277");
    tread->set_rotation(tilt);
    tread->cast_shadow = false;
  }
  // 3. Rails and support columns.
  for (const float x : {-2.0f, 2.0f}) {
    const QVector3D side(x, 0, 0);
    hub_fixtures::roof_guard(v, route, s + side, f + side);
    for (const float t : {0.25f, 0.55f, 0.85f}) {
      const QVector3D on_line = s + (f - s) * t;
      const float bottom = -2.0f, top = on_line.y();
      // Cylinders are placed by their centre: a deck height of 9 gives centre 3.5 and length 11.
      // The factor 0.75 brings the columns in to x +-1.5, under the deck.
      hub_shapes::cylinder(v, route, QVector3D(x * 0.75f, (bottom + top) / 2, on_line.z()), 0.22f,
                           top - bottom, "52717a");
    }
  }
}

void mountain_bridge::build_terrain(world_view& v, node3d* route) {
  // One corner list feeds both the drawn mesh and the collider, so the two cannot drift apart.
  const QList<QVector3D> corners = mountain_terrain::triangles();
  auto terrain = std::make_shared<mesh>();
  terrain->set_name(QStringLiteral("WalkableMountain"));
  mesh::arrays data;
  data.positions.assign(corners.begin(), corners.end());
  // Flat normals per triangle: the plateau is low-poly on purpose.
  data.normals.reserve(data.positions.size());
  for (qsizetype t = 0; t + 2 < corners.size(); t += 3) {
    // This cross product points outwards only because triangles() stores its corners
    // counter-clockwise. Corners are not shared between triangles, so each can carry its own
    // triangle's normal.
    const QVector3D nrm =
        QVector3D::crossProduct(corners[t + 1] - corners[t], corners[t + 2] - corners[t]).normalized();
    data.normals.insert(data.normals.end(), 3, nrm);
  }
  terrain->set_arrays(std::move(data));
  mesh_instance* ground = v.mesh(route, terrain, v.mat("78946b"));
  ground->set_name(QStringLiteral("WalkableMountain"));

  auto* floor = new static_body_node(&v.space, QStringLiteral("MountainTerrainFloor"), route);
  floor->body.add_shape(collision_shape::triangle_mesh(corners));
  floor->body.set_collision_layer(hub_layout::LAYER_SOLID_OPAQUE);
  floor->sync_transform();
}

void mountain_bridge::build_summit_path(world_view& v, node3d* route) {
  for (int i = 0; i < 36; ++i) {
    const float z = 76.0f + float(i);
    const float h0 = height(0, z), h1 = height(0, z + 1);
    // Each plank spans one metre of z at the mean height of its ends. At z 88 the ends are 12.548
    // and 12.75, so the centre is at about 12.669 and the tilt about 11.4 degrees. The length of
    // 1.02 overlaps neighbours slightly.
    mesh_instance* plank = hub_shapes::box(v, route, QVector3D(0, (h0 + h1) / 2 + 0.02f, z + 0.5f),
                                           QVector3D(3.7f, 0.035f, 1.02f), "806f53");
    plank->set_rotation(pitch(-std::atan2(h1 - h0, 1.0f)));
    plank->cast_shadow = false;
  }
}

void mountain_bridge::build_edge_guards(world_view& v, node3d* route) {
  auto guard = [&](float x0, float z0, float x1, float z1) {
    hub_fixtures::roof_guard(v, route, on_mountain(x0, z0), on_mountain(x1, z1));
  };
  for (const float x : {-22.0f, 22.0f})
    for (int i = 0; i < 6; ++i) guard(x, 76.0f + 6.0f * float(i), x, 82.0f + 6.0f * float(i));
  // The starts skip -2, leaving x -2..2 open on both edges: the near gap lets the bridge in, and
  // the last call closes the far one.
  for (const float z : {76.0f, 112.0f})
    for (const float x : {-22.0f, -18.0f, -14.0f, -10.0f, -6.0f, 2.0f, 6.0f, 10.0f, 14.0f, 18.0f})
      guard(x, z, x + 4.0f, z);
  guard(-2.0f, 112.0f, 2.0f, 112.0f);
}

void mountain_bridge::build_mountain_vegetation(world_view& v, node3d* route) {
  hub_fixtures::add_imported_scene(route, VEGETATION_PATH, VEGETATION_NAME);
  for (const QVector3D& p : FRUIT_TREES) {
    // The number is the route's child count at that moment, not an index from 0, so adding nodes
    // to the route earlier changes these names.
    const QString name = QStringLiteral("FruitTreeTrunk_%1").arg(route->children().size());
    auto* trunk = new static_body_node(&v.space, name, route);
    // Half the 1.5 height is added so that the trunk's foot stands on the ground.
    trunk->set_position(QVector3D(p.x(), height(p.x(), p.z()) + 0.75f, p.z()));
    trunk->body.add_shape(collision_shape::cylinder(0.26f, 1.5f));
    trunk->body.set_collision_layer(hub_layout::LAYER_SOLID);
    trunk->sync_transform();
  }
}
