/*
 * Holds one pose for a body and mirrors it onto a Bullet collision object per shape, adding those
 * objects to a world or taking them out. Changes of pose go through sync_objects, while
 * update_membership compares what is wanted with in_world so that adds and removals stay paired. A
 * second, previous pose serves only drawing: ordinary moves leave it alone so drawing can blend
 * toward the new pose, while teleports and entering a world overwrite it.
 */
#include "engine/physics/physics_body.h"

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_space.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <QMatrix4x4>
#include <cmath>

using bullet_convert::to_bt;

physics_body::physics_body(body_kind kind) : kind_(kind) {}

// The world refers to the collision objects that the slots own, so they must leave it before the
// members are destroyed.
physics_body::~physics_body() {
  set_space(nullptr);
}

void physics_body::set_space(physics_space* space) {
  if (space == space_) return;
  if (space_) {
    // Must run while space_ still names the old world, as detach_all finds the Bullet world
    // through it.
    detach_all();
    space_->forget_body(this);
  }
  space_ = space;
  if (space_) {
    space_->remember_body(this);
    for (shape_slot& slot : shapes_) update_membership(slot);
    sync_objects();
    reset_interpolation();
  }
}

QMatrix4x4 physics_body::transform() const {
  QMatrix4x4 m;
  m.translate(position_);
  m.rotate(rotation_);
  return m;
}

void physics_body::set_position(const QVector3D& position) {
  position_ = position;
  sync_objects();
}

void physics_body::set_rotation(const QQuaternion& rotation) {
  rotation_ = rotation.normalized();
  sync_objects();
}

void physics_body::set_transform(const QVector3D& position, const QQuaternion& rotation) {
  position_ = position;
  rotation_ = rotation.normalized();
  sync_objects();
}

void physics_body::set_yaw(float yaw_rad) {
  // Replaces the whole rotation, so earlier pitch or roll is lost. Qt takes degrees, so π/2
  // becomes 90.
  set_rotation(QQuaternion::fromAxisAndAngle(0, 1, 0, qRadiansToDegrees(yaw_rad)));
}

void physics_body::teleport(const QVector3D& position) {
  set_position(position);
  // Without this, a jump from x = 0 to x = 10 would be drawn at 5 for an alpha of 0.5.
  reset_interpolation();
}

void physics_body::teleport(const QVector3D& position, const QQuaternion& rotation) {
  set_transform(position, rotation);
  reset_interpolation();
}

void physics_body::set_interpolation_enabled(bool on) {
  interpolate_ = on;
  reset_interpolation();
}

void physics_body::store_previous_transform() {
  previous_position_ = position_;
  previous_rotation_ = rotation_;
}

void physics_body::reset_interpolation() {
  store_previous_transform();
}

QVector3D physics_body::interpolated_position(float alpha) const {
  if (!interpolate_ || !std::isfinite(alpha)) return position_;
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  return previous_position_ + (position_ - previous_position_) * alpha;
}

QQuaternion physics_body::interpolated_rotation(float alpha) const {
  if (!interpolate_ || !std::isfinite(alpha)) return rotation_;
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  return QQuaternion::slerp(previous_rotation_, rotation_, alpha);
}

QMatrix4x4 physics_body::interpolated_transform(float alpha) const {
  QMatrix4x4 m;
  m.translate(interpolated_position(alpha));
  m.rotate(interpolated_rotation(alpha));
  return m;
}

bool physics_body::collision_layer_value(int layer_number) const {
  const quint32 b = collision_layer::bit(layer_number);
  return b != 0 && (layer_ & b) != 0;
}

bool physics_body::collision_mask_value(int layer_number) const {
  const quint32 b = collision_layer::bit(layer_number);
  return b != 0 && (mask_ & b) != 0;
}

void physics_body::set_collision_layer_value(int layer_number, bool on) {
  const quint32 b = collision_layer::bit(layer_number);
  // When b is 0 the set stays as it was, whichever branch is taken: OR with 0 and AND with ~0 both
  // change nothing.
  layer_ = on ? (layer_ | b) : (layer_ & ~b);
}

void physics_body::set_collision_mask_value(int layer_number, bool on) {
  const quint32 b = collision_layer::bit(layer_number);
  mask_ = on ? (mask_ | b) : (mask_ & ~b);
}

