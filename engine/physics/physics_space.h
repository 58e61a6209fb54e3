#pragma once
// One collision world (Bullet's btCollisionWorld, no rigid-body dynamics): the bodies of one 3D
// world and the queries made against them. Metres, y up.
//
// Queries take a mask and meet a body when the mask shares a bit with the body's layer set (one
// way; see collision_layers.h). Excluded bodies are never met. Disabled shapes are not in the
// world at all.
//
// The fixed-rate loop calls begin_step() once before each physics step, so that every body keeps
// the transform the step starts from for drawing (physics_body::interpolated_position).
#include <QList>
#include <QQuaternion>
#include <QVector3D>
#include <QtGlobal>
#include <memory>
#include <vector>

#include "engine/physics/cast_hit.h"
#include "engine/physics/collision_layers.h"
#include "engine/physics/motion_contact.h"
#include "engine/physics/ray_hit.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionWorld;
class btConvexShape;
class btTransform;
class btVector3;
class collision_shape;
class physics_body;
class query_filter;

class physics_space {
 public:
  physics_space();
  ~physics_space();
  physics_space(const physics_space&) = delete;
  physics_space& operator=(const physics_space&) = delete;

  // Start of a physics step: every body stores its transform as the drawn start, and the step
  // count advances.
  void begin_step();
  quint64 step_count() const { return step_count_; }

  int body_count() const { return int(bodies_.size()); }

  // The first surface on the segment from `from` to `to`.
  ray_hit intersect_ray(const QVector3D& from, const QVector3D& to,
                        quint32 mask = collision_layer::ALL,
                        const QList<const physics_body*>& excluded = {}) const;

  // A sphere of `radius` moved from `from` to `to`: the first surface it meets. `margin` is kept
  // between the sphere and that surface in safe_fraction (a camera boom's margin).
  cast_hit cast_sphere(const QVector3D& from, const QVector3D& to, float radius,
                       quint32 mask = collision_layer::ALL,
                       const QList<const physics_body*>& excluded = {}, float margin = 0.0f) const;

  // Any convex shape, at `rotation`, moved by `motion` from `from`. A triangle mesh shape cannot
  // be cast and gives no hit.
  cast_hit cast_shape(const collision_shape& shape, const QVector3D& from,
                      const QQuaternion& rotation, const QVector3D& motion,
                      quint32 mask = collision_layer::ALL,
                      const QList<const physics_body*>& excluded = {}, float margin = 0.0f) const;

  // For the module itself: Bullet's world, a straight convex sweep, and the contacts of a convex
  // shape placed at `at` within `threshold` metres.
  btCollisionWorld* bullet_world() const { return world_.get(); }
  cast_hit sweep(const btConvexShape* shape, const btTransform& from, const btVector3& motion,
                 const query_filter& filter, float margin) const;
  QList<motion_contact> contacts(const btConvexShape* shape, const btTransform& at,
                                 const query_filter& filter, float threshold) const;

 private:
  friend class physics_body;
  void remember_body(physics_body* body);
  void forget_body(physics_body* body);

  std::unique_ptr<btCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btCollisionWorld> world_;
  std::vector<physics_body*> bodies_;
  quint64 step_count_ = 0;
};
