#include "inventions/bench_shapes.h"

#include "engine/render/primitive_mesh.h"

std::shared_ptr<standard_material> bench_shapes::material(const QColor& colour, finish f) {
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
