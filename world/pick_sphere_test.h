#pragma once
// pick_sphere_test: the analytic ray test behind every pick, hover and interaction ray.
//
// A pick sphere is met when its centre lies ahead of the ray's origin (along > 0) and the ray
// passes within its radius; the distance reported is to the sphere's surface, 0 when the origin
// is inside. nearest() walks the candidates in order and keeps the first strictly nearer one, so
// of two spheres at the same distance the earlier wins. `direction` must be a unit vector;
// `reach` may be infinite.
#include <QVector3D>
#include <limits>
#include <optional>
#include <vector>

class pick_sphere_test {
public:
  struct candidate {
    QVector3D centre;
    float radius = 0.0f;
    bool eligible = true;  // false: skipped (hidden node, professional or bench out of reach)
  };
  struct result {
    int index = -1;  // into the candidates, -1 when nothing was met
    float distance = std::numeric_limits<float>::infinity();
  };

  static std::optional<float> surface_distance(const QVector3D& centre, float radius,
                                               const QVector3D& origin,
                                               const QVector3D& direction);
  static result nearest(const std::vector<candidate>& candidates, const QVector3D& origin,
                        const QVector3D& direction, float reach);
};
