/*
 * Finds the first surface a convex shape meets while it moves in a straight line without turning.
 * run collects candidates from the box around the whole motion, cast_object casts against each
 * one, and meshes pass their triangles to visit_triangle. Hits from both routes go through offer,
 * which keeps the earliest one facing the motion in hit_, fraction_, normal_, point_ and object_.
 * Because of that shared best hit, the order in which candidates are tested matters only for ties.
 */
#include "engine/physics/convex_sweep.h"

#include "engine/physics/broadphase_candidates.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/query_filter.h"
#include "engine/physics/triangle_visitor.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace {

// A hit counts when its normal opposes the motion by more than this cosine.
constexpr btScalar FACING_EPSILON = btScalar(1e-4);

}  // namespace

convex_sweep::convex_sweep(const btConvexShape* shape, const btTransform& from,
                           const btVector3& motion, const query_filter& filter)
    : shape_(shape), from_(from), to_(from), motion_(motion), filter_(filter) {
  // Only the origin moves and the rotation is kept. The swept boxes below depend on this, since a
  // turning shape could leave them.
  to_.setOrigin(from.getOrigin() + motion);
  // Normalizing a zero vector would divide by zero; a zero direction stands for no motion, and run
  // returns early for it.
  direction_ = motion.length2() > 0 ? motion.normalized() : btVector3(0, 0, 0);
}

cast_hit convex_sweep::run(const btCollisionWorld& world) {
  cast_hit result;
  // Without a shape or a motion the result is the default: no hit, with fraction 1.
  if (!shape_ || motion_.length2() <= 0) return result;
  btVector3 low, high;
  shape_->getAabb(from_, low, high);
  btVector3 end_low = low + motion_, end_high = high + motion_;
  // Joins the start and end boxes. A box from 0 to 1 moved by 3 along x spans 0 to 4; moved by -3
  // it spans -3 to 1.
  low.setMin(end_low);
  high.setMax(end_high);
  broadphase_candidates candidates(filter_);
  const_cast<btCollisionWorld&>(world).getBroadphase()->aabbTest(low, high, candidates);
  for (const btCollisionObject* object : candidates.found) cast_object(object);
  if (!hit_) return result;
  result.hit = true;
  result.collider = physics_body::from_bullet(object_);
  result.shape = physics_body::shape_index_of(object_);
  result.point = bullet_convert::from_bt(point_);
  result.normal = bullet_convert::from_bt(normal_).normalized();
  // safe_fraction is not set here and keeps its default of 1, so a caller that needs the
  // backed-off place must work it out.
  result.fraction = float(fraction_);
  return result;
}

void convex_sweep::cast_object(const btCollisionObject* object) {
  const btCollisionShape* target = object->getCollisionShape();
  const btTransform& placed = object->getWorldTransform();
  if (target->isConvex()) {
    btVoronoiSimplexSolver simplex;
    btGjkConvexCast cast(shape_, static_cast<const btConvexShape*>(target), &simplex);
    btConvexCast::CastResult r;
    r.m_fraction = fraction_;
    // The target stands still, hence the same placement for its start and end.
    if (cast.calcTimeOfImpact(from_, to_, placed, placed, r))
      offer(r.m_normal, r.m_hitPoint, r.m_fraction, object);
    return;
  }
  if (!target->isConcave()) return;
  const auto* mesh = static_cast<const btConcaveShape*>(target);
  const btTransform to_local = placed.inverse();
  // A rigid change of frame keeps the proportions of the path, so fractions found in the mesh's
  // frame compare directly with those from world space.
  local_from_ = to_local * from_;
  local_to_ = to_local * to_;
  triangle_margin_ = mesh->getMargin();
  // The swept box in the mesh's frame.
  btTransform turned = local_from_;
  // The box must be relative to the shape's origin, because the origins are added separately
  // below; leaving the position in would count it twice.
  turned.setOrigin(btVector3(0, 0, 0));
  btVector3 box_low, box_high;
  shape_->getAabb(turned, box_low, box_high);
  triangle_visitor<convex_sweep> visitor(*this, object);
  if (target->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
    const auto* bvh = static_cast<const btBvhTriangleMeshShape*>(target);
    // Walks the mesh's tree along the path of the moving box, which on a long diagonal visits
    // fewer triangles than one box around the whole motion. The cast is needed because the method
    // is not const.
    const_cast<btBvhTriangleMeshShape*>(bvh)->performConvexcast(
        &visitor, local_from_.getOrigin(), local_to_.getOrigin(), box_low, box_high);
  } else {
    btVector3 low = local_from_.getOrigin() + box_low, high = local_from_.getOrigin() + box_high;
    low.setMin(local_to_.getOrigin() + box_low);
    high.setMax(local_to_.getOrigin() + box_high);
    // Other concave shapes offer just a box query, so they get the box around the entire motion.
    mesh->processAllTriangles(&visitor, low, high);
  }
}

