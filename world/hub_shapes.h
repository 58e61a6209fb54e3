#pragma once
// hub_shapes: the hub's boxes, cylinders, spheres and tubes drawn from one shared unit mesh per
// shape, sized by the node's scale. They look like the world view's own primitives and use its
// cached materials, but every copy of a shape in one colour shares mesh and material, so the
// renderer draws all of them in one instanced batch; and they are tessellated for their size
// (spheres 24 x 12 or 12 x 8 under 0.3 m, cylinders under 0.5 m radius 16 sides, tubes 8,
// rings 48 x 4), since software GL pays for every
// vertex twice (shadow pass and colour pass). The hub has
// hundreds of rail posts, stair blocks, treads and planks; drawn one by one they would cost a
// draw call each.
//
// A node made here must not be scaled again by its caller (its scale is its size). Children
// added under it inherit the scale, so give groups their own plain node3d.
#include <QString>
#include <QVector3D>

#include "engine/render/material.h"

class mesh_instance;
class node3d;
class world_view;

class hub_shapes {
public:
  // Box of `size` centred at `at` (local to parent).
  static mesh_instance* box(world_view& v, node3d* parent, const QVector3D& at,
                            const QVector3D& size, const QString& colour);
  // Upright cylinder, 48 sides (16 below 0.5 m radius).
  static mesh_instance* cylinder(world_view& v, node3d* parent, const QVector3D& at,
                                 float radius, float height, const QString& colour);
  // Sphere, 24 segments around, 12 rings (12 x 8 below 0.3 m radius); `stretch` scales it afterwards (leaves, lenses).
  static mesh_instance* sphere(world_view& v, node3d* parent, const QVector3D& at, float radius,
                               const QString& colour, const QVector3D& stretch = {1, 1, 1});
  // A large flat box (floor slab, lawn, roof deck) drawn as nx x nz equal tiles under a group
  // node named `name` at `centre`. It looks like one box, but each tile is lit only by the lamps
  // whose range reaches it, which keeps lit pixels cheap on software GL. Returns the group;
  // `material` (may be null) replaces the colour's cached material, e.g. the lawn's grass.
  static node3d* tiled_box(world_view& v, node3d* parent, const QString& name,
                           const QVector3D& centre, const QVector3D& size, const QString& colour,
                           int nx, int nz, material_ptr material = nullptr);
  // A glowing flat ring (torus) of `radius` with a tube of half-thickness `thickness`, lying in
  // the parent's xz plane: 48 steps around, 4 around the tube. One mesh per radius and
  // thickness for the run, so repeated plinths share theirs.
  static mesh_instance* ring(world_view& v, node3d* parent, const QVector3D& at, float radius,
                             const QString& colour, float thickness = 0.025f);
  // The circular plinth of radius r at `at` under `parent` (the plinth rule): a collider
  // cylinder of radius r, height 0.5, 0.05 above `at` on layer value 1 (solid_base), a body
  // cylinder (height 0.4 at y 0.1, "1b303f"), a glowing lower trim (r - 0.02 at y -0.04), a top
  // disc (r - 0.11, height 0.035 at y 0.29, "0b1426") and a glowing top trim (r - 0.08 at
  // y 0.32). `parent` must already stand where it will stay (the collider is placed from it).
  static void plinth(world_view& v, node3d* parent, float radius, const QString& trim,
                     const QString& top_trim, const QVector3D& at = QVector3D());
  // Cylinder of 8 segments from a to b (local), turned the shortest way onto the segment.
  static mesh_instance* tube(world_view& v, node3d* parent, const QVector3D& a,
                             const QVector3D& b, float radius, const QString& colour);
};
