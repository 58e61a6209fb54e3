/*
 * Moves a hand node to the runtime's aim pose and turns that pose into a world-space pointing ray.
 */
#include "world/xr_controller.h"

#include "engine/xr/xr_interface.h"

xr_controller::xr_controller(const QString& name, const QString& tracker_name,
                             const QString& hand_name, node3d* parent)
    : node3d(name, parent), tracker(tracker_name), hand(hand_name) {
  set_visible(false);
}

void xr_controller::follow(const xr_interface* xr) {
  const xr_pose p = xr && xr->is_initialized() ? xr->aim_pose(hand) : xr_pose();
  tracked_ = p.valid;
  // A lost hand keeps its last position and rotation.
  if (tracked_) {
    set_position(p.position);
    set_rotation(p.orientation);
  }
  set_visible(tracked_);
}

QVector3D xr_controller::pointing_origin() const { return world_position(); }

// mapVector ignores translation, and normalizing removes any scale of the rig.
QVector3D xr_controller::pointing_direction() const {
  return world_transform().mapVector(QVector3D(0, 0, -1)).normalized();
}
