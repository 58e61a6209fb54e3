/*
 * Picks things under the pointer in two ways. On screen, project turns world points into viewport
 * positions and nearest_on_screen chooses among them; in the world, nearest_hit tests a ray
 * against spheres and on_plane finds where it crosses a level. No state is kept between calls.
 */
#include "inventions/bench_picking.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <limits>

QPointF bench_picking::to_viewport(const QPointF& p, const QSizeF& surface,
                                   const QSizeF& viewport) {
  // The floor of 1 avoids dividing by zero on an empty surface. With a 500 wide surface and a 1000
  // wide viewport, x 120 becomes 240.
  return QPointF(p.x() * viewport.width() / std::max(1.0, surface.width()),
                 p.y() * viewport.height() / std::max(1.0, surface.height()));
}

double bench_picking::ray_distance(const QVector3D& point, const QVector3D& origin,
                                   const QVector3D& direction) {
  const double t = QVector3D::dotProduct(point - origin, direction);
  // Written as a negation so that a NaN also counts as a miss.
  if (!(t > 0)) return std::numeric_limits<double>::infinity();
  return double((point - (origin + direction * float(t))).length());
}

QList<std::optional<QPointF>> bench_picking::project(const camera3d& camera, const QSizeF& viewport,
                                                     const QList<QVector3D>& points) {
  QList<std::optional<QPointF>> out;
  out.reserve(points.size());
  for (const QVector3D& p : points) {
    // A point behind the camera still takes a slot, so result indexes match the input.
    if (camera.is_position_behind(p))
      out.append(std::nullopt);
    else
      out.append(camera.unproject_position(p, viewport));
  }
  return out;
}

int bench_picking::nearest_on_screen(const QList<std::optional<QPointF>>& points, const QPointF& at,
                                     double radius) {
  int best = -1;
  double best_distance = radius;
  for (qsizetype i = 0; i < points.size(); ++i) {
    if (!points[i]) continue;
    const double d = QLineF(*points[i], at).length();
    if (d < best_distance) {
      best = int(i);
      best_distance = d;
    }
  }
  return best;
}

int bench_picking::nearest_hit(const ray3d& ray, const QList<QVector3D>& centres,
                               const QList<double>& radii) {
  int best = -1;
  double best_distance = std::numeric_limits<double>::infinity();
  for (qsizetype i = 0; i < centres.size() && i < radii.size(); ++i) {
    // Hits are ranked by distance to the centre, not to the sphere's surface, so a big sphere can
    // lose to a small one whose centre is closer.
    if (!(ray_distance(centres[i], ray.origin, ray.direction) < radii[i])) continue;
    const double d = double((centres[i] - ray.origin).length());
    if (d < best_distance) {
      best = int(i);
      best_distance = d;
    }
  }
  return best;
}

std::optional<QVector3D> bench_picking::on_plane(const ray3d& ray, double height) {
  return ray.intersect_plane(QVector3D(0, 1, 0), QVector3D(0, float(height), 0));
}
