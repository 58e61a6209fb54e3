#pragma once
// Closest hit of a convex sweep under our one-way filter. Surfaces that the motion leaves or
// grazes (normal not facing against the motion) do not stop it, so a body resting on a floor or
// touching a wall can still move along or away from it. Internal to engine/physics.
#include "engine/physics/query_filter.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

class sweep_callback : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  sweep_callback(const query_filter& filter, const btVector3& from, const btVector3& to);

  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normal_in_world_space) override;

 private:
  const query_filter& filter_;
  btVector3 direction_;
};
