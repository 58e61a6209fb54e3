/*
 * Receives contact points from Bullet's contact test and stores them from the query object's point
 * of view. Bullet first asks needsCollision about an object, then reports points through
 * addSingleResult, where the query object may be on either side.
 */
#include "engine/physics/contact_callback.h"

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_body.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

using bullet_convert::from_bt;

contact_callback::contact_callback(const query_filter& filter,
                                   const btCollisionObject* query_object,
                                   float distance_threshold)
    : filter_(filter), query_object_(query_object) {
  m_closestDistanceThreshold = distance_threshold;
}

bool contact_callback::needsCollision(btBroadphaseProxy* proxy) const {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  // Replaces the base class's two-way group and mask test. The query object is left out so that it
  // cannot touch itself.
  return object != query_object_ && filter_.accepts(object);
}

btScalar contact_callback::addSingleResult(btManifoldPoint& point,
                                           const btCollisionObjectWrapper* object0, int, int,
                                           const btCollisionObjectWrapper* object1, int, int) {
  if (point.getDistance() > m_closestDistanceThreshold) return 0;
  // Bullet's normal lies on object B and points toward object A.
  const bool query_is_a = object0->getCollisionObject() == query_object_;
  const btCollisionObject* other =
      query_is_a ? object1->getCollisionObject() : object0->getCollisionObject();
  motion_contact c;
  c.collider = physics_body::from_bullet(other);
  c.shape = physics_body::shape_index_of(other);
  c.normal = from_bt(query_is_a ? point.m_normalWorldOnB : -point.m_normalWorldOnB).normalized();
  // The point is taken from the other object's surface, whichever side that is.
  c.point = from_bt(query_is_a ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
  c.distance = float(point.getDistance());
  // normalized() turns a degenerate normal into zero; such a contact has no usable direction and
  // is dropped.
  if (c.normal.lengthSquared() > 0) contacts.append(c);
  return 0;
}
