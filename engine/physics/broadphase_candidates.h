#pragma once
// Broadphase visitor for our own queries: gathers the objects whose boxes overlap the query's box
// and that pass the one-way filter. Internal to engine/physics.
#include "engine/physics/query_filter.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

#include <vector>

class btCollisionObject;

class broadphase_candidates : public btBroadphaseAabbCallback {
 public:
  explicit broadphase_candidates(const query_filter& filter) : filter_(filter) {}

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (filter_.accepts(object)) found.push_back(object);
    return true;
  }

  std::vector<const btCollisionObject*> found;

 private:
  const query_filter& filter_;
};
