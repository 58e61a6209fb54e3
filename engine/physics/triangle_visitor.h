#pragma once
// Mesh visitor for our own queries: hands every triangle Bullet finds under a box to
// `query.visit_triangle(corners, object)`, in the mesh's own frame. Internal to engine/physics.
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

class btCollisionObject;

template <class query_type>
class triangle_visitor : public btTriangleCallback {
 public:
  triangle_visitor(query_type& query, const btCollisionObject* object)
      : query_(query), object_(object) {}

  void processTriangle(btVector3* corners, int, int) override {
    query_.visit_triangle(corners, object_);
  }

 private:
  query_type& query_;
  const btCollisionObject* object_;
};
