/*
 * Turns checked sizes, points and triangles into Bullet shapes held behind shared pointers. Each
 * factory refuses bad input before it hands anything out, converts the engine's full sizes to the
 * half extents or straight lengths Bullet expects, and passes the result to the private
 * constructor. A triangle mesh carries a second object, the vertex and index store that its Bullet
 * shape keeps reading, so both travel together into one collision_shape.
 */
#include "engine/physics/collision_shape.h"

#include "engine/physics/bullet_convert.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <cmath>

namespace {

// The finite test is what stops infinity, which would pass the comparison; NaN fails either way.
bool positive(float v) {
  return std::isfinite(v) && v > 0.0f;
}
bool finite(const QVector3D& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Hulls get a thin margin: Bullet adds a hull's margin outside its points, and a walkable wedge
// must not stand higher than its corners say.
constexpr float HULL_MARGIN = 0.001f;

}  // namespace

// Private, so the factories call `new` themselves: std::make_shared could not reach it.
collision_shape::collision_shape(kind k, std::unique_ptr<btCollisionShape> shape,
                                 std::unique_ptr<btStridingMeshInterface> mesh, int triangles)
    : kind_(k), mesh_(std::move(mesh)), shape_(std::move(shape)), triangle_count_(triangles) {}

// Defined here because the unique_ptr members need the complete Bullet types, which the header
// merely declares.
collision_shape::~collision_shape() = default;

// The cast rests on kind_ alone: a new kind that is not a btConvexShape must also be excluded in
// is_convex.
const btConvexShape* collision_shape::bullet_convex_shape() const {
  return is_convex() ? static_cast<const btConvexShape*>(shape_.get()) : nullptr;
}

std::shared_ptr<collision_shape> collision_shape::box(const QVector3D& size) {
  if (!positive(size.x()) || !positive(size.y()) || !positive(size.z())) return nullptr;
  // Bullet takes half extents: a size of (2, 4, 6) is passed as (1, 2, 3).
  auto shape = std::make_unique<btBoxShape>(bullet_convert::to_bt(size * 0.5f));
  return std::shared_ptr<collision_shape>(new collision_shape(kind::box, std::move(shape)));
}

std::shared_ptr<collision_shape> collision_shape::sphere(float radius) {
  if (!positive(radius)) return nullptr;
  return std::shared_ptr<collision_shape>(
      new collision_shape(kind::sphere, std::make_unique<btSphereShape>(radius)));
}

std::shared_ptr<collision_shape> collision_shape::cylinder(float radius, float height) {
  if (!positive(radius) || !positive(height)) return nullptr;
  auto shape = std::make_unique<btCylinderShape>(btVector3(radius, height * 0.5f, radius));
  return std::shared_ptr<collision_shape>(new collision_shape(kind::cylinder, std::move(shape)));
}

std::shared_ptr<collision_shape> collision_shape::capsule(float radius, float height) {
  if (!positive(radius) || !positive(height)) return nullptr;
  // Bullet's capsule height is the distance between the cap centres. Radius 0.5 and height 1.8
  // give 0.8; height 0.6 gives 0, a ball 1.0 high.
  const float straight = std::max(0.0f, height - 2.0f * radius);
  return std::shared_ptr<collision_shape>(
      new collision_shape(kind::capsule, std::make_unique<btCapsuleShape>(radius, straight)));
}

std::shared_ptr<collision_shape> collision_shape::convex_hull(const QList<QVector3D>& points) {
  if (points.size() < 3) return nullptr;
  auto shape = std::make_unique<btConvexHullShape>();
  for (const QVector3D& p : points) {
    if (!finite(p)) return nullptr;
    // `false` puts off the bounding box update, which is then done once after the last point
    // instead of for each one.
    shape->addPoint(bullet_convert::to_bt(p), false);
  }
  shape->recalcLocalAabb();
  shape->setMargin(HULL_MARGIN);
  return std::shared_ptr<collision_shape>(new collision_shape(kind::convex_hull, std::move(shape)));
}

std::shared_ptr<collision_shape> collision_shape::triangle_mesh(const QList<QVector3D>& vertices,
                                                                const QList<quint32>& indices) {
  if (indices.isEmpty() || indices.size() % 3 != 0) return nullptr;
  for (const QVector3D& v : vertices)
    if (!finite(v)) return nullptr;
  // Bullet does not check indices when it reads the mesh, so one out of range must be stopped
  // here. With no vertices, the first index already fails.
  for (quint32 i : indices)
    if (i >= quint32(vertices.size())) return nullptr;
  // 32-bit indices, no welding: the builder's vertices are kept as given.
  auto mesh = std::make_unique<btTriangleMesh>(true, false);
  // Vertices are appended in order, so position i in the list stays index i for the triangles
  // below.
  for (const QVector3D& v : vertices) mesh->findOrAddVertex(bullet_convert::to_bt(v), false);
  for (qsizetype t = 0; t < indices.size(); t += 3) {
    mesh->addTriangleIndices(int(indices[t]), int(indices[t + 1]), int(indices[t + 2]));
  }
  const int triangles = int(indices.size() / 3);
  // Built after the mesh is filled, because the constructor builds its search tree from the
  // triangles present. It keeps the raw pointer; moving the unique_ptr afterwards does not change
  // that address.
  auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true, true);
  return std::shared_ptr<collision_shape>(
      new collision_shape(kind::triangle_mesh, std::move(shape), std::move(mesh), triangles));
}

// Numbers the corners in order, so six corners become indices 0 to 5 and two triangles. An empty
// list or a count not divisible by three is refused by the other overload.
std::shared_ptr<collision_shape> collision_shape::triangle_mesh(const QList<QVector3D>& corners) {
  QList<quint32> indices;
  indices.reserve(corners.size());
  for (qsizetype i = 0; i < corners.size(); ++i) indices.append(quint32(i));
  return triangle_mesh(corners, indices);
}
