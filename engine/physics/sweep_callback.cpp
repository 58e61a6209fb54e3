/*
 * Narrows Bullet's closest-hit sweep twice: query_filter rejects whole objects first, then
 * addSingleResult drops single hits whose normal does not oppose the motion.
 */
#include "engine/physics/sweep_callback.h"

namespace {
// A hit counts when its normal opposes the motion by more than this cosine.
constexpr btScalar FACING_EPSILON = btScalar(1e-4);
} // namespace

sweep_callback::sweep_callback(const query_filter& filter, const btVector3& from,
                               const btVector3& to)
    : ClosestConvexResultCallback(from, to), filter_(filter) {
  const btVector3 d = to - from;
  direction_ = d.length2() > 0 ? d.normalized() : btVector3(0, 0, 0);
}

bool sweep_callback::needsCollision(btBroadphaseProxy* proxy) const {
  return filter_.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

btScalar sweep_callback::addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                         bool normal_in_world_space) {
  btVector3 n = normal_in_world_space
                    ? result.m_hitNormalLocal
                    : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                          result.m_hitNormalLocal;
  // Returning the current closest fraction leaves the best hit so far untouched and the search
  // going. Sliding along a floor gives a dot of 0, which is skipped; a zero motion has a zero
  // direction, so it skips every hit.
  if (n.dot(direction_) > -FACING_EPSILON) return m_closestHitFraction;
  return ClosestConvexResultCallback::addSingleResult(result, normal_in_world_space);
}
