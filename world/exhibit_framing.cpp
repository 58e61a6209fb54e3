#include "world/exhibit_framing.h"

#include <QQuaternion>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/label3d.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/visual_instance3d.h"

namespace {

// Nearer than this in front of the camera counts as behind it.
constexpr float IN_FRONT = 0.05f;
// Meshes up to this many points are outlined by their points, larger ones by their box.
constexpr size_t MESH_POINTS = 4096;
// A ground slab is at least this wide both ways (metres) and flatter than this share of it.
constexpr float SLAB_ACROSS = 3.0f;
constexpr float SLAB_FLATNESS = 0.08f;
// ... and its top no higher than this above the lowest point of everything else.
constexpr float GROUND_REACH = 0.1f;

// Everything drawn under a root, with its box in world space.
struct drawn {
  const visual_instance3d* visual;
  aabb box;
};

void gather(const node3d* node, const QList<const node3d*>& skip, QList<drawn>& out) {
  if (!node || !node->is_visible() || skip.contains(node)) return;
  if (auto* visual = qobject_cast<const visual_instance3d*>(node))
    out << drawn{visual, visual->local_bounds().transformed(visual->world_transform())};
  for (const node3d* child : node->children()) gather(child, skip, out);
}

bool flat_and_wide(const aabb& box) {
  const QVector3D size = box.size();
  const float across = std::min(size.x(), size.z());
  return across >= SLAB_ACROSS && size.y() < SLAB_FLATNESS * across;
}

void outline_of(const visual_instance3d* node, const QMatrix4x4& view,
                QList<exhibit_framing::mark>& out) {
  if (auto* label = qobject_cast<const label3d*>(node)) {
    if (label->text().isEmpty()) return;
    const QVector3D centre = view.map(label->world_position());
    if (label->fixed_size) {
      out << exhibit_framing::mark{centre, QSizeF(label->image_size()) * 0.5};
      return;
    }
    const QSizeF size = label->world_size();
    const float w = float(size.width()) * 0.5f, h = float(size.height()) * 0.5f;
    const QMatrix4x4 m = view * label->world_transform();
    for (float dx : {-w, w})
      for (float dy : {-h, h})
        out << exhibit_framing::mark{
            label->billboard ? centre + QVector3D(dx, dy, 0) : m.map(QVector3D(dx, dy, 0)), {}};
    return;
  }
  const QMatrix4x4 m = view * node->world_transform();
  if (auto* shape = qobject_cast<const mesh_instance*>(node);
      shape && shape->mesh_resource && !shape->mesh_resource->is_skinned() &&
      shape->mesh_resource->data().positions.size() <= MESH_POINTS) {
    // A small mesh by its own points: a ring's box would reach well past the ring.
    for (const QVector3D& p : shape->mesh_resource->data().positions)
      out << exhibit_framing::mark{m.map(p), {}};
    return;
  }
  const aabb box = node->local_bounds();
  if (box.is_empty()) return;
  for (int i = 0; i < 8; ++i) out << exhibit_framing::mark{m.map(box.corner(i)), {}};
}

}  // namespace

QMatrix4x4 exhibit_framing::orbit_view(const QVector3D& target, float yaw, float pitch,
                                       float distance) {
  QMatrix4x4 rig;
  rig.translate(target);
  rig.rotate(QQuaternion::fromAxisAndAngle(0, 1, 0, qRadiansToDegrees(yaw)) *
             QQuaternion::fromAxisAndAngle(1, 0, 0, qRadiansToDegrees(pitch)));
  rig.translate(0, 0, distance);
  return rig.inverted();
}

