/*
 * Keeps a list of bone nodes with their bind and rest matrices, and turns the nodes' current world
 * transforms into skinning matrices. Poses live in the nodes themselves, so the pose setters and
 * reset_pose() write straight to the scene tree and skin_matrices() reads back whatever is there.
 */
#include "engine/render/skeleton3d.h"

int skeleton3d::add_bone(node3d* bone, const QMatrix4x4& inverse_bind) {
  if (!bone) return -1;
  // The bone's transform at this moment becomes its rest pose, so add it before posing it.
  bones_.push_back({bone, inverse_bind, bone->local_transform()});
  return int(bones_.size()) - 1;
}

node3d* skeleton3d::bone(int index) const {
  // Null also for a bone whose node was deleted: its entry stays, so the indices of later bones
  // don't shift.
  return index >= 0 && index < bone_count() ? bones_[size_t(index)].node.data() : nullptr;
}

int skeleton3d::find_bone(const QString& name) const {
  for (int i = 0; i < bone_count(); ++i)
    if (bones_[size_t(i)].node && bones_[size_t(i)].node->name() == name) return i;
  return -1;
}

QMatrix4x4 skeleton3d::inverse_bind(int index) const {
  return index >= 0 && index < bone_count() ? bones_[size_t(index)].inverse_bind : QMatrix4x4();
}

void skeleton3d::set_bone_pose_position(int index, const QVector3D& p) {
  if (node3d* b = bone(index)) b->set_position(p);
}
void skeleton3d::set_bone_pose_rotation(int index, const QQuaternion& q) {
  if (node3d* b = bone(index)) b->set_rotation(q);
}
void skeleton3d::set_bone_pose_scale(int index, const QVector3D& s) {
  if (node3d* b = bone(index)) b->set_scale(s);
}
QMatrix4x4 skeleton3d::bone_pose(int index) const {
  node3d* b = bone(index);
  return b ? b->local_transform() : QMatrix4x4();
}

void skeleton3d::reset_pose() {
  for (auto& e : bones_)
    if (e.node) e.node->set_local_transform(e.rest);
}

std::vector<QMatrix4x4> skeleton3d::skin_matrices(const QMatrix4x4& mesh_world) const {
  std::vector<QMatrix4x4> out;
  out.reserve(bones_.size());
  const QMatrix4x4 inv_mesh = mesh_world.inverted();
  for (const auto& e : bones_)
    out.push_back(e.node ? inv_mesh * e.node->world_transform() * e.inverse_bind : QMatrix4x4());
  return out;
}
