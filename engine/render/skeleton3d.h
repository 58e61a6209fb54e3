#pragma once
// skeleton3d: the bones of a skinned mesh. Each bone is a node of the scene tree (so things can
// hang on a bone, and a bone's pose is simply its local transform) with its inverse bind matrix.
// The rest pose is remembered when a bone is added; reset_pose() returns to it.
//
// A mesh_instance whose `skeleton` points here is drawn with GPU skinning: each vertex is moved by
// up to four bones, matrix of bone i = inverse(mesh world) * bone world * inverse_bind(i).
// At most MAX_BONES bones are used by the renderer.
#include <QMatrix4x4>
#include <QPointer>
#include <vector>

#include "engine/render/node3d.h"

class skeleton3d : public node3d {
  Q_OBJECT
public:
  static constexpr int MAX_BONES = 128;
  using node3d::node3d;

  // Adds a bone; returns its index (-1 for null).
  int add_bone(node3d* bone, const QMatrix4x4& inverse_bind);
  int bone_count() const { return int(bones_.size()); }
  node3d* bone(int index) const;
  int find_bone(const QString& name) const;
  QMatrix4x4 inverse_bind(int index) const;

  // Pose of a bone relative to its parent node (out-of-range indices are ignored).
  void set_bone_pose_position(int index, const QVector3D& p);
  void set_bone_pose_rotation(int index, const QQuaternion& q);
  void set_bone_pose_scale(int index, const QVector3D& s);
  QMatrix4x4 bone_pose(int index) const;
  void reset_pose();

  // The skinning matrices for a mesh drawn at `mesh_world` (one per bone; a deleted bone gives
  // its bind pose back, identity).
  std::vector<QMatrix4x4> skin_matrices(const QMatrix4x4& mesh_world) const;

private:
  struct bone_entry {
    QPointer<node3d> node;
    QMatrix4x4 inverse_bind;
    QMatrix4x4 rest;
  };
  std::vector<bone_entry> bones_;
};
