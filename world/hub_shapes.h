#pragma once
// hub_shapes: the hub's boxes, cylinders, spheres and tubes drawn from one shared unit mesh per
// shape, sized by the node's scale. They look exactly like the world view's own primitives
// (same tessellation, same cached materials), but every copy of a shape in one colour shares
// mesh and material, so the renderer draws all of them in one instanced batch. The hub has
// hundreds of rail posts, stair blocks, treads and planks; drawn one by one they would cost a
// draw call each.
//
// A node made here must not be scaled again by its caller (its scale is its size). Children
// added under it inherit the scale, so give groups their own plain node3d.
#include <QString>
#include <QVector3D>

class mesh_instance;
class node3d;
class world_view;

class hub_shapes {
public:
  // Box of `size` centred at `at` (local to parent).
  static mesh_instance* box(world_view& v, node3d* parent, const QVector3D& at,
                            const QVector3D& size, const QString& colour);
  // Upright cylinder, 48 segments.
  static mesh_instance* cylinder(world_view& v, node3d* parent, const QVector3D& at,
                                 float radius, float height, const QString& colour);
  // Sphere, 48 segments around, 24 rings; `stretch` scales it afterwards (leaves, lenses).
  static mesh_instance* sphere(world_view& v, node3d* parent, const QVector3D& at, float radius,
                               const QString& colour, const QVector3D& stretch = {1, 1, 1});
  // Cylinder of 12 segments from a to b (local), turned the shortest way onto the segment.
  static mesh_instance* tube(world_view& v, node3d* parent, const QVector3D& a,
                             const QVector3D& b, float radius, const QString& colour);
};
