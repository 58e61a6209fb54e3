#include "world/hub_shapes.h"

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
mesh_ptr unit_tube() {
  static const mesh_ptr m = primitive_mesh::cylinder(1.0f, 1.0f, 1.0f, 12);
  return m;
}
mesh_ptr unit_sphere() {
  static const mesh_ptr m = primitive_mesh::sphere(1.0f, 48, 24);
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
  mesh_instance* m = v.mesh(parent, unit_cylinder(), v.mat(colour), at);
  m->set_scale(QVector3D(radius, height, radius));
  return m;
}

mesh_instance* hub_shapes::sphere(world_view& v, node3d* parent, const QVector3D& at,
                                  float radius, const QString& colour,
                                  const QVector3D& stretch) {
  mesh_instance* m = v.mesh(parent, unit_sphere(), v.mat(colour), at);
  m->set_scale(stretch * radius);
  return m;
}

mesh_instance* hub_shapes::tube(world_view& v, node3d* parent, const QVector3D& a,
                                const QVector3D& b, float radius, const QString& colour) {
  const QVector3D span = b - a;
  mesh_instance* m = v.mesh(parent, unit_tube(), v.mat(colour), (a + b) * 0.5f);
  m->set_scale(QVector3D(radius, span.length(), radius));
  if (span.lengthSquared() > 0)
    m->set_rotation(QQuaternion::rotationTo(QVector3D(0, 1, 0), span.normalized()));
  return m;
}
