#pragma once
// Collects the contacts of one query object (a mover's shape at some transform) with the world,
// under our one-way filter, each with its normal turned to point toward the query object.
// Internal to engine/physics.
#include "engine/physics/motion_contact.h"
#include "engine/physics/query_filter.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <QList>

class contact_callback : public btCollisionWorld::ContactResultCallback {
 public:
  contact_callback(const query_filter& filter, const btCollisionObject* query_object,
                   float distance_threshold);

  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* object0,
                           int part0, int index0, const btCollisionObjectWrapper* object1,
                           int part1, int index1) override;

  QList<motion_contact> contacts;

 private:
  const query_filter& filter_;
  const btCollisionObject* query_object_;
};
