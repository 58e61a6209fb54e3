/*
 * Keeps the look as the node's own rotation, then sweeps a sphere along the arm in world space and
 * sets the end node's distance from the result.
 */
#include "world/camera_boom.h"

#include <algorithm>

#include "engine/physics/cast_hit.h"
#include "engine/physics/physics_space.h"

camera_boom::camera_boom(const QString& name, node3d* parent) : node3d(name, parent) {}

void camera_boom::set_look(float pitch, float yaw) {
  pitch_ = pitch;
  yaw_ = yaw;
  set_rotation_euler(QVector3D(pitch, yaw, 0.0f));
}

float camera_boom::update(const physics_space* space) {
  float length = std::max(0.0f, spring_length);
  if (space && length > 0.0f) {
    const QMatrix4x4 world = world_transform();
    const QVector3D from = world.map(QVector3D(0, 0, 0));
    const QVector3D to = world.map(QVector3D(0, 0, length));
    const cast_hit hit =
        space->cast_sphere(from, to, probe_radius, collision_mask, excluded, margin);
    // The fraction scales the wanted length: 4 m with a safe fraction of 0.25 leaves the end node
    // at 1 m.
    if (hit.hit) length *= std::clamp(hit.safe_fraction, 0.0f, 1.0f);
  }
  current_length_ = length;
  if (end) end->set_position(QVector3D(0, 0, length));
  return length;
}
