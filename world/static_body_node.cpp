/*
 * Ties a collision body to a scene node: the constructor places it once, and each sync_transform
 * call copies the node's world position and rotation again.
 */
#include "world/static_body_node.h"

static_body_node::static_body_node(physics_space* space, const QString& name, node3d* parent)
    : node3d(name, parent) {
  body.set_owner(this);
  body.set_space(space);
  sync_transform();
}

void static_body_node::sync_transform() {
  const QMatrix4x4 m = world_transform();
  const QVector3D p = m.map(QVector3D());
  // Rotation from the normalised basis (shapes are never scaled).
  const QVector3D x = m.mapVector({1, 0, 0}).normalized();
  // On a node scaled by 2 this axis comes out with length 2; normalising returns it to 1, as a
  // rotation needs.
  const QVector3D y = m.mapVector({0, 1, 0}).normalized();
  const QVector3D z = m.mapVector({0, 0, 1}).normalized();
  body.set_transform(p, QQuaternion::fromAxes(x, y, z));
}
