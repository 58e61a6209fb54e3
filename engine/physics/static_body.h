#pragma once
// A body that does not move by itself: floors, walls, ramps, terrain, doors. Its owner may still
// move it, change its layers or disable its shapes while it is in the world.
#include "engine/physics/physics_body.h"

class static_body : public physics_body {
 public:
  static_body();
  // Convenience: a body with one shape, already in `space` (may be nullptr).
  static_body(physics_space* space, std::shared_ptr<collision_shape> shape,
              const QVector3D& position = {}, const QQuaternion& rotation = {},
              quint32 layer = collision_layer::bit(1));
};
