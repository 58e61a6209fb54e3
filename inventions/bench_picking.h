#pragma once
// bench_picking: the pointer maths of the two workbench screens (the solar playground and the
// 3D build screen), as plain functions of a camera and a viewport size, so they can be checked
// with a synthetic camera and no window.
//
// Positions on the screens' 3D surface are widget pixels; the camera works in viewport pixels
// (to_viewport scales per axis). Ties always go to the earlier candidate in the caller's order.
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QVector3D>
#include <optional>

#include "engine/render/camera3d.h"
#include "engine/render/ray3d.h"

class bench_picking {
 public:
  // A widget point scaled per axis by viewport size / surface size.
  static QPointF to_viewport(const QPointF& surface_point, const QSizeF& surface,
                             const QSizeF& viewport);

  // Distance from `point` to the ray (origin, unit direction); infinity when the point lies at
  // or behind the origin, so nothing behind the camera is ever hit.
  static double ray_distance(const QVector3D& point, const QVector3D& origin,
                             const QVector3D& direction);

  // The screen positions of world points (nullopt for a point behind the camera).
  static QList<std::optional<QPointF>> project(const camera3d& camera, const QSizeF& viewport,
                                               const QList<QVector3D>& points);

  // Index of the screen point nearest to `at` strictly within `radius` pixels, else -1.
  static int nearest_on_screen(const QList<std::optional<QPointF>>& points, const QPointF& at,
                               double radius);

  // Index of the sphere (centre, radius) the ray passes through (ray_distance below the
  // radius) whose centre is nearest to the ray's origin, else -1.
  static int nearest_hit(const ray3d& ray, const QList<QVector3D>& centres,
                         const QList<double>& radii);

  // Where the ray meets the horizontal plane at `height`; nothing when it runs parallel or the
  // plane lies behind it.
  static std::optional<QVector3D> on_plane(const ray3d& ray, double height);
};
