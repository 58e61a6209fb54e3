#pragma once
// A body of a physics_space: a transform, shapes, a layer set and a mask, and a link back to the
// scene node it belongs to. Bodies are made by their owner (a scene node, a test) and enter a
// world with set_space; a body is removed from its world when it is destroyed, and a world that
// is destroyed first lets go of its bodies, so either may go first.
//
// Static bodies (static_body) stand where they are put; code may still move them (a sliding door)
// or change their layers (a roof that blocks sight only in walk mode) at any time. Kinematic
// bodies (kinematic_body) move by their own motion rules.
//
// Drawn transforms: a body keeps the transform it had at the start of the current physics step.
// interpolated_position(alpha) blends from that to the current one, where alpha is how far the
// frame loop's accumulator stands between this step and the next (0..1). Every teleport-like move
// must be followed by reset_interpolation (teleport does it), or the drawn body sweeps across.
#include <QPointer>
#include <QQuaternion>
#include <QVariant>
#include <QVector3D>
#include <QtGlobal>
#include <memory>
#include <vector>

#include "engine/physics/collision_layers.h"
#include "engine/physics/collision_shape.h"

class QMatrix4x4;
class QObject;
class btCollisionObject;
class physics_space;

class physics_body {
 public:
  enum class body_kind { static_body, kinematic_body };

  virtual ~physics_body();
  physics_body(const physics_body&) = delete;
  physics_body& operator=(const physics_body&) = delete;

  body_kind kind() const { return kind_; }

  // The world the body is in (nullptr when in none). Entering a world resets the interpolation.
  physics_space* space() const { return space_; }
  void set_space(physics_space* space);

  // Transform of the body's origin in the world.
  QVector3D position() const { return position_; }
  QQuaternion rotation() const { return rotation_; }
  QMatrix4x4 transform() const;
  void set_position(const QVector3D& position);
  void set_rotation(const QQuaternion& rotation);
  void set_transform(const QVector3D& position, const QQuaternion& rotation);
  // Yaw about +y in radians (the game turns bodies about the vertical only).
  void set_yaw(float yaw_rad);
  // A jump to a new place: sets the transform and resets the interpolation.
  void teleport(const QVector3D& position);
  void teleport(const QVector3D& position, const QQuaternion& rotation);

  // Interpolation of the drawn transform (on by default). When off, the interpolated transform is
  // the current one.
  bool interpolation_enabled() const { return interpolate_; }
  void set_interpolation_enabled(bool on);
  // Keeps the current transform as the step's start; physics_space::begin_step calls it for every
  // body of the world.
  void store_previous_transform();
  // Forgets the step's start, so the body is drawn where it is now.
  void reset_interpolation();
  QVector3D previous_position() const { return previous_position_; }
  QVector3D interpolated_position(float alpha) const;
  QQuaternion interpolated_rotation(float alpha) const;
  QMatrix4x4 interpolated_transform(float alpha) const;

  // Layers and mask as bits (collision_layers.h). Changes take effect at once.
  quint32 collision_layer() const { return layer_; }
  quint32 collision_mask() const { return mask_; }
  void set_collision_layer(quint32 bits) { layer_ = bits; }
  void set_collision_mask(quint32 bits) { mask_ = bits; }
  // The same by layer number 1..32 (other numbers are ignored).
  bool collision_layer_value(int layer_number) const;
  bool collision_mask_value(int layer_number) const;
  void set_collision_layer_value(int layer_number, bool on);
  void set_collision_mask_value(int layer_number, bool on);

  // Shapes, each placed in the body's frame. add_shape returns the shape's index, or -1 for a
  // nullptr shape. A disabled shape is taken out of the world until enabled again.
  int add_shape(std::shared_ptr<collision_shape> shape, const QVector3D& local_position = {},
                const QQuaternion& local_rotation = {});
  int shape_count() const { return int(shapes_.size()); }
  std::shared_ptr<collision_shape> shape(int index) const;
  bool is_shape_disabled(int index) const;
  void set_shape_disabled(int index, bool disabled);
  void set_shape_transform(int index, const QVector3D& local_position,
                           const QQuaternion& local_rotation = {});
  void clear_shapes();

  // Links to the scene: the node the body belongs to (held weakly) and any value the owner wants.
  QObject* owner() const { return owner_.data(); }
  void set_owner(QObject* owner) { owner_ = owner; }
  QVariant user_data() const { return user_data_; }
  void set_user_data(const QVariant& value) { user_data_ = value; }

  // The physics_body behind a Bullet object of this module (nullptr for foreign objects).
  static physics_body* from_bullet(const btCollisionObject* object);
  static int shape_index_of(const btCollisionObject* object);

 protected:
  explicit physics_body(body_kind kind);

  struct shape_slot {
    std::shared_ptr<collision_shape> shape;
    QVector3D local_position;
    QQuaternion local_rotation;
    bool disabled = false;
    std::unique_ptr<btCollisionObject> object;
    bool in_world = false;
  };
  const std::vector<shape_slot>& shape_slots() const { return shapes_; }

 private:
  friend class physics_space;
  void sync_objects();
  void update_membership(shape_slot& slot);
  void detach_all();

  body_kind kind_;
  physics_space* space_ = nullptr;
  QVector3D position_;
  QQuaternion rotation_;
  QVector3D previous_position_;
  QQuaternion previous_rotation_;
  bool interpolate_ = true;
  quint32 layer_ = collision_layer::bit(1);
  quint32 mask_ = collision_layer::bit(1);
  std::vector<shape_slot> shapes_;
  QPointer<QObject> owner_;
  QVariant user_data_;
};
