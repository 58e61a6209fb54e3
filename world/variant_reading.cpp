/*
 * Reads loosely typed values by their stored kind and returns nothing on a mismatch, instead of
 * letting QVariant convert them. finite_vector reduces three accepted forms to three doubles, so a
 * single range check covers them all.
 */
#include "world/variant_reading.h"

#include "models/model_checks.h"

#include <QVariantList>
#include <cmath>

#include "engine/core/vec3.h"

std::optional<double> variant_reading::finite_number(const QVariant& value) {
  if (!model_checks::is_finite_number(value)) return std::nullopt;
  return value.toDouble();
}

std::optional<bool> variant_reading::flag(const QVariant& value) {
  // Compares the stored type because toBool would also convert others: the integer 1 gives no flag
  // here.
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  return std::nullopt;
}

std::optional<QString> variant_reading::text(const QVariant& value) {
  if (value.typeId() == QMetaType::QString) return value.toString();
  return std::nullopt;
}

std::optional<QVector3D> variant_reading::finite_vector(const QVariant& value) {
  double c[3] = {0, 0, 0};
  if (value.metaType() == QMetaType::fromType<vec3>()) {
    const vec3 v = value.value<vec3>();
    c[0] = v.x;
    c[1] = v.y;
    c[2] = v.z;
  } else if (value.typeId() == QMetaType::QVector3D) {
    const QVector3D v = value.value<QVector3D>();
    c[0] = v.x();
    c[1] = v.y();
    c[2] = v.z();
  } else if (value.typeId() == QMetaType::QVariantList) {
    const QVariantList list = value.toList();
    if (list.size() != 3) return std::nullopt;
    for (int i = 0; i < 3; ++i) {
      const auto n = finite_number(list[i]);
      // One bad element rejects the whole list; no component is replaced by zero.
      if (!n) return std::nullopt;
      c[i] = *n;
    }
  } else {
    return std::nullopt;
  }
  // Keeps the narrowing to float finite: 1e39 is a valid double but exceeds float's maximum of
  // about 3.4e38.
  for (double x : c)
    if (!std::isfinite(x) || std::fabs(x) > 3.0e38) return std::nullopt;
  return QVector3D(float(c[0]), float(c[1]), float(c[2]));
}

QVariant variant_reading::vector_value(const QVector3D& v) {
  // Widening float to double is exact, so finite_vector returns the same components, provided they
  // are within its limit.
  return QVariant::fromValue(vec3{double(v.x()), double(v.y()), double(v.z())});
}
