#pragma once
// Conversions between Qt's math types (the engine's API) and Bullet's. Internal to engine/physics.
#include <LinearMath/btTransform.h>

#include <QQuaternion>
#include <QVector3D>

namespace bullet_convert {

inline btVector3 to_bt(const QVector3D& v) {
  return btVector3(v.x(), v.y(), v.z());
}
inline QVector3D from_bt(const btVector3& v) {
  return QVector3D(float(v.x()), float(v.y()), float(v.z()));
}
inline btQuaternion to_bt(const QQuaternion& q) {
  return btQuaternion(q.x(), q.y(), q.z(), q.scalar());
}
inline QQuaternion from_bt(const btQuaternion& q) {
  return QQuaternion(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}
inline btTransform to_bt(const QVector3D& position, const QQuaternion& rotation) {
  return btTransform(to_bt(rotation.normalized()), to_bt(position));
}

}  // namespace bullet_convert
