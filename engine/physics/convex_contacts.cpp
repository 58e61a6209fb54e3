/*
 * Gathers contacts in narrowing steps: a broadphase box test picks objects, a mesh then hands over
 * its nearby triangles, and GJK measures the pairs that remain. Convex objects are measured in
 * world space, triangles in their mesh's own frame, with the result turned back to the world at
 * the end. test_object sets local_at_ and triangle_margin_ before the mesh walk, and
 * visit_triangle relies on them. Results pile up in found_, which run does not empty, so an object
 * is meant for a single run.
 */
#include "engine/physics/convex_contacts.h"

#include "engine/physics/broadphase_candidates.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/query_filter.h"
#include "engine/physics/triangle_visitor.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

// A negative threshold becomes 0, which still reports touching and overlapping surfaces.
convex_contacts::convex_contacts(const btConvexShape* shape, const btTransform& at,
                                 const query_filter& filter, float threshold)
    : shape_(shape), at_(at), filter_(filter), threshold_(std::max(0.0f, threshold)) {}

QList<motion_contact> convex_contacts::run(const btCollisionWorld& world) {
  if (!shape_) return {};
  btVector3 low, high;
  shape_->getAabb(at_, low, high);
  const btVector3 reach(threshold_, threshold_, threshold_);
  // The box grows by the threshold on each side; otherwise objects near the shape but outside its
  // own box would be missed.
  low -= reach;
  high += reach;
  broadphase_candidates candidates(filter_);
  // The cast is needed because aabbTest is not a const method.
  const_cast<btCollisionWorld&>(world).getBroadphase()->aabbTest(low, high, candidates);
  for (const btCollisionObject* object : candidates.found) test_object(object);
  return found_;
}

void convex_contacts::test_object(const btCollisionObject* object) {
  const btCollisionShape* target = object->getCollisionShape();
  const btTransform& placed = object->getWorldTransform();
  if (target->isConvex()) {
    // Both placements are already in world space, so the result needs no further transform.
    test_pair(static_cast<const btConvexShape*>(target), at_, placed, object,
              btTransform::getIdentity());
    return;
  }
  // A shape that is neither convex nor concave, such as a compound, yields no contacts.
  if (!target->isConcave()) return;
  const auto* mesh = static_cast<const btConcaveShape*>(target);
  // Moving the one shape into the mesh's frame avoids transforming each triangle to the world.
  local_at_ = placed.inverse() * at_;
  triangle_margin_ = mesh->getMargin();
  btVector3 low, high;
  shape_->getAabb(local_at_, low, high);
  const btVector3 reach(threshold_, threshold_, threshold_);
  triangle_visitor<convex_contacts> visitor(*this, object);
  mesh->processAllTriangles(&visitor, low - reach, high + reach);
}

void convex_contacts::visit_triangle(const btVector3* corners, const btCollisionObject* object) {
  btVector3 n = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
  // A sliver with almost no area has no reliable normal, so it skips the plane test and goes
  // straight to GJK.
  if (n.length2() > btScalar(1e-12)) {
    n.normalize();
    // The normal is turned to the side of the shape's origin, so the distance below is positive
    // while the shape is clear of the plane.
    if ((local_at_.getOrigin() - corners[0]).dot(n) < 0) n = -n;
    // Vector times matrix applies the inverse rotation, taking the direction into the shape's own
    // frame. The support point returned is the shape's deepest toward the plane, its margin
    // included.
    const btVector3 nearest =
        local_at_ * shape_->localGetSupportingVertex(-(n * local_at_.getBasis()));
    // The triangle lies in its plane, so it is at least as far away as the plane.
    if ((nearest - corners[0]).dot(n) - triangle_margin_ > threshold_) return;
  }
  btTriangleShape triangle(corners[0], corners[1], corners[2]);
  triangle.setMargin(triangle_margin_);
  test_pair(&triangle, local_at_, btTransform::getIdentity(), object, object->getWorldTransform());
}

void convex_contacts::test_pair(const btConvexShape* other, const btTransform& shape_at,
                                const btTransform& other_at, const btCollisionObject* object,
                                const btTransform& to_world) {
  btVoronoiSimplexSolver simplex;
  // GJK alone gives no depth once the shapes overlap deeply; this solver supplies the negative
  // distance.
  btGjkEpaPenetrationDepthSolver penetration;
  // Our shape is A and the other is B, which fixes the normal's direction and the surface the
  // reported point lies on.
  btGjkPairDetector gjk(shape_, other, &simplex, &penetration);
  btDiscreteCollisionDetectorInterface::ClosestPointInput input;
  input.m_transformA = shape_at;
  input.m_transformB = other_at;
  btPointCollector out;
  gjk.getClosestPoints(input, out, nullptr);
  if (!out.m_hasResult || out.m_distance > threshold_) return;
  // The normal lies on the other shape and points toward ours.
  const btVector3 normal = to_world.getBasis() * out.m_normalOnBInWorld;
  if (normal.length2() <= 0) return;
  motion_contact c;
  c.collider = physics_body::from_bullet(object);
  c.shape = physics_body::shape_index_of(object);
  c.normal = bullet_convert::from_bt(normal.normalized());
  c.point = bullet_convert::from_bt(to_world * out.m_pointInWorld);
  c.distance = float(out.m_distance);
  found_.append(c);
}