int physics_body::add_shape(std::shared_ptr<collision_shape> shape, const QVector3D& local_position,
                            const QQuaternion& local_rotation) {
  if (!shape) return -1;
  shape_slot slot;
  slot.shape = std::move(shape);
  slot.local_position = local_position;
  slot.local_rotation = local_rotation.normalized();
  slot.object = std::make_unique<btCollisionObject>();
  slot.object->setCollisionShape(slot.shape->bullet_shape());
  slot.object->setUserPointer(this);
  // The index is the slot's place once appended, so a third shape gets 2. With the user pointer it
  // leads from a Bullet hit back to body and slot; the body must therefore stay at one address.
  slot.object->setUserIndex(int(shapes_.size()));
  slot.object->setCollisionFlags(kind_ == body_kind::static_body
                                     ? btCollisionObject::CF_STATIC_OBJECT
                                     : btCollisionObject::CF_KINEMATIC_OBJECT);
  shapes_.push_back(std::move(slot));
  shape_slot& added = shapes_.back();
  // The pose is set before the object joins the world, which computes its bounds from it on entry.
  added.object->setWorldTransform(to_bt(position_, rotation_) *
                                  to_bt(added.local_position, added.local_rotation));
  update_membership(added);
  return int(shapes_.size()) - 1;
}

std::shared_ptr<collision_shape> physics_body::shape(int index) const {
  if (index < 0 || index >= shape_count()) return nullptr;
  return shapes_[size_t(index)].shape;
}

bool physics_body::is_shape_disabled(int index) const {
  if (index < 0 || index >= shape_count()) return true;
  return shapes_[size_t(index)].disabled;
}

void physics_body::set_shape_disabled(int index, bool disabled) {
  if (index < 0 || index >= shape_count()) return;
  shape_slot& slot = shapes_[size_t(index)];
  slot.disabled = disabled;
  update_membership(slot);
}

void physics_body::set_shape_transform(int index, const QVector3D& local_position,
                                       const QQuaternion& local_rotation) {
  if (index < 0 || index >= shape_count()) return;
  shape_slot& slot = shapes_[size_t(index)];
  slot.local_position = local_position;
  slot.local_rotation = local_rotation.normalized();
  sync_objects();
}

void physics_body::clear_shapes() {
  detach_all();
  shapes_.clear();
}

physics_body* physics_body::from_bullet(const btCollisionObject* object) {
  // The cast is unchecked and holds only for objects whose user pointer add_shape set.
  return object ? static_cast<physics_body*>(object->getUserPointer()) : nullptr;
}

int physics_body::shape_index_of(const btCollisionObject* object) {
  return object ? object->getUserIndex() : -1;
}

void physics_body::sync_objects() {
  const btTransform body = to_bt(position_, rotation_);
  btCollisionWorld* world = space_ ? space_->bullet_world() : nullptr;
  for (shape_slot& slot : shapes_) {
    // The local offset applies first, then the body's pose: body height 1 and local height 0.9
    // without rotation give 1.9.
    slot.object->setWorldTransform(body * to_bt(slot.local_position, slot.local_rotation));
    // Bullet keeps a bounding box per object in the world, and a stale one would make queries miss
    // the moved shape. Objects outside the world have none to refresh.
    if (world && slot.in_world) world->updateSingleAabb(slot.object.get());
  }
}

void physics_body::update_membership(shape_slot& slot) {
  btCollisionWorld* world = space_ ? space_->bullet_world() : nullptr;
  const bool wanted = world && !slot.disabled;
  // Repeated calls stop here, so an object already in the world is not added twice.
  if (wanted == slot.in_world) return;
  if (wanted) {
    // Filtering is our own (one way, in the query callbacks); a zero broadphase mask keeps
    // Bullet from pairing bodies it will never be asked to collide.
    const int group = kind_ == body_kind::static_body ? btBroadphaseProxy::StaticFilter
                                                      : btBroadphaseProxy::KinematicFilter;
    world->addCollisionObject(slot.object.get(), group, 0);
  } else if (space_) {
    space_->bullet_world()->removeCollisionObject(slot.object.get());
  }
  slot.in_world = wanted;
}

void physics_body::detach_all() {
  if (!space_) return;
  for (shape_slot& slot : shapes_) {
    if (slot.in_world) space_->bullet_world()->removeCollisionObject(slot.object.get());
    // Must be cleared, or update_membership for the next world would take the object as already
    // present and skip adding it. The disabled flag is untouched, so disabled shapes stay out
    // there too.
    slot.in_world = false;
  }
}
