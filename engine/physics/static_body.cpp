/*
 * Builds static bodies; the convenience constructor sets transform, layer and shape before
 * entering the space, so the body arrives there complete.
 */
#include "engine/physics/static_body.h"

static_body::static_body() : physics_body(body_kind::static_body) {}

static_body::static_body(physics_space* space, std::shared_ptr<collision_shape> shape,
                         const QVector3D& position, const QQuaternion& rotation, quint32 layer)
    : physics_body(body_kind::static_body) {
  set_transform(position, rotation);
  set_collision_layer(layer);
  add_shape(std::move(shape));
  set_space(space);
}
