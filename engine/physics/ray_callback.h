/*
 * Lets query_filter pick the objects Bullet's closest-hit ray test considers, in place of Bullet's
 * own group and mask check.
 */
#pragma once
// Closest ray hit under our one-way filter. Internal to engine/physics.
#include "engine/physics/query_filter.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

class ray_callback : public btCollisionWorld::ClosestRayResultCallback {
 public:
  ray_callback(const query_filter& filter, const btVector3& from, const btVector3& to)
      : ClosestRayResultCallback(from, to), filter_(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter_.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

 private:
  // Held by reference, so the filter must outlive the callback.
  const query_filter& filter_;
};
