/*
 * Turns loosely typed measurement maps into usable values, and works out the rotations and scales
 * that presenters apply to nodes. The map readers share one pattern: look up, test, convert, and
 * hand back the caller's fallback on failure. The fit functions divide the wanted size by the
 * extents the mesh was built with and set the result as the scale, so calling them every frame
 * does not accumulate.
 */
#include "world/exhibit_values.h"

#include <QQuaternion>

#include "engine/render/mesh_instance.h"
#include "engine/render/primitive_mesh.h"
#include "world/variant_reading.h"
#include <QVariantList>
#include <algorithm>
#include <cmath>
#include <numbers>

double exhibit_values::number(const QVariantMap& values, const QString& key, double fallback) {
  const QVariant v = values.value(key);
  if (!v.isValid()) return fallback;
  bool ok = false;
  // Numeric text converts as well: "2.5" reads as 2.5, while "abc" clears ok and yields the
  // fallback.
  const double d = v.toDouble(&ok);
  if (!ok || !std::isfinite(d)) return fallback;
  return d;
}

bool exhibit_values::flag(const QVariantMap& values, const QString& key, bool fallback) {
  const QVariant v = values.value(key);
  if (!v.isValid()) return fallback;
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  bool ok = false;
  const double d = v.toDouble(&ok);
  // A non-zero finite number counts as true; the text "true" is not a number and ends at the
  // fallback.
  if (ok && std::isfinite(d)) return d != 0.0;
  return fallback;
}

QString exhibit_values::text(const QVariantMap& values, const QString& key,
                             const QString& fallback) {
  const QVariant v = values.value(key);
  if (!v.isValid() || !v.canConvert<QString>()) return fallback;
  return v.toString();
}

QVector3D exhibit_values::vector(const QVariant& value, const QVector3D& fallback) {
  return variant_reading::finite_vector(value).value_or(fallback);
}

double exhibit_values::frac(double x) {
  if (!std::isfinite(x)) return 0.0;
  double f = x - std::floor(x);
  // Rounding can reach 1: for x = -1e-17 the floor is -1 and the difference rounds to 1.0, which
  // the half-open range excludes.
  if (f >= 1.0) f = 0.0;
  return f;
}

double exhibit_values::clamp01(double x) {
  // Infinities are caught here too, so +infinity gives 0 and not 1.
  if (!std::isfinite(x)) return 0.0;
  return std::clamp(x, 0.0, 1.0);
}

QQuaternion exhibit_values::up_to(const QVector3D& direction) {
  if (direction.lengthSquared() < 1e-12f) return QQuaternion();
  return QQuaternion::rotationTo(QVector3D(0, 1, 0), direction.normalized());
}

QQuaternion exhibit_values::roll(double angle) {
  return QQuaternion::fromAxisAndAngle(QVector3D(0, 0, 1), float(angle * 180.0 / std::numbers::pi));
}

QQuaternion exhibit_values::yaw(double angle) {
  return QQuaternion::fromAxisAndAngle(QVector3D(0, 1, 0), float(angle * 180.0 / std::numbers::pi));
}

namespace {
// The full extents a primitive box or cylinder mesh node was built with; (1, 1, 1) otherwise.
QVector3D built_extents(node3d* node) {
  auto* m = qobject_cast<mesh_instance*>(node);
  if (!m) return {1, 1, 1};
  auto shape = std::dynamic_pointer_cast<primitive_mesh>(m->mesh_resource);
  if (!shape) return {1, 1, 1};
  const auto& p = shape->parameters();
  if (shape->kind_of_shape() == primitive_mesh::shape::box) return p.size;
  if (shape->kind_of_shape() == primitive_mesh::shape::cylinder) {
    // A tapered cylinder is measured at its wider end: radii 0.1 and 0.3 give a width of 0.6.
    const float d = 2.0f * std::max(p.top_radius, p.bottom_radius);
    return {d, p.height, d};
  }
  return {1, 1, 1};
}
// Wanted 3 over built 2 gives a scale of 1.5; an extent near zero is not divided by, and the
// wanted size itself becomes the scale.
float ratio(float want, float have) { return have > 1e-6f ? want / have : want; }
}  // namespace

void exhibit_values::fit_box(node3d* node, const QVector3D& size) {
  if (!node) return;
  const QVector3D built = built_extents(node);
  node->set_scale({ratio(size.x(), built.x()), ratio(size.y(), built.y()),
                   ratio(size.z(), built.z())});
}

void exhibit_values::fit_height(node3d* node, float height) {
  if (!node) return;
  // x and z keep their present scale, so a width set earlier survives.
  QVector3D s = node->scale();
  s.setY(ratio(height, built_extents(node).y()));
  node->set_scale(s);
}
