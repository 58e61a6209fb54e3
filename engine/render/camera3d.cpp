/*
 * Builds the camera's view and projection matrices and uses them to turn screen points into world
 * rays and world points into screen points. Both directions go through the same two matrices, so a
 * lens change or an override moves picking and projection together.
 */
#include "engine/render/camera3d.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

QMatrix4x4 camera3d::view_matrix() const {
  bool ok = false;
  QMatrix4x4 w = world_transform();
  // Scale on a camera would skew rays; use the pure rigid part.
  node3d rigid;
  rigid.set_local_transform(w);
  QMatrix4x4 r;
  r.translate(rigid.position());
  r.rotate(rigid.rotation());
  QMatrix4x4 v = r.inverted(&ok);
  return ok ? v : QMatrix4x4();
}

QMatrix4x4 camera3d::projection_matrix(float aspect) const {
  if (projection_override) return *projection_override;
  QMatrix4x4 p;
  aspect = aspect > 0 ? aspect : 1.0f;
  // Keeps near positive and far beyond it, since equal planes would divide by zero in the
  // projection.
  const float n = std::max(1e-4f, near_plane), f = std::max(n * 1.001f, far_plane);
  if (projection == projection_kind::perspective) {
    p.perspective(std::clamp(fov, 0.01f, 179.0f), aspect, n, f);
  } else {
    const float h = size * 0.5f;
    p.ortho(-h * aspect, h * aspect, -h, h, n, f);
  }
  if (lens_zoom != 1.0f || !lens_shift.isNull()) {
    // Applied in clip space: x' = zoom x + shift w, so the shift is in device units.
    const float zoom = lens_zoom > 0.0f ? lens_zoom : 1.0f;
    // Multiplying from the left acts on clip coordinates before the divide by w: with zoom 2 and
    // shift 0.5, a device x of 0.1 lands at 2 * 0.1 + 0.5 = 0.7.
    QMatrix4x4 lens;
    lens(0, 0) = zoom;
    lens(1, 1) = zoom;
    lens(0, 3) = float(lens_shift.x());
    lens(1, 3) = float(lens_shift.y());
    p = lens * p;
  }
  return p;
}

QSizeF camera3d::half_angle_tangents(float aspect) const {
  aspect = aspect > 0 ? aspect : 1.0f;
  const float zoom = lens_zoom > 0.0f ? lens_zoom : 1.0f;
  const float t = std::tan(qDegreesToRadians(std::clamp(fov, 0.01f, 179.0f)) * 0.5f);
  // Device edges of -1 and 1 undo to (-1 - shift) / zoom and (1 - shift) / zoom; the larger
  // magnitude is (1 + |shift|) / zoom, which covers the wider side.
  return QSizeF(t * aspect * (1.0f + std::fabs(float(lens_shift.x()))) / zoom,
                t * (1.0f + std::fabs(float(lens_shift.y()))) / zoom);
}

namespace {
QVector3D ndc_of(const QPointF& s, const QSizeF& vp, float z) {
  const float w = float(std::max(1.0, vp.width())), h = float(std::max(1.0, vp.height()));
  // Screen y runs down and device y up, hence the flip: pixel (0, 0) becomes (-1, 1).
  return QVector3D(float(s.x()) / w * 2 - 1, 1 - float(s.y()) / h * 2, z);
}
} // namespace

ray3d camera3d::project_ray(const QPointF& screen, const QSizeF& viewport) const {
  const float aspect = float(viewport.width() / std::max(1.0, viewport.height()));
  const QMatrix4x4 inv = (projection_matrix(aspect) * view_matrix()).inverted();
  const QVector3D a = inv.map(ndc_of(screen, viewport, -1));
  const QVector3D b = inv.map(ndc_of(screen, viewport, 1));
  ray3d r;
  r.direction = (b - a).normalized();
  // Perspective rays all meet at the camera position, while orthographic ones are parallel and
  // need their own start.
  r.origin = projection == projection_kind::perspective ? world_position() : a;
  return r;
}

QVector3D camera3d::project_ray_origin(const QPointF& screen, const QSizeF& viewport) const {
  return project_ray(screen, viewport).origin;
}

QVector3D camera3d::project_ray_normal(const QPointF& screen, const QSizeF& viewport) const {
  return project_ray(screen, viewport).direction;
}

QPointF camera3d::unproject_position(const QVector3D& world, const QSizeF& viewport) const {
  const float aspect = float(viewport.width() / std::max(1.0, viewport.height()));
  QVector4D c = projection_matrix(aspect) * view_matrix() * QVector4D(world, 1);
  // A point level with the camera has w near 0; this avoids dividing by it.
  if (std::fabs(c.w()) < 1e-9f) c.setW(1e-9f);
  const float x = c.x() / c.w(), y = c.y() / c.w();
  return QPointF((x + 1) * 0.5 * viewport.width(), (1 - y) * 0.5 * viewport.height());
}

bool camera3d::is_position_behind(const QVector3D& world) const {
  // View space looks along -z, so points ahead have negative z. With near_plane 0.05, anything
  // less than 0.025 ahead counts as behind.
  return (view_matrix().map(world)).z() > -near_plane * 0.5f;
}
