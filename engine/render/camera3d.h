#pragma once
// camera3d: a perspective or orthographic camera looking along its node's -z axis. Screen points
// are in viewport pixels with (0, 0) at the top-left, like widget coordinates (callers pass the
// viewport size in the same units as the point).
#include <QMatrix4x4>
#include <QPointF>
#include <QSizeF>
#include <optional>

#include "engine/render/node3d.h"
#include "engine/render/ray3d.h"

class camera3d : public node3d {
  Q_OBJECT
public:
  enum class projection_kind { perspective, orthographic };
  using node3d::node3d;

  projection_kind projection = projection_kind::perspective;
  float fov = 75.0f;     // vertical field of view, degrees (perspective)
  float size = 10.0f;    // vertical extent in metres (orthographic)
  float near_plane = 0.05f;
  float far_plane = 4000.0f;
  // An off-centre lens: the picture is magnified by `lens_zoom` and moved by `lens_shift`
  // (normalised device units: 1 is half the viewport, x right, y up). Identity by default.
  // Rendering, rays and projections all follow it, so a view can centre its subject in the
  // part of the viewport that nothing covers. A projection_override is used as it is.
  float lens_zoom = 1.0f;
  QPointF lens_shift;
  // A projection of its own in place of the one made from fov or size (a headset's eye, whose
  // frustum is asymmetric). Its near and far planes should match near_plane and far_plane.
  std::optional<QMatrix4x4> projection_override;

  QMatrix4x4 view_matrix() const;  // world -> camera
  QMatrix4x4 projection_matrix(float aspect) const;
  // The largest tangents of the view's half angles, sideways and up/down (perspective; the lens
  // included), for fitting things such as shadow maps around what can be seen.
  QSizeF half_angle_tangents(float aspect) const;

  // The ray through a screen point: origin on the near plane (orthographic: the point's place on
  // the near plane; perspective: the camera position) and unit direction.
  QVector3D project_ray_origin(const QPointF& screen, const QSizeF& viewport) const;
  QVector3D project_ray_normal(const QPointF& screen, const QSizeF& viewport) const;
  ray3d project_ray(const QPointF& screen, const QSizeF& viewport) const;
  // World point -> screen point. Points behind the camera give a mirrored result: check
  // is_position_behind first.
  QPointF unproject_position(const QVector3D& world, const QSizeF& viewport) const;
  bool is_position_behind(const QVector3D& world) const;
};
