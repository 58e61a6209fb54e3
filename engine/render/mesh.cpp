/*
 * Checks and stores vertex arrays and derives what depends on them. set_arrays() validates its
 * input, fills in missing normals through smooth_normals() and hands over to assign(), which
 * replaces the data, bounds and version together. Generated shapes may call assign() directly and
 * then have to supply consistent arrays themselves.
 */
#include "engine/render/mesh.h"

#include <atomic>

namespace {
size_t vertices_per(mesh::primitive_kind kind) {
  switch (kind) {
    case mesh::primitive_kind::triangles: return 3;
    case mesh::primitive_kind::lines: return 2;
    case mesh::primitive_kind::points: return 1;
  }
  return 3;
}
// Versions are unique across meshes so a renderer cache can never mistake a new mesh for an old
// one that lived at the same address.
std::atomic<uint64_t> next_version{1};
} // namespace

// Drops the coarse shape, so set_coarse() has to come after this call, not before.
void mesh::assign(arrays data, primitive_kind kind) {
  data_ = std::move(data);
  kind_ = kind;
  bounds_ = aabb();
  for (const QVector3D& p : data_.positions) bounds_.expand(p);
  version_ = ++next_version;
  coarse_.reset();
  coarse_error_ = 0;
}

void mesh::set_coarse(std::shared_ptr<mesh> m, float error) {
  coarse_ = std::move(m);
  coarse_error_ = coarse_ ? std::max(0.0f, error) : 0.0f;
}

bool mesh::set_arrays(arrays data, primitive_kind kind, bool compute_normals) {
  const size_t n = data.positions.size();
  auto fits = [n](size_t size) { return size == 0 || size == n; };
  if (!fits(data.normals.size()) || !fits(data.uvs.size()) || !fits(data.colours.size()) ||
      !fits(data.joints.size()) || !fits(data.weights.size()))
    return false;
  // Skinning needs both arrays or neither; fits() alone would let one of them be empty.
  if (data.joints.size() != data.weights.size()) return false;
  for (uint32_t i : data.indices)
    if (i >= n) return false;
  const size_t per = vertices_per(kind);
  const size_t count = data.indices.empty() ? n : data.indices.size();
  if (count % per != 0) return false;
  if (compute_normals && data.normals.empty() && kind == primitive_kind::triangles && n > 0) {
    // Without indices each vertex belongs to one triangle, so the normals come out flat per face.
    std::vector<uint32_t> idx = data.indices;
    if (idx.empty())
      for (uint32_t i = 0; i < n; ++i) idx.push_back(i);
    data.normals = smooth_normals(data.positions, idx);
  }
  assign(std::move(data), kind);
  return true;
}

int mesh::primitive_count() const {
  const size_t count = data_.indices.empty() ? data_.positions.size() : data_.indices.size();
  return int(count / vertices_per(kind_));
}

std::vector<QVector3D> mesh::smooth_normals(const std::vector<QVector3D>& positions,
                                            const std::vector<uint32_t>& indices) {
  std::vector<QVector3D> normals(positions.size());
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    // Left unnormalised on purpose: its length is twice the triangle's area, which weights the
    // sums below. Indices are not checked here; set_arrays() has done so before calling.
    const QVector3D face =
        QVector3D::crossProduct(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  // Vertices used by no triangle, or whose faces cancel out, have no direction and get +y.
  for (QVector3D& v : normals) v = v.lengthSquared() > 0 ? v.normalized() : QVector3D(0, 1, 0);
  return normals;
}
