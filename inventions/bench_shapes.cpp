/*
 * Builds lit, coloured scene nodes for a workbench world. The shape makers each fetch a material
 * from the shared cache, create a mesh under the given parent and then place it relative to that
 * parent. Captions take no material from the cache, and light_world touches only the world it is
 * given.
 */
#include "inventions/bench_shapes.h"

#include <QtMath>

#include "engine/render/directional_light.h"
#include "engine/render/primitive_mesh.h"

void bench_shapes::light_world(world3d& world, float ambient, float sun_turn_deg) {
  world.env.background = environment::background_kind::colour;
  world.env.background_colour = QColor("#0d2344");
  world.env.ambient_colour = QColor(255, 255, 255);
  world.env.ambient_energy = ambient;
  world.env.shadow_distance = 30.0f;
  world.env.shadow_map_size = 1024;
  // Each call adds another sun under the root, so call this once per world.
  auto* sun = new directional_light("Sun", world.root());
  // The rotation is given in radians: -55 degrees becomes about -0.96.
  sun->set_rotation_euler(QVector3D(float(qDegreesToRadians(-55.0)),
                                    float(qDegreesToRadians(double(sun_turn_deg))), 0));
  sun->shadow = true;
}

// Meshes of the same colour and finish share one material object, so changing it through one mesh
// changes the others too.
std::shared_ptr<standard_material> bench_shapes::material(const QColor& colour, finish f) {
  // The key includes alpha, so two opacities of one colour stay apart: opaque #35506e in solid
  // gives "#ff35506e/0".
  const QString key = colour.name(QColor::HexArgb) + QLatin1Char('/') + QString::number(int(f));
  if (auto found = materials_.constFind(key); found != materials_.constEnd()) return found.value();
  auto m = standard_material::make(colour, 0.1f, 0.65f);
  switch (f) {
    case finish::solid:
      break;
    case finish::glow:
      m->unshaded = true;
      m->cast_shadow = false;
      break;
    case finish::ghost:
      // Replaces whatever alpha the colour came with, so ghosts of one hue look alike even though
      // they are cached under separate keys.
      m->albedo.setAlphaF(0.25f);
      m->transparent = true;
      m->cast_shadow = false;
      break;
  }
  materials_.insert(key, m);
  return m;
}

mesh_instance* bench_shapes::box(node3d* parent, const QVector3D& at, const QVector3D& size,
                                 const QColor& colour, finish f) {
  auto* m = new mesh_instance(primitive_mesh::box(size), material(colour, f), parent);
  m->set_position(at);
  return m;
}

mesh_instance* bench_shapes::sphere(node3d* parent, const QVector3D& at, float radius,
                                    const QColor& colour, finish f) {
  auto* m = new mesh_instance(primitive_mesh::sphere(radius, 24, 12), material(colour, f), parent);
  m->set_position(at);
  return m;
}

mesh_instance* bench_shapes::cylinder(node3d* parent, const QVector3D& at, float radius,
                                      float height, const QColor& colour, finish f) {
  auto* m = new mesh_instance(primitive_mesh::cylinder(radius, radius, height, 24),
                              material(colour, f), parent);
  m->set_position(at);
  return m;
}

label3d* bench_shapes::caption(node3d* parent, const QString& text, const QVector3D& at,
                               const QColor& colour, int font_size, float pixel_size) {
  auto* l = new label3d(text, parent);
  l->set_position(at);
  l->billboard = true;
  l->pixel_size = pixel_size;
  l->set_font_size(font_size);
  l->set_outline_size(6);
  l->set_colour(colour);
  l->set_bold(true);
  return l;
}
