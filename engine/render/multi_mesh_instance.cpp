/*
 * Holds the per-copy transforms and colours of one mesh and derives bounds and spatial groups from
 * them. Each effective change goes through touch(), which takes a new version from a counter
 * shared by all instances. The const queries compare that version and the mesh's with those they
 * last worked from, and recompute only on a difference. Both are needed because the mesh can be
 * rebuilt or swapped without touch() being called.
 */
#include "engine/render/multi_mesh_instance.h"

#include <algorithm>
#include <atomic>
#include <numeric>

namespace {
std::atomic<uint64_t> next_multi_version{1};
}

void multi_mesh_instance::touch() { version_ = ++next_multi_version; }

// Resizes both arrays together, so an index checked against the transforms is valid for the
// colours too.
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

// The limit is clamped here rather than when set, so it survives resizing: a limit of 10 with 4
// copies gives 4, and 10 once there are 20.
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

const std::vector<int>& multi_mesh_instance::group_order() const {
  make_groups();
  return group_order_;
}

const std::vector<multi_mesh_instance::copy_group>& multi_mesh_instance::groups() const {
  make_groups();
  return groups_;
}

// Without a mesh the order is still filled with 0..n-1, but there are no groups. A rebuild changes
// the vectors that group_order() and groups() return by reference.
void multi_mesh_instance::make_groups() const {
  const uint64_t mesh_version = mesh_resource ? mesh_resource->version() : 0;
  if (groups_version_ == version_ && groups_mesh_version_ == mesh_version) return;
  groups_version_ = version_;
  groups_mesh_version_ = mesh_version;
  const int n = visible_instance_count();
  group_order_.resize(size_t(n));
  std::iota(group_order_.begin(), group_order_.end(), 0);
  groups_.clear();
  if (!mesh_resource || n == 0) return;
  const aabb& mb = mesh_resource->bounds();
  std::vector<QVector3D> centres(static_cast<size_t>(n));
  // The translation column is where the mesh's origin lands; that point stands for the copy when
  // splitting.
  for (int i = 0; i < n; ++i) centres[size_t(i)] = transforms_[size_t(i)].column(3).toVector3D();
  // Halve each run at the median of its copies' places along the run's longest side until
  // the runs are small enough.
  std::vector<std::pair<int, int>> runs{{0, n}};
  // Each run is a range of group_order_ still to be split. 100 copies become 50 + 50 and then four
  // groups of 25; 33 become 16 + 17.
  while (!runs.empty()) {
    const auto [first, count] = runs.back();
    runs.pop_back();
    auto begin = group_order_.begin() + first, end = begin + count;
    if (count <= GROUP_SIZE) {
      copy_group g;
      g.first = first;
      g.count = count;
      for (auto it = begin; it != end; ++it) {
        const QMatrix4x4& t = transforms_[size_t(*it)];
        g.bounds.merge(mb.transformed(t));
        g.largest_scale = std::max(g.largest_scale, ::largest_scale(t));
      }
      groups_.push_back(g);
      continue;
    }
    aabb spread;
    for (auto it = begin; it != end; ++it) spread.expand(centres[size_t(*it)]);
    const QVector3D size = spread.size();
    const int axis = size.x() >= size.y() && size.x() >= size.z() ? 0 : (size.y() >= size.z() ? 1 : 2);
    const int half = count / 2;
    // Only partitions the run around its middle, which is cheaper than sorting and leaves other
    // runs untouched. Halving by count rather than by position also ends when all copies share one
    // place.
    std::nth_element(begin, begin + half, end, [&](int a, int b) {
      return centres[size_t(a)][axis] < centres[size_t(b)][axis];
    });
    runs.push_back({first + half, count - half});
    runs.push_back({first, half});
  }
  std::sort(groups_.begin(), groups_.end(),
            [](const copy_group& a, const copy_group& b) { return a.first < b.first; });
}
