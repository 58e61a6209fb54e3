#pragma once
// The first hit of a convex shape moved along a straight line (no turning), under our one-way
// filter. Internal to engine/physics.
//
// Bullet's own sweep test casts with conservative advancement, which also handles rotation and
// costs several GJK runs per candidate triangle. Our movers only translate, so each candidate
// (an object, or a triangle of a mesh under the swept box) is cast with one GJK ray cast instead.
// Surfaces the motion leaves or grazes (normal not facing against the motion) do not stop it,
// so a body resting on a floor or touching a wall can still move along or away from it.
#include "engine/physics/cast_hit.h"

#include <LinearMath/btTransform.h>

class btCollisionObject;
class btCollisionWorld;
class btConvexShape;
class query_filter;

class convex_sweep {
 public:
  convex_sweep(const btConvexShape* shape, const btTransform& from, const btVector3& motion,
               const query_filter& filter);

  // Runs the sweep over the world's candidates; the result has no hit when nothing is met.
  cast_hit run(const btCollisionWorld& world);

  // For the module's triangle callback: one candidate triangle of a mesh object, in the mesh's
  // frame.
  void visit_triangle(const btVector3* corners, const btCollisionObject* object);

 private:
  void cast_object(const btCollisionObject* object);
  void offer(const btVector3& normal, const btVector3& point, btScalar fraction,
             const btCollisionObject* object);

  const btConvexShape* shape_;
  btTransform from_;
  btTransform to_;
  btVector3 motion_;
  btVector3 direction_;
  const query_filter& filter_;
  // In the frame of the mesh being cast against.
  btTransform local_from_;
  btTransform local_to_;
  btScalar triangle_margin_ = 0;

  bool hit_ = false;
  btScalar fraction_ = 1;
  btVector3 normal_;
  btVector3 point_;
  const btCollisionObject* object_ = nullptr;
};
