/*
 * Projects a sphere's centre onto the ray and compares the squared sideways offset with the
 * squared radius; nearest() keeps the smallest surface distance found below reach.
 */
#include "world/pick_sphere_test.h"

#include <algorithm>
#include <cmath>

std::optional<float> pick_sphere_test::surface_distance(const QVector3D& centre, float radius,
                                                        const QVector3D& origin,
                                                        const QVector3D& direction) {
  const QVector3D offset = centre - origin;
  const float along = QVector3D::dotProduct(offset, direction);
  const float side2 = offset.lengthSquared() - along * along;
  if (!(along > 0.0f) || !(side2 <= radius * radius)) return std::nullopt;
  // With along 5, side2 9 and radius 5 the half chord is 4 and the result 1; from inside the
  // sphere the difference is negative and becomes 0.
  return std::max(0.0f, along - std::sqrt(std::max(0.0f, radius * radius - side2)));
}

pick_sphere_test::result pick_sphere_test::nearest(const std::vector<candidate>& candidates,
                                                   const QVector3D& origin,
                                                   const QVector3D& direction, float reach) {
  result best;
  // Starting from reach makes it an exclusive limit; a miss returns reach with index -1.
  best.distance = reach;
  for (int i = 0; i < int(candidates.size()); ++i) {
    const candidate& c = candidates[size_t(i)];
    if (!c.eligible) continue;
    const auto near = surface_distance(c.centre, c.radius, origin, direction);
    if (near && *near < best.distance) {
      best.distance = *near;
      best.index = i;
    }
  }
  return best;
}
