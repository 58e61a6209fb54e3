#pragma once
// node3d: the base of every 3D scene node. Pure data: no GL object lives here, so whole worlds
// can be built and queried without a display.
//
// Ownership: a node owns its children (deleting a node deletes its subtree). Nodes are QObjects so
// callers can hold QPointer weak references and use deleteLater(); the QObject parent always
// mirrors the 3D parent.
//
// Transform: local = translate(position) * rotate(rotation) * scale(scale). World transforms
// compose parent * local. Right-handed, +y up, metres; a node "looks" along its local -z.
#include <QMatrix4x4>
#include <QObject>
#include <QQuaternion>
#include <QString>
#include <QVariantMap>
#include <QVector3D>
#include <vector>

#include "engine/render/aabb.h"

class node3d : public QObject {
  Q_OBJECT
public:
  explicit node3d(const QString& name = QString(), node3d* parent = nullptr);
  ~node3d() override;

  QString name() const { return name_; }
  void set_name(const QString& value) { name_ = value; }

  // Local transform parts.
  QVector3D position() const { return position_; }
  QQuaternion rotation() const { return rotation_; }
  QVector3D scale() const { return scale_; }
  void set_position(const QVector3D& value) { position_ = value; }
  void set_rotation(const QQuaternion& value) { rotation_ = value.normalized(); }
  void set_scale(const QVector3D& value) { scale_ = value; }
  // Rotation from Euler angles in radians, applied y (yaw), then x (pitch), then z (roll).
  void set_rotation_euler(const QVector3D& radians);

  QMatrix4x4 local_transform() const;
  // Sets position, rotation and scale from a matrix (shear is dropped; a negative determinant
  // is kept as a negative x scale).
  void set_local_transform(const QMatrix4x4& m);
  QMatrix4x4 world_transform() const;
  void set_world_transform(const QMatrix4x4& m);
  QVector3D world_position() const;
  void set_world_position(const QVector3D& p);
  // Turns the node so its -z axis points at `target` (world), with `up` as the up hint.
  // Does nothing when the target coincides with the node's position.
  void look_at(const QVector3D& target, const QVector3D& up = QVector3D(0, 1, 0));

  // Visibility: a node is drawn only when it and all its ancestors are visible.
  bool is_visible() const { return visible_; }
  void set_visible(bool value) { visible_ = value; }
  bool is_visible_in_tree() const;

  // Tree.
  node3d* parent_node() const { return parent_; }
  const std::vector<node3d*>& children() const { return children_; }
  // Adds `child` as the last child (taking ownership). A child of another node is detached from it
  // first, keeping its local transform. Refuses null, self and own ancestors (returns false).
  bool add_child(node3d* child);
  // Detaches `child` and hands ownership back to the caller. Returns false when not a child.
  bool remove_child(node3d* child);
  // Moves this node under `new_parent` (null: detached, caller owns it). With keep_world the world
  // transform stays the same; else the local transform does. Refuses cycles.
  bool reparent(node3d* new_parent, bool keep_world = true);
  // First descendant (depth first, self excluded) with this name, or null.
  node3d* find_child(const QString& name, bool recursive = true) const;
  // Path of names from this node, separated by "/"; null when a step is missing.
  node3d* find_path(const QString& path) const;
  bool is_ancestor_of(const node3d* other) const;

  // A hint for the renderer: this subtree moves or animates most frames (a walking character).
  // Its shadows are drawn every frame over a kept map of the still casters, so it never forces
  // the whole shadow map to be drawn again. Inherited by every descendant.
  bool moving_shadow_caster = false;

  // A hint for the renderer: a box in this node's space that what the node and its
  // descendants draw fills completely and opaquely (a wall, a floor slab). What lies wholly
  // behind it may be left out. Empty (the default): none.
  aabb occluder_box;

  // Free-form metadata.
  const QVariantMap& metadata() const { return metadata_; }
  void set_meta(const QString& key, const QVariant& value) { metadata_.insert(key, value); }
  QVariant get_meta(const QString& key, const QVariant& fallback = QVariant()) const {
    return metadata_.value(key, fallback);
  }
  bool has_meta(const QString& key) const { return metadata_.contains(key); }
  void remove_meta(const QString& key) { metadata_.remove(key); }

private:
  void detach_from_parent();

  QString name_;
  QVector3D position_;
  QQuaternion rotation_;
  QVector3D scale_{1, 1, 1};
  bool visible_ = true;
  node3d* parent_ = nullptr;
  std::vector<node3d*> children_;
  QVariantMap metadata_;
};
