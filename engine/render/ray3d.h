#pragma once
// ray3d: a half line (origin, unit direction) with the intersections callers ask of it.
#include <QVector3D>
#include <cmath>
#include <optional>

class ray3d {
public:
  QVector3D origin;
  QVector3D direction{0, 0, -1};

  QVector3D at(float t) const { return origin + direction * t; }

  // Point where the ray meets the plane through `point` with `normal`; nothing when parallel or
  // when the plane lies behind the origin.
  std::optional<QVector3D> intersect_plane(const QVector3D& normal, const QVector3D& point) const {
    const float denom = QVector3D::dotProduct(normal, direction);
    if (std::fabs(denom) < 1e-9f) return std::nullopt;
    const float t = QVector3D::dotProduct(point - origin, normal) / denom;
    if (t < 0) return std::nullopt;
    return at(t);
  }
  // Distance along the ray to the sphere's surface (0 when the origin is inside); nothing when
  // missed or behind.
  std::optional<float> intersect_sphere(const QVector3D& centre, float radius) const {
    const QVector3D off = centre - origin;
    const float along = QVector3D::dotProduct(off, direction);
    const float side2 = off.lengthSquared() - along * along;
    if (side2 > radius * radius) return std::nullopt;
    const float half = std::sqrt(std::max(0.0f, radius * radius - side2));
    if (along + half < 0) return std::nullopt;
    return std::max(0.0f, along - half);
  }
};
