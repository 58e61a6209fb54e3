#pragma once
// A campus-like collision world for the physics benchmark: an undulating lawn of about 20,000
// triangles, boundary walls, a museum block with a walkable roof reached by a stair ramp with
// guard rails, a flight of box steps, pillars, tree trunks and benches.
#include "engine/physics/physics.h"

#include <memory>
#include <vector>

class bench_campus {
 public:
  bench_campus();

  physics_space space;
  int triangle_count() const { return triangles_; }
  int body_count() const { return int(bodies_.size()); }

  // Lawn height under (x, z).
  static float ground_height(float x, float z);

 private:
  void add_box(const QVector3D& centre, const QVector3D& size, quint32 layer,
               const QQuaternion& rotation = {});
  void add(std::shared_ptr<collision_shape> shape, const QVector3D& at, quint32 layer,
           const QQuaternion& rotation = {});

  std::vector<std::unique_ptr<static_body>> bodies_;
  int triangles_ = 0;
};
