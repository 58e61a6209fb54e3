#pragma once
// A collision shape: the geometry of a body, in the body's local frame (metres, y up). Shapes are
// shared (a big triangle mesh can serve several bodies) and immutable once made.
//
// Factories check their input and return nullptr for sizes that are not finite and positive, for
// hulls of fewer than three finite points and for meshes with no triangle, a bad index or a
// non-finite corner; physics_body::add_shape refuses a nullptr.
//
// Sizes follow the scene builders: a box takes its full size, a cylinder and a capsule their
// radius and their TOTAL height along y (a capsule's height includes both end caps and is raised
// to 2 × radius when smaller).
#include <QList>
#include <QVector3D>
#include <QtGlobal>
#include <memory>

class btCollisionShape;
class btConvexShape;
class btStridingMeshInterface;

class collision_shape {
 public:
  enum class kind { box, sphere, cylinder, capsule, convex_hull, triangle_mesh };

  static std::shared_ptr<collision_shape> box(const QVector3D& size);
  static std::shared_ptr<collision_shape> sphere(float radius);
  static std::shared_ptr<collision_shape> cylinder(float radius, float height);
  static std::shared_ptr<collision_shape> capsule(float radius, float height);
  // The convex hull of the points (for example a wedge given by its corners).
  static std::shared_ptr<collision_shape> convex_hull(const QList<QVector3D>& points);
  // Triangles given by corner indices, three per triangle. Both faces of a triangle collide.
  static std::shared_ptr<collision_shape> triangle_mesh(const QList<QVector3D>& vertices,
                                                        const QList<quint32>& indices);
  // Triangles given by their corners, three per triangle (the form a generated mesh has).
  static std::shared_ptr<collision_shape> triangle_mesh(const QList<QVector3D>& corners);

  ~collision_shape();
  collision_shape(const collision_shape&) = delete;
  collision_shape& operator=(const collision_shape&) = delete;

  kind shape_kind() const { return kind_; }
  // Convex shapes can move (kinematic bodies, shape casts); triangle meshes only stand still.
  bool is_convex() const { return kind_ != kind::triangle_mesh; }
  int triangle_count() const { return triangle_count_; }

  // Bullet's shape, for the physics module itself.
  btCollisionShape* bullet_shape() const { return shape_.get(); }
  // The same as a convex shape, or nullptr for a triangle mesh.
  const btConvexShape* bullet_convex_shape() const;

 private:
  collision_shape(kind k, std::unique_ptr<btCollisionShape> shape,
                  std::unique_ptr<btStridingMeshInterface> mesh = {}, int triangles = 0);

  kind kind_;
  std::unique_ptr<btStridingMeshInterface> mesh_;  // outlives shape_ (declared first)
  std::unique_ptr<btCollisionShape> shape_;
  int triangle_count_ = 0;
};
