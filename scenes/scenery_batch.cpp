/*
 * Fills a multi_mesh_instance copy by copy: the constructor creates the node under its parent with
 * a white material, and add appends a transform and a linear colour. The node hangs in the scene
 * tree, so it stays there after the batch object goes out of scope.
 */
#include "scenes/scenery_batch.h"

#include <QMatrix4x4>
#include <QtMath>
#include <cmath>

#include "engine/render/multi_mesh_instance.h"
#include "engine/render/standard_material.h"

namespace {

// Approximates the sRGB curve with a plain power: 0.5 becomes about 0.22.
float to_linear(float c) { return std::pow(c, 2.2f); }

}  // namespace

scenery_batch::scenery_batch(node3d* parent, const QString& name, mesh_ptr shape, float roughness,
                             bool shadows)
    : node_(new multi_mesh_instance(name, parent)) {
  node_->mesh_resource = std::move(shape);
  // White as the base leaves each copy's own colour unchanged when the two are multiplied.
  auto m = standard_material::make(QColor(255, 255, 255), 0.0f, roughness);
  m->vertex_colour = true;  // the copies' colours
  m->cast_shadow = shadows;
  node_->material_override = m;
  node_->cast_shadow = shadows;
}

void scenery_batch::add(const QVector3D& at, const QVector3D& size, float yaw,
                        const QColor& colour) {
  const int i = node_->instance_count();
  node_->set_instance_count(i + 1);
  QMatrix4x4 m;
  // QMatrix4x4 applies the last call to a vertex first: scale, turn, then move. Scaling after the
  // turn would skew uneven sizes, and scaling after the move would shift the place too.
  m.translate(at);
  m.rotate(qRadiansToDegrees(yaw), 0, 1, 0);
  m.scale(size);
  node_->set_instance_transform(i, m);
  node_->set_instance_colour(i, QVector4D(to_linear(float(colour.redF())),
                                          to_linear(float(colour.greenF())),
                                          to_linear(float(colour.blueF())), 1.0f));
}

int scenery_batch::count() const { return node_->instance_count(); }

// Text that does not parse gives an invalid QColor, which add turns into black.
QColor scenery_batch::hex(const char* colour) {
  return QColor(QStringLiteral("#") + QLatin1String(colour));
}
