#include "engine/render/multi_mesh_instance.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<uint64_t> next_multi_version{1};
}

void multi_mesh_instance::touch() { version_ = ++next_multi_version; }

void multi_mesh_instance::set_instance_count(int count) {
  count = std::max(0, count);
  transforms_.resize(size_t(count));
  colours_.resize(size_t(count), QVector4D(1, 1, 1, 1));
  touch();
}

void multi_mesh_instance::set_visible_instance_count(int count) {
  visible_count_ = count < 0 ? -1 : count;
  touch();
}

int multi_mesh_instance::visible_instance_count() const {
  return visible_count_ < 0 ? instance_count() : std::min(visible_count_, instance_count());
}

void multi_mesh_instance::set_instance_transform(int index, const QMatrix4x4& m) {
  if (index < 0 || index >= instance_count()) return;
  transforms_[size_t(index)] = m;
  touch();
}

QMatrix4x4 multi_mesh_instance::instance_transform(int index) const {
  if (index < 0 || index >= instance_count()) return QMatrix4x4();
  return transforms_[size_t(index)];
}

void multi_mesh_instance::set_instance_colour(int index, const QVector4D& c) {
  if (index < 0 || index >= instance_count()) return;
  colours_[size_t(index)] = c;
  touch();
}

QVector4D multi_mesh_instance::instance_colour(int index) const {
  if (index < 0 || index >= instance_count()) return QVector4D(1, 1, 1, 1);
  return colours_[size_t(index)];
}

aabb multi_mesh_instance::local_bounds() const {
  if (!mesh_resource) return aabb();
  if (bounds_version_ != version_ || bounds_mesh_version_ != mesh_resource->version()) {
    bounds_ = aabb();
    const aabb& mb = mesh_resource->bounds();
    const int n = visible_instance_count();
    for (int i = 0; i < n; ++i) bounds_.merge(mb.transformed(transforms_[size_t(i)]));
    bounds_version_ = version_;
    bounds_mesh_version_ = mesh_resource->version();
  }
  return bounds_;
}
