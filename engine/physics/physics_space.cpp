/*
 * Owns a Bullet collision world and answers ray, sweep and contact queries against the bodies that
 * have entered it. The ray query and the two casts check their input, wrap mask and exclusions in
 * a query_filter and convert Qt values to Bullet's; cast_sphere and cast_shape then share sweep,
 * which works the margin into the hit. Bodies are held by raw pointer and not owned. begin_step
 * must run before they move, so that the stored transforms are those the step starts from.
 */
#include "engine/physics/physics_space.h"

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collision_shape.h"
#include "engine/physics/convex_contacts.h"
#include "engine/physics/convex_sweep.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/query_filter.h"
#include "engine/physics/ray_callback.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

using bullet_convert::from_bt;
using bullet_convert::to_bt;

namespace {
// One NaN or infinite component fails the whole vector, and the queries then report no hit instead
// of passing such numbers to Bullet.
bool finite(const QVector3D& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
}  // namespace

// Members are built in declaration order and destroyed in reverse, so world_ goes before the
// dispatcher, broadphase and configuration whose raw pointers it holds. Keep that order in the
// header.
physics_space::physics_space()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      world_(std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(),
                                                configuration_.get())) {}

// The loop ends only if each set_space(nullptr) takes its body out of bodies_, which is what
// forget_body does; it runs while world_ still exists.
physics_space::~physics_space() {
  // Bodies may outlive their world: let go of them first.
  while (!bodies_.empty()) bodies_.back()->set_space(nullptr);
}

void physics_space::begin_step() {
  ++step_count_;
  for (physics_body* body : bodies_) body->store_previous_transform();
}

// Duplicates are not checked: a body registered twice would be counted and stepped twice.
void physics_space::remember_body(physics_body* body) {
  bodies_.push_back(body);
}

void physics_space::forget_body(physics_body* body) {
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), body), bodies_.end());
}

ray_hit physics_space::intersect_ray(const QVector3D& from, const QVector3D& to, quint32 mask,
                                     const QList<const physics_body*>& excluded) const {
  ray_hit result;
  if (!finite(from) || !finite(to) || (to - from).lengthSquared() <= 0) return result;
  const query_filter filter(mask, nullptr, excluded);
  ray_callback callback(filter, to_bt(from), to_bt(to));
  world_->rayTest(to_bt(from), to_bt(to), callback);
  if (!callback.hasHit()) return result;
  result.hit = true;
  result.collider = physics_body::from_bullet(callback.m_collisionObject);
  result.shape = physics_body::shape_index_of(callback.m_collisionObject);
  result.point = from_bt(callback.m_hitPointWorld);
  QVector3D n = from_bt(callback.m_hitNormalWorld).normalized();
  // Both faces of a mesh triangle are solid: report the face the ray came from.
  if (QVector3D::dotProduct(n, to - from) > 0) n = -n;
  result.normal = n;
  result.fraction = float(callback.m_closestHitFraction);
  return result;
}

cast_hit physics_space::sweep(const btConvexShape* shape, const btTransform& from,
                              const btVector3& motion, const query_filter& filter,
                              float margin) const {
  const btScalar length = motion.length();
  // The length is a divisor further down, so a motion of almost nothing returns the default result
  // here.
  if (!shape || length <= btScalar(1e-7)) return {};
  convex_sweep cast(shape, from, motion, filter);
  cast_hit result = cast.run(*world_);
  if (!result.hit) return result;
  // Back off along the motion so that `margin` stays between the shape and the surface; a
  // grazing hit backs off at most its whole travel.
  const float facing = -QVector3D::dotProduct(result.normal, from_bt(motion / length));
  // The margin is measured along the surface normal, so a slanted approach backs off further. With
  // margin 0.1, length 2 and a hit at fraction 0.5, a head-on hit (facing 1) backs off 0.1 m to a
  // safe_fraction of 0.45; at facing 0.5 it is 0.2 m and 0.4. The floor of 0.05 limits it to 20
  // margins.
  const float back = margin / std::max(facing, 0.05f);
  result.safe_fraction = std::max(0.0f, result.fraction - back / float(length));
  return result;
}

QList<motion_contact> physics_space::contacts(const btConvexShape* shape, const btTransform& at,
                                              const query_filter& filter, float threshold) const {
  convex_contacts query(shape, at, filter, threshold);
  return query.run(*world_);
}

cast_hit physics_space::cast_sphere(const QVector3D& from, const QVector3D& to, float radius,
                                    quint32 mask, const QList<const physics_body*>& excluded,
                                    float margin) const {
  if (!finite(from) || !finite(to) || !std::isfinite(radius) || radius <= 0) return {};
  const btSphereShape sphere(radius);
  const query_filter filter(mask, nullptr, excluded);
  return sweep(&sphere, btTransform(btQuaternion::getIdentity(), to_bt(from)), to_bt(to - from),
               filter, std::max(0.0f, margin));
}

cast_hit physics_space::cast_shape(const collision_shape& shape, const QVector3D& from,
                                   const QQuaternion& rotation, const QVector3D& motion,
                                   quint32 mask, const QList<const physics_body*>& excluded,
                                   float margin) const {
  if (!shape.is_convex() || !finite(from) || !finite(motion)) return {};
  const query_filter filter(mask, nullptr, excluded);
  return sweep(shape.bullet_convex_shape(), to_bt(from, rotation), to_bt(motion), filter,
               std::max(0.0f, margin));
}
