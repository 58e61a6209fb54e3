#pragma once
// hub_fixtures: the pieces the campus, the rooftop and the mountain share: benches (with their
// seat record and pick entry), guard rails with their blocking body, imported decorative scenes
// and turned solid boxes.
#include <QQuaternion>
#include <QString>
#include <QVector3D>

class node3d;
class static_body_node;
class world_view;

class hub_fixtures {
public:
  static const QString BENCH_DESCRIPTION;

  // One bench at `at` turned by `facing`: the group "Bench_<n>" (n = benches built before it),
  // its collider (layer value 1), its bench_seat appended to v.benches and its pick entry
  // "bench_<n + 1>". Returns the bench group.
  static node3d* build_bench(world_view& v, const QVector3D& at, const QString& title,
                             float facing = 0.0f);

  // A guard rail from a to b (their feet, exhibit frame) under `parent`: the rail 1.1 m up,
  // posts at most 1.5 m apart and a blocking body (layer value 3) along the segment, slope
  // included.
  static void roof_guard(world_view& v, node3d* parent, const QVector3D& a, const QVector3D& b);

  // A solid_box (layer value 3 unless the caller changes it) turned by `rotation` about its
  // own centre.
  static static_body_node* solid_turned_box(world_view& v, const QVector3D& at,
                                            const QVector3D& size, const QQuaternion& rotation);

  // Adds a fresh instance of the packaged scene at `path` under `parent`, named `name`. A path
  // with no scene, or a scene that is not a 3D node, adds nothing and returns null (the hub is
  // built without that decoration).
  static node3d* add_imported_scene(node3d* parent, const QString& path, const QString& name);

  // Rotation about the vertical axis by `angle` radians.
  static QQuaternion yaw(float angle);
};
