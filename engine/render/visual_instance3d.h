#pragma once
// visual_instance3d: a node that draws something (mesh, copies of a mesh, label). Holds what the
// renderer's culling and sorting need.
#include "engine/render/aabb.h"
#include "engine/render/node3d.h"

class visual_instance3d : public node3d {
  Q_OBJECT
public:
  using node3d::node3d;

  bool cast_shadow = true;
  // Drawn only while the camera's distance to the node is in [begin, end); end 0 = no limit.
  float visibility_range_begin = 0.0f;
  float visibility_range_end = 0.0f;
  // False: the range hides the node from the camera only, and it keeps casting its shadow at
  // every distance (a light level of detail that stands in for a detailed body's shadow).
  bool visibility_range_shadows = true;
  // Extra world-space margin added to the bounds for culling (e.g. sprites far from the mesh).
  float extra_cull_margin = 0.0f;

  // Bounds in the node's local space (empty when nothing is drawn).
  virtual aabb local_bounds() const = 0;
};
