// The glTF loader (.gltf text and .glb binary) on bytes alone: no external file may be read.
// Properties: a refusal carries a reason; a loaded model holds only meshes whose arrays agree
// (one entry per position in every array, indices inside the vertex range, finite positions,
// joints inside the bone range) and skeletons whose matrices can be computed.
#include <cmath>

#include "engine/render/render.h"
#include "fuzz_target.h"

namespace {

void check_mesh(const mesh& m) {
  const mesh::arrays& a = m.data();
  const size_t n = a.positions.size();
  FUZZ_REQUIRE(a.normals.empty() || a.normals.size() == n);
  FUZZ_REQUIRE(a.uvs.empty() || a.uvs.size() == n);
  FUZZ_REQUIRE(a.colours.empty() || a.colours.size() == n);
  FUZZ_REQUIRE(a.joints.size() == a.weights.size());
  FUZZ_REQUIRE(a.joints.empty() || a.joints.size() == n);
  for (uint32_t i : a.indices) FUZZ_REQUIRE(i < n);
  for (const QVector3D& p : a.positions)
    FUZZ_REQUIRE(std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()));
  for (const auto& j : a.joints)
    for (uint16_t bone : j) FUZZ_REQUIRE(bone < skeleton3d::MAX_BONES);
}

void check_tree(const node3d* node, int depth) {
  FUZZ_REQUIRE(depth <= 300);
  if (const auto* mi = qobject_cast<const mesh_instance*>(node)) {
    if (mi->mesh_resource) check_mesh(*mi->mesh_resource);
    if (mi->skeleton) (void)mi->skeleton->skin_matrices(QMatrix4x4());
  }
  for (const node3d* child : node->children()) check_tree(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const gltf_loader::result r = gltf_loader::load_memory(bytes);
  if (!r.ok()) {
    FUZZ_REQUIRE(!r.error.isEmpty());
    return 0;
  }
  check_tree(r.root.get(), 0);
  return 0;
}
