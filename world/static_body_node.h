#pragma once
// static_body_node: a scene node that carries a static collision body, so that a body lives and
// dies with the exhibit it belongs to. The body enters the given physics space at once, placed
// at the node's world transform (scale is not applied to shapes). After moving or turning the
// node (or an ancestor) call sync_transform().
#include "engine/physics/static_body.h"
#include "engine/render/node3d.h"

class physics_space;

class static_body_node : public node3d {
  Q_OBJECT
public:
  static_body_node(physics_space* space, const QString& name = QString(),
                   node3d* parent = nullptr);

  static_body body;  // leaves its space when the node is deleted

  void sync_transform();
};
