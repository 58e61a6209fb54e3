/*
 * Makes shared pieces of scenery, pairing the visible shapes with separate collision bodies.
 * Benches and guard rails draw their parts through hub_shapes and get their blocking box from
 * solid_turned_box(), which works in the same frame as the positions passed in. The list v.benches
 * is the shared state: its size numbers the bench nodes, bodies and pick entries, so the order of
 * steps in build_bench() matters.
 */
#include "world/hub_fixtures.h"

#include <QDebug>
#include <QtMath>
#include <cmath>

#include "engine/core/scene_registry.h"
#include "world/hub_layout.h"
#include "world/hub_shapes.h"
#include "world/static_body_node.h"
#include "world/world_view.h"

const QString hub_fixtures::BENCH_DESCRIPTION =
    QStringLiteral("Sit here, then press E / Space or use Stand up to get up.");

// Qt's quaternion takes degrees, hence the conversion. A positive angle turns +z toward +x.
QQuaternion hub_fixtures::yaw(float angle) {
  return QQuaternion::fromAxisAndAngle(0, 1, 0, qRadiansToDegrees(angle));
}

static_body_node* hub_fixtures::solid_turned_box(world_view& v, const QVector3D& at,
                                                 const QVector3D& size,
                                                 const QQuaternion& rotation) {
  static_body_node* body = v.solid_box(at, size);
  body->set_rotation(rotation);
  // Comes after set_rotation() so that the sync works from the turned node.
  body->sync_transform();
  return body;
}

node3d* hub_fixtures::build_bench(world_view& v, const QVector3D& at, const QString& title,
                                  float facing) {
  // Read before the append below, so the first bench is Bench_0 while its pick id, taken after the
  // append, is bench_1.
  const int before = int(v.benches.size());
  auto* bench = new node3d(QStringLiteral("Bench_%1").arg(before), v.exhibit);
  bench->set_position(at);
  bench->set_rotation(yaw(facing));
  hub_shapes::box(v, bench, QVector3D(0, 0.37f, 0), QVector3D(1.8f, 0.1f, 0.5f), "bb8644");
  hub_shapes::box(v, bench, QVector3D(0, 0.72f, -0.22f), QVector3D(1.8f, 0.56f, 0.08f), "bb8644");
  for (const float x : {-0.65f, 0.65f})
    hub_shapes::box(v, bench, QVector3D(x, 0.16f, 0), QVector3D(0.1f, 0.32f, 0.42f), "314f5b");

  const QQuaternion turn = yaw(facing);
  // The body is not a child of the bench group, so the local offset and the box must be turned
  // here. With facing pi, the -0.05 shift toward the backrest becomes +0.05 in z. The box reaches
  // 1.0 m, the top of the backrest.
  static_body_node* body = solid_turned_box(
      v, at + turn.rotatedVector(QVector3D(0, 0.5f, -0.05f)), QVector3D(1.8f, 1.0f, 0.55f), turn);
  body->set_name(QStringLiteral("BenchBody_%1").arg(before));
  body->body.set_collision_layer(hub_layout::LAYER_SOLID);

  bench_seat seat;
  seat.node = bench;
  seat.body = body;
  seat.approach = hub_layout::bench_approach(at, facing);
  seat.facing = facing;
  v.benches.append(seat);

  pickable_entry& entry = v.register_pickable(
      bench, 0.75f, QStringLiteral("bench_%1").arg(v.benches.size()), title, BENCH_DESCRIPTION);
  entry.center_offset = QVector3D(0, 0.6f, 0);
  // The seat is copied here and into v.benches, so all its fields must be filled in before either
  // copy is made.
  entry.seat = seat;
  return bench;
}

void hub_fixtures::roof_guard(world_view& v, node3d* parent, const QVector3D& a,
                              const QVector3D& b) {
  const QString colour = QStringLiteral("a4c9c6");
  const QVector3D lift(0, 1.1f, 0);
  hub_shapes::tube(v, parent, a + lift, b + lift, 0.055f, colour);

  const QVector3D span = b - a;
  const float length = span.length();
  // A segment of almost no length has no usable direction, so it gets no body.
  if (length > 1e-4f) {
    // Long side (local z) along the segment: yaw toward it, then pitch up or down its slope.
    const float horizontal = std::hypot(span.x(), span.z());
    const float heading = std::atan2(span.x(), span.z());
    // Negated because a positive turn about x tips +z downward. A span of (0, 3, 4) gives about
    // -37 degrees, which raises the far end.
    const float slope = -std::atan2(span.y(), horizontal);
    const QQuaternion turn =
        yaw(heading) * QQuaternion::fromAxisAndAngle(1, 0, 0, qRadiansToDegrees(slope));
    // The extra 0.12 m carries the box 0.06 m past each end, half its own width, so guards that
    // meet at a corner overlap.
    static_body_node* body = solid_turned_box(v, (a + b) * 0.5f + QVector3D(0, 0.55f, 0),
                                              QVector3D(0.12f, 1.1f, length + 0.12f), turn);
    body->set_name(QStringLiteral("GuardRailBody"));
  }
  // Rounds the number of gaps up: 4 m gives 3 gaps and 4 posts, 1.33 m apart. The minimum of 1
  // keeps the division below valid when the length is zero.
  const int n = std::max(1, int(std::ceil(length / 1.5f)));
  for (int i = 0; i <= n; ++i) {
    const QVector3D foot = a + span * (float(i) / float(n));
    hub_shapes::tube(v, parent, foot, foot + lift, 0.045f, colour)->cast_shadow = false;
  }
}

node3d* hub_fixtures::add_imported_scene(node3d* parent, const QString& path,
                                         const QString& name) {
  QObject* made = scene_registry::create(path);
  // `made` is kept apart from the cast result so that an object of the wrong type can still be
  // deleted.
  auto* scene = qobject_cast<node3d*>(made);
  if (!scene) {
    delete made;  // the hub is built without it
    return nullptr;
  }
  scene->set_name(name);
  parent->add_child(scene);
  return scene;
}
