#pragma once
// The contacts of a convex shape at one place with the world, under our one-way filter: for every
// object (or mesh triangle) within `threshold` metres, the gap (negative while overlapping), the
// point on the other surface and its normal toward the shape. Internal to engine/physics.
//
// Like convex_sweep, mesh triangles first get a plane test, so the floor a body stands on costs
// one support point per triangle instead of a GJK run with its contact manifold.
#include "engine/physics/motion_contact.h"

#include <LinearMath/btTransform.h>

#include <QList>

class btCollisionObject;
class btCollisionWorld;
class btConvexShape;
class query_filter;

class convex_contacts {
 public:
  convex_contacts(const btConvexShape* shape, const btTransform& at, const query_filter& filter,
                  float threshold);

  QList<motion_contact> run(const btCollisionWorld& world);

  // For the module's triangle callback: one candidate triangle, in the mesh's frame.
  void visit_triangle(const btVector3* corners, const btCollisionObject* object);

 private:
  void test_object(const btCollisionObject* object);
  void test_pair(const btConvexShape* other, const btTransform& shape_at,
                 const btTransform& other_at, const btCollisionObject* object,
                 const btTransform& to_world);

  const btConvexShape* shape_;
  btTransform at_;
  const query_filter& filter_;
  btScalar threshold_;
  btTransform local_at_;  // the shape in the frame of the mesh being tested
  btScalar triangle_margin_ = 0;
  QList<motion_contact> found_;
};