void convex_sweep::visit_triangle(const btVector3* corners, const btCollisionObject* object) {
  // Plane test first: a triangle whose plane the shape does not reach during the motion cannot
  // be met. This drops the floor under a walking body (it moves parallel to it, a margin above)
  // and most other triangles under the swept box without a GJK run.
  btVector3 n = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
  // Slivers without a reliable normal go on to the cast untested.
  if (n.length2() > btScalar(1e-12)) {
    n.normalize();
    // Makes the normal point to the side the shape's origin starts on, so that approach is
    // positive when the shape moves toward the plane.
    if ((local_from_.getOrigin() - corners[0]).dot(n) < 0) n = -n;
    // The shape's deepest point toward the plane, margin included; the product with the basis
    // takes the direction into the shape's frame.
    const btVector3 nearest =
        local_from_ * shape_->localGetSupportingVertex(-(n * local_from_.getBasis()));
    const btScalar gap = (nearest - corners[0]).dot(n) - triangle_margin_;
    const btScalar approach = -(local_to_.getOrigin() - local_from_.getOrigin()).dot(n);
    // A gap of 0.5 with an approach of 0.3 is dropped, while an approach of 0.8 goes on to the
    // cast. Moving parallel gives approach 0, so a gap of 0.02 is enough to drop the triangle. A
    // shape already at or through the plane has no positive gap and is always cast. The small
    // tolerance keeps borderline cases from being lost to rounding.
    if (gap > 0 && gap > approach + btScalar(1e-6)) return;
  }
  btTriangleShape triangle(corners[0], corners[1], corners[2]);
  triangle.setMargin(triangle_margin_);
  btVoronoiSimplexSolver simplex;
  btGjkConvexCast cast(shape_, &triangle, &simplex);
  btConvexCast::CastResult r;
  r.m_fraction = fraction_;
  // The corners are already in the mesh's frame, so the triangle itself has no placement.
  const btTransform identity = btTransform::getIdentity();
  if (!cast.calcTimeOfImpact(local_from_, local_to_, identity, identity, r)) return;
  const btMatrix3x3& basis = object->getWorldTransform().getBasis();
  btVector3 normal = basis * r.m_normal;
  // Both faces of a triangle are solid: take the face the shape comes from.
  if (normal.dot(direction_) > 0) normal = -normal;
  offer(normal, object->getWorldTransform() * r.m_hitPoint, r.m_fraction, object);
}

void convex_sweep::offer(const btVector3& normal, const btVector3& point, btScalar fraction,
                         const btCollisionObject* object) {
  // Ties keep the hit found first. Until there is one, a hit exactly at the initial limit is still
  // accepted.
  if (fraction < 0 || fraction > fraction_ || (hit_ && fraction == fraction_)) return;
  if (normal.length2() <= 0) return;
  // Unit length makes the dot product below a cosine, as FACING_EPSILON requires.
  const btVector3 n = normal.normalized();
  // Moving along x, a wall with normal (-1, 0, 0) gives -1 and counts; a floor with normal (0, 1,
  // 0) gives 0 and is ignored, so sliding along a surface does not stop the sweep. A refused hit
  // leaves fraction_ alone, so surfaces farther on can still be found.
  if (n.dot(direction_) > -FACING_EPSILON) return;
  hit_ = true;
  fraction_ = fraction;
  normal_ = n;
  point_ = point;
  object_ = object;
}
