/*
 * Owns the scene root and picks the camera to view it through, searching the tree when none is
 * set.
 */
#include "engine/render/world3d.h"

world3d::world3d() : root_(std::make_unique<node3d>(QStringLiteral("root"))) {}
world3d::~world3d() = default;

namespace {
camera3d* first_camera(node3d* n) {
  if (auto* c = qobject_cast<camera3d*>(n)) return c;
  for (node3d* child : n->children())
    if (camera3d* c = first_camera(child)) return c;
  return nullptr;
}
} // namespace

camera3d* world3d::camera() const {
  // The weak pointer turns null when its camera is deleted, which brings back the search.
  if (camera_) return camera_;
  return first_camera(root_.get());
}
