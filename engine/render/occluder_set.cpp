#include "engine/render/occluder_set.h"

#include <algorithm>
#include <cmath>

void occluder_set::reset(const QVector3D& eye, float near_plane) {
  items_.clear();
  eye_ = eye;
  near_ = std::max(near_plane, 0.0f);
}

void occluder_set::add(const aabb& box, const QMatrix4x4& world) {
  if (box.is_empty()) return;
  bool invertible = false;
  const QMatrix4x4 to_local = world.inverted(&invertible);
  if (!invertible) return;
  item o;
  o.to_local = to_local;
  o.box = box;
  o.eye = to_local.map(eye_);
  // Every point of the occluder must lie beyond the near plane for it to hide anything: the
  // eye stays farther than twice the near distance (the near plane's corners are within that
  // for any usual field of view) from its box. The margin is worked out in the box's space.
  const float scale = std::min({world.column(0).toVector3D().length(),
                                world.column(1).toVector3D().length(),
                                world.column(2).toVector3D().length()});
  if (scale <= 0) return;
  const float margin = (2.0f * near_ + 0.01f) / scale;
  const aabb guard = box.grown(margin);
  const QVector3D& e = o.eye;
  if (e.x() >= guard.min.x() && e.x() <= guard.max.x() && e.y() >= guard.min.y() &&
      e.y() <= guard.max.y() && e.z() >= guard.min.z() && e.z() <= guard.max.z())
    return;
  const aabb world_box = box.transformed(world);
  const QVector3D s = world_box.size();
  const float area = std::max({s.x() * s.y(), s.y() * s.z(), s.x() * s.z()});
  const float d2 = std::max((world_box.center() - eye_).lengthSquared(), 1e-4f);
  o.weight = area / d2;
  items_.push_back(o);
}

void occluder_set::finish() {
  std::sort(items_.begin(), items_.end(),
            [](const item& a, const item& b) { return a.weight > b.weight; });
}

bool occluder_set::hides(const aabb& world_box) const {
  if (world_box.is_empty()) return false;
  for (const item& o : items_)
    if (hides(o, world_box)) return true;
  return false;
}

bool occluder_set::hides(const item& o, const aabb& b) const {
  for (int c = 0; c < 8; ++c) {
    const QVector3D p = o.to_local.map(b.corner(c));
    // The segment eye -> p against the box (slabs): where it enters, as a fraction of its length.
    const QVector3D d = p - o.eye;
    float enter = 0, leave = 1;
    for (int k = 0; k < 3; ++k) {
      const float lo = o.box.min[k], hi = o.box.max[k], from = o.eye[k], step = d[k];
      if (std::abs(step) < 1e-12f) {
        if (from < lo || from > hi) return false;
        continue;
      }
      float t0 = (lo - from) / step, t1 = (hi - from) / step;
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
      if (enter > leave) return false;
    }
    // It must pass through the box, not merely end on its surface (a box on or in the occluder,
    // like its own tiles, is not hidden by its face).
    const float length = d.length();
    if ((1.0f - enter) * length < 1e-3f || leave - enter < 1e-6f) return false;
  }
  return true;
}
