/*
 * Implements the scene tree and its transforms. Tree changes go through add_child() and
 * detach_from_parent(), which keep parent_, children_ and the QObject parent in step. Only local
 * position, rotation and scale are stored; world values are worked out by walking up the parents
 * at each call, and world setters convert back to local parts through set_local_transform().
 */
#include "engine/render/node3d.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

node3d::node3d(const QString& name, node3d* parent) : name_(name) {
  if (parent) parent->add_child(this);
}

node3d::~node3d() {
  // Children are deleted first, each removing itself from children_.
  while (!children_.empty()) delete children_.back();
  detach_from_parent();
}

void node3d::detach_from_parent() {
  if (!parent_) return;
  auto& list = parent_->children_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  parent_ = nullptr;
  setParent(nullptr);
}

void node3d::set_rotation_euler(const QVector3D& r) {
  const QQuaternion yaw = QQuaternion::fromAxisAndAngle(0, 1, 0, qRadiansToDegrees(r.y()));
  const QQuaternion pitch = QQuaternion::fromAxisAndAngle(1, 0, 0, qRadiansToDegrees(r.x()));
  const QQuaternion roll = QQuaternion::fromAxisAndAngle(0, 0, 1, qRadiansToDegrees(r.z()));
  // The rightmost factor acts on a vector first: roll, then pitch, then yaw.
  set_rotation(yaw * pitch * roll);
}

QMatrix4x4 node3d::local_transform() const {
  QMatrix4x4 m;
  m.translate(position_);
  m.rotate(rotation_);
  m.scale(scale_);
  return m;
}

void node3d::set_local_transform(const QMatrix4x4& m) {
  position_ = m.column(3).toVector3D();
  QVector3D cx = m.column(0).toVector3D(), cy = m.column(1).toVector3D(),
            cz = m.column(2).toVector3D();
  float sx = cx.length(), sy = cy.length(), sz = cz.length();
  // Mirroring is moved to x so that the remaining axes form a true rotation. A matrix that flips
  // only y gives scale (-1, 1, 1) and a half turn about z.
  if (QVector3D::dotProduct(QVector3D::crossProduct(cx, cy), cz) < 0) sx = -sx;
  scale_ = QVector3D(sx, sy, sz);
  // A collapsed axis has no direction to recover and would divide by zero below; position and
  // scale are kept.
  if (sx == 0 || sy == 0 || sz == 0) {
    rotation_ = QQuaternion();
    return;
  }
  cx /= sx;
  cy /= sy;
  cz /= sz;
  // Re-orthonormalise so a slightly sheared input still gives a clean rotation.
  cx.normalize();
  cy = (cy - QVector3D::dotProduct(cy, cx) * cx).normalized();
  cz = QVector3D::crossProduct(cx, cy);
  QMatrix3x3 r;
  for (int i = 0; i < 3; ++i) {
    r(i, 0) = cx[i];
    r(i, 1) = cy[i];
    r(i, 2) = cz[i];
  }
  rotation_ = QQuaternion::fromRotationMatrix(r).normalized();
}

QMatrix4x4 node3d::world_transform() const {
  QMatrix4x4 m = local_transform();
  for (const node3d* p = parent_; p; p = p->parent_) m = p->local_transform() * m;
  return m;
}

void node3d::set_world_transform(const QMatrix4x4& m) {
  if (!parent_) {
    set_local_transform(m);
    return;
  }
  bool ok = false;
  const QMatrix4x4 inv = parent_->world_transform().inverted(&ok);
  // With the parent at x = 10, a world x of 12 becomes local 2. A parent scaled to zero has no
  // inverse, so m is then taken as local.
  set_local_transform(ok ? inv * m : m);
}

QVector3D node3d::world_position() const { return world_transform().column(3).toVector3D(); }

void node3d::set_world_position(const QVector3D& p) {
  QMatrix4x4 m = world_transform();
  m.setColumn(3, QVector4D(p, 1));
  set_world_transform(m);
}

void node3d::look_at(const QVector3D& target, const QVector3D& up) {
  const QVector3D from = world_position();
  QVector3D forward = target - from;
  if (forward.lengthSquared() < 1e-12f) return;
  forward.normalize();
  QVector3D hint = up;
  // A hint almost parallel to the view direction leaves the roll undefined. Looking straight down
  // with +y up switches the hint to +z.
  if (std::fabs(QVector3D::dotProduct(forward, hint.normalized())) > 0.9999f)
    hint = std::fabs(forward.z()) < 0.9f ? QVector3D(0, 0, 1) : QVector3D(1, 0, 0);
  // fromDirection aims the +z axis, hence the negated direction.
  const QQuaternion world_rot = QQuaternion::fromDirection(-forward, hint);
  QQuaternion parent_rot;
  if (parent_) {
    // The probe splits the parent's world matrix to get its rotation without the scale.
    node3d probe;
    probe.set_local_transform(parent_->world_transform());
    parent_rot = probe.rotation();
  }
  set_rotation(parent_rot.inverted() * world_rot);
}

bool node3d::is_visible_in_tree() const {
  for (const node3d* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

bool node3d::is_ancestor_of(const node3d* other) const {
  for (const node3d* n = other ? other->parent_ : nullptr; n; n = n->parent_)
    if (n == this) return true;
  return false;
}

bool node3d::add_child(node3d* child) {
  // Refusing ancestors keeps the tree free of cycles, on which the walks up the parents would
  // never end.
  if (!child || child == this || child->is_ancestor_of(this)) return false;
  if (child->parent_ == this) return true;
  child->detach_from_parent();
  child->parent_ = this;
  child->setParent(this);
  children_.push_back(child);
  return true;
}

bool node3d::remove_child(node3d* child) {
  if (!child || child->parent_ != this) return false;
  child->detach_from_parent();
  return true;
}

bool node3d::reparent(node3d* new_parent, bool keep_world) {
  if (new_parent == this || (new_parent && is_ancestor_of(new_parent))) return false;
  // Taken before the move, since the new parent changes it.
  const QMatrix4x4 world = world_transform();
  if (new_parent) {
    if (!new_parent->add_child(this)) return false;
  } else {
    detach_from_parent();
  }
  if (keep_world) set_world_transform(world);
  return true;
}

// Direct children are all compared before any is searched deeper, so a later child wins over an
// earlier child's descendant.
node3d* node3d::find_child(const QString& name, bool recursive) const {
  for (node3d* c : children_)
    if (c->name_ == name) return c;
  if (recursive)
    for (node3d* c : children_)
      if (node3d* found = c->find_child(name, true)) return found;
  return nullptr;
}

node3d* node3d::find_path(const QString& path) const {
  const node3d* n = this;
  // Empty steps are skipped: "a//b/" equals "a/b", and an empty path returns this node.
  for (const QString& step : path.split('/', Qt::SkipEmptyParts)) {
    n = n->find_child(step, false);
    if (!n) return nullptr;
  }
  return const_cast<node3d*>(n);
}
