#pragma once
// scenery_batch: many copies of one mesh drawn in one call (a multi_mesh_instance), each with
// its own place, size, turn and colour. The decorative scenes of the hub (trees, hedges,
// flowers, rocks) are made of a handful of these, so that hundreds of objects cost a handful of
// draw calls.
#include <QColor>
#include <QString>
#include <QVector3D>

#include "engine/render/mesh.h"

class multi_mesh_instance;
class node3d;

class scenery_batch {
public:
  // A batch named `name` under `parent`. `roughness` and `shadows` set its material and whether
  // its copies cast shadows.
  scenery_batch(node3d* parent, const QString& name, mesh_ptr shape, float roughness = 0.9f,
                bool shadows = true);

  // One copy: the mesh scaled by `size` (per axis), turned by `yaw` radians about +y, then moved
  // to `at`; tinted `colour` (sRGB).
  void add(const QVector3D& at, const QVector3D& size, float yaw, const QColor& colour);
  int count() const;
  multi_mesh_instance* node() const { return node_; }

  // Colour for a copy, sRGB "rrggbb".
  static QColor hex(const char* colour);

private:
  multi_mesh_instance* node_;
};
