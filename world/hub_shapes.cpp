/*
 * Makes the hub's simple shapes by placing a shared mesh under a parent and then sizing the node.
 * Meshes are created on first use and held in function statics, so they outlive any single hub
 * build. Rings are the exception to sizing by scale: their radius and thickness are built into the
 * mesh, which is why they are cached by size. plinth and tiled_box are put together from the
 * simpler shapes.
 */
#include "world/hub_shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/render/primitive_mesh.h"
#include "world/world_view.h"

namespace {

// One unit mesh per shape for the whole run (meshes hold no GL objects; the renderer uploads
// each once).
mesh_ptr unit_box() {
  static const mesh_ptr m = primitive_mesh::box(QVector3D(1, 1, 1));
  return m;
}
mesh_ptr unit_cylinder() {
  static const mesh_ptr m = primitive_mesh::cylinder(1.0f, 1.0f, 1.0f, 48);
  return m;
}
// Small cylinders (poles, wheels, stems) need far fewer sides to look round.
mesh_ptr small_cylinder() {
  static const mesh_ptr m = primitive_mesh::cylinder(1.0f, 1.0f, 1.0f, 16);
  return m;
}
mesh_ptr unit_tube() {
  static const mesh_ptr m = primitive_mesh::cylinder(1.0f, 1.0f, 1.0f, 8);
  return m;
}
mesh_ptr small_sphere() {
  static const mesh_ptr m = primitive_mesh::sphere(1.0f, 12, 8);
  return m;
}
mesh_ptr ring_mesh(float radius, float thickness) {
  static std::map<std::pair<int, int>, mesh_ptr> made;
  // Sizes are rounded to thousandths so that tiny float differences still find the same mesh:
  // radius 1.98 with thickness 0.025 gives the key (1980, 25). Two sizes that round to the same
  // key share whichever mesh was made first.
  const std::pair<int, int> key(int(std::lround(radius * 1000)), int(std::lround(thickness * 1000)));
  // operator[] inserts a null pointer for a new key, and the reference lets the mesh made below
  // fill that entry in place.
  mesh_ptr& m = made[key];
  if (!m) {
    primitive_mesh::params p;
    p.inner_radius = radius - thickness;
    p.outer_radius = radius + thickness;
    p.rings = 48;           // around the ring's axis
    p.radial_segments = 4;  // around its tube
    m = std::make_shared<primitive_mesh>(primitive_mesh::shape::torus, p);
  }
  return m;
}
mesh_ptr unit_sphere() {
  static const mesh_ptr m = primitive_mesh::sphere(1.0f, 24, 12);
  return m;
}

}  // namespace

mesh_instance* hub_shapes::box(world_view& v, node3d* parent, const QVector3D& at,
                               const QVector3D& size, const QString& colour) {
  mesh_instance* m = v.mesh(parent, unit_box(), v.mat(colour), at);
  m->set_scale(size);
  return m;
}

mesh_instance* hub_shapes::cylinder(world_view& v, node3d* parent, const QVector3D& at,
                                    float radius, float height, const QString& colour) {
  mesh_instance* m =
      v.mesh(parent, radius >= 0.5f ? unit_cylinder() : small_cylinder(), v.mat(colour), at);
  // The unit mesh has radius 1 and height 1, so radius and height serve directly as scale factors.
  m->set_scale(QVector3D(radius, height, radius));
  return m;
}

mesh_instance* hub_shapes::sphere(world_view& v, node3d* parent, const QVector3D& at,
                                  float radius, const QString& colour,
                                  const QVector3D& stretch) {
  mesh_instance* m =
      v.mesh(parent, radius >= 0.3f ? unit_sphere() : small_sphere(), v.mat(colour), at);
  // The mesh is chosen by radius alone, before the stretch: a sphere of radius 0.2 stretched by 3
  // still uses the coarse mesh.
  m->set_scale(stretch * radius);
  return m;
}

mesh_instance* hub_shapes::tube(world_view& v, node3d* parent, const QVector3D& a,
                                const QVector3D& b, float radius, const QString& colour) {
  // The unit tube stands along y around its centre, so it is placed at the midpoint, scaled to the
  // span's length and then turned. From (0, 0, 0) to (0, 0, 2) it sits at (0, 0, 1) with length 2,
  // its y axis turned onto z.
  const QVector3D span = b - a;
  mesh_instance* m = v.mesh(parent, unit_tube(), v.mat(colour), (a + b) * 0.5f);
  m->set_scale(QVector3D(radius, span.length(), radius));
  // When a and b coincide there is no direction to turn to, so the tube keeps its upright rotation
  // with zero length.
  if (span.lengthSquared() > 0)
    m->set_rotation(QQuaternion::rotationTo(QVector3D(0, 1, 0), span.normalized()));
  return m;
}

mesh_instance* hub_shapes::ring(world_view& v, node3d* parent, const QVector3D& at, float radius,
                                const QString& colour, float thickness) {
  mesh_instance* m = v.mesh(parent, ring_mesh(radius, thickness), v.mat(colour, true), at);
  m->cast_shadow = false;
  return m;
}

void hub_shapes::plinth(world_view& v, node3d* parent, float radius, const QString& trim,
                        const QString& top_trim, const QVector3D& at) {
  // The collider is placed in world coordinates while the drawn parts below are local to the
  // parent. Only the parent's position enters here, not its rotation or scale.
  v.solid_base(parent->world_position() + at, radius);
  cylinder(v, parent, at + QVector3D(0, 0.1f, 0), radius, 0.4f, "1b303f");
  ring(v, parent, at + QVector3D(0, -0.04f, 0), radius - 0.02f, trim, 0.025f);
  cylinder(v, parent, at + QVector3D(0, 0.29f, 0), radius - 0.11f, 0.035f, "0b1426");
  ring(v, parent, at + QVector3D(0, 0.32f, 0), radius - 0.08f, top_trim, 0.035f);
}

node3d* hub_shapes::tiled_box(world_view& v, node3d* parent, const QString& name,
                              const QVector3D& centre, const QVector3D& size,
                              const QString& colour, int nx, int nz, material_ptr material) {
  auto* group = new node3d(name, parent);
  group->set_position(centre);
  // Counts below 1 become 1, which also keeps the divisions below from dividing by zero.
  nx = std::max(1, nx);
  nz = std::max(1, nz);
  const QVector3D tile(size.x() / float(nx), size.y(), size.z() / float(nz));
  for (int i = 0; i < nx; ++i) {
    for (int k = 0; k < nz; ++k) {
      // Tile centres are relative to the group, which already stands at the box's centre. For a
      // width of 8 in 4 tiles, each is 2 wide and the centres lie at x -3, -1, 1 and 3.
      const QVector3D at(-size.x() / 2 + tile.x() * (float(i) + 0.5f), 0,
                         -size.z() / 2 + tile.z() * (float(k) + 0.5f));
      mesh_instance* m = box(v, group, at, tile, colour);
      if (material) m->material_override = material;
    }
  }
  // The tiles fill the whole box: the renderer may leave out what stands behind it.
  group->occluder_box.min = -size / 2;
  group->occluder_box.max = size / 2;
  return group;
}
