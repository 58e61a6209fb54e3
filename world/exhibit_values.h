#pragma once
// exhibit_values: small readers and maths shared by the stage builders and presenters.
//
// Measurement dictionaries come from the models, but present() is also handed records from the
// workshop and the session restore: every reader takes a fallback for a missing or unusable value
// (a non-finite number counts as missing), so a short record never moves a part to NaN.
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QQuaternion>
#include <QVector3D>

class node3d;

class exhibit_values {
public:
  static double number(const QVariantMap& values, const QString& key, double fallback = 0.0);
  static bool flag(const QVariantMap& values, const QString& key, bool fallback = false);
  static QString text(const QVariantMap& values, const QString& key,
                      const QString& fallback = QString());
  // A 3-vector from a QVector3D or a list of three numbers; `fallback` otherwise.
  static QVector3D vector(const QVariant& value, const QVector3D& fallback = QVector3D());

  // The fractional part in [0, 1) (also for negative x); 0 for a non-finite x.
  static double frac(double x);
  static double lerp(double a, double b, double t) { return a + (b - a) * t; }
  static QVector3D lerp(const QVector3D& a, const QVector3D& b, double t) {
    return a + (b - a) * float(t);
  }
  static double clamp01(double x);
  // The shortest rotation turning +y onto `direction` (identity for a zero direction).
  static QQuaternion up_to(const QVector3D& direction);
  // A rotation by `angle` radians about +z (a roll in the exhibit's plane).
  static QQuaternion roll(double angle);
  // A rotation by `angle` radians about +y.
  static QQuaternion yaw(double angle);

  // Scales a box node so that it is drawn with full extents `size`, whatever box it was built
  // from (its mesh stays shared and untouched). A node without a box mesh is scaled to `size`.
  static void fit_box(node3d* node, const QVector3D& size);
  // Scales a box or cylinder node vertically so that it is drawn `height` tall.
  static void fit_height(node3d* node, float height);
};