QList<exhibit_framing::mark> exhibit_framing::outline(const QList<const node3d*>& roots,
                                                      const QList<const node3d*>& skip,
                                                      const QMatrix4x4& view) {
  QList<drawn> all;
  for (const node3d* root : roots) gather(root, skip, all);
  // A wide, flat slab at the very bottom (a floor, a table top, a base plate) is the ground the
  // exhibit stands on: it may run out of the picture. (A flat ring higher up, such as an orbit,
  // is part of the exhibit.)
  float lowest = std::numeric_limits<float>::max();
  for (const drawn& d : all)
    if (!d.box.is_empty() && !flat_and_wide(d.box) && !qobject_cast<const label3d*>(d.visual))
      lowest = std::min(lowest, d.box.min.y());
  QList<mark> out;
  for (const drawn& d : all) {
    const bool ground = !qobject_cast<const label3d*>(d.visual) && !d.box.is_empty() &&
                        flat_and_wide(d.box) && d.box.max.y() <= lowest + GROUND_REACH;
    if (!ground) outline_of(d.visual, view, out);
  }
  return out;
}

exhibit_framing::lens exhibit_framing::fit(const QList<mark>& outline, float fov_deg,
                                           const QSizeF& control, const QList<QRectF>& areas) {
  lens best;
  if (control.width() < 1 || control.height() < 1) return best;
  const double t = std::tan(qDegreesToRadians(double(std::clamp(fov_deg, 1.0f, 170.0f))) * 0.5);
  const double aspect = control.width() / control.height();
  // Each mark in device units at zoom 1 (x / depth, y / depth scaled), with its constant half
  // size in device units.
  struct placed {
    double x, y, half_w, half_h;
  };
  QList<placed> marks;
  for (const mark& m : outline) {
    const QVector3D& p = m.at;
    if (p.z() > -IN_FRONT || !std::isfinite(p.x()) || !std::isfinite(p.y())) continue;
    marks << placed{p.x() / -p.z() / (t * aspect), p.y() / -p.z() / t,
                    2.0 * m.half_pixels.width() / control.width(),
                    2.0 * m.half_pixels.height() / control.height()};
  }
  if (marks.isEmpty()) return best;
  // The extent of everything at a zoom: points move with the zoom, pixel sizes do not.
  struct extent {
    double left, right, bottom, top;
  };
  auto extent_at = [&marks](double zoom) {
    extent e{1e30, -1e30, 1e30, -1e30};
    for (const placed& m : marks) {
      e.left = std::min(e.left, zoom * m.x - m.half_w), e.right = std::max(e.right, zoom * m.x + m.half_w);
      e.bottom = std::min(e.bottom, zoom * m.y - m.half_h), e.top = std::max(e.top, zoom * m.y + m.half_h);
    }
    return e;
  };
  double best_zoom = -1.0;
  for (const QRectF& raw : areas) {
    const QRectF area = raw.adjusted(raw.width() * MARGIN, raw.height() * MARGIN,
                                     -raw.width() * MARGIN, -raw.height() * MARGIN);
    if (area.width() < 8 || area.height() < 8) continue;
    // The area in device units (y up).
    const double left = 2.0 * area.left() / control.width() - 1.0;
    const double right = 2.0 * area.right() / control.width() - 1.0;
    const double top = 1.0 - 2.0 * area.top() / control.height();
    const double bottom = 1.0 - 2.0 * area.bottom() / control.height();
    auto fits = [&](double zoom) {
      const extent e = extent_at(zoom);
      return e.right - e.left <= right - left && e.top - e.bottom <= top - bottom;
    };
    // The largest zoom that fits (the extent only grows with the zoom).
    double zoom = MIN_ZOOM;
    if (fits(MAX_ZOOM)) {
      zoom = MAX_ZOOM;
    } else if (fits(MIN_ZOOM)) {
      double lo = MIN_ZOOM, hi = MAX_ZOOM;
      for (int i = 0; i < 40; ++i) {
        const double mid = 0.5 * (lo + hi);
        (fits(mid) ? lo : hi) = mid;
      }
      zoom = lo;
    }
    if (zoom <= best_zoom) continue;
    best_zoom = zoom;
    const extent e = extent_at(zoom);
    best.zoom = float(zoom);
    best.shift = QPointF((left + right) * 0.5 - (e.left + e.right) * 0.5,
                         (top + bottom) * 0.5 - (e.bottom + e.top) * 0.5);
  }
  return best;
}
