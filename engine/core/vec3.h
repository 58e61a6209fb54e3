#pragma once
// A 3-vector of reals (metres for positions) as plain data.
//
// QtCore has no 3-vector (QVector3D lives in QtGui), yet records and config files hold
// positions. `vec3` is the core's own value type, registered with QMetaType so it travels in a
// QVariant: QVariant::fromValue(vec3{1, 2, 3}), v.value<vec3>(), v.metaType() ==
// QMetaType::fromType<vec3>(). Components are doubles so values round-trip exactly through
// config files; the renderer converts to QVector3D (floats) where it draws.
#include <QMetaType>

struct vec3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  // Exact component equality (what a round-trip must preserve); QVariant comparisons use it.
  friend bool operator==(const vec3& a, const vec3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  }
  friend bool operator!=(const vec3& a, const vec3& b) { return !(a == b); }
};

Q_DECLARE_METATYPE(vec3)
