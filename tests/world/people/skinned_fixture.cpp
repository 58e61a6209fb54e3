/*
 * Builds a node tree of bones and a skinned mesh over it, with no asset file involved. make()
 * places the bones first, reads their world positions to lay out the vertices, then binds every
 * bone at that pose and packs the vertices into mesh arrays. The order matters: a bone moved after
 * its vertices were written would no longer sit at the joint they were measured from. in_frame()
 * is a separate helper that compares two nodes of such a tree.
 */
#include "skinned_fixture.h"

#include <array>

#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/skeleton3d.h"
#include "engine/render/standard_material.h"

namespace skinned_fixture {

// Goes from the node's space to the world and back down into the frame. QMatrix4x4::inverted()
// gives the identity for a singular matrix, so a frame scaled to zero yields the plain world
// transform.
QMatrix4x4 in_frame(const node3d* frame_node, const node3d* node) {
  return frame_node->world_transform().inverted() * node->world_transform();
}

node3d* make(int* sole_vertices) {
  auto* root = new node3d(QStringLiteral("FixtureHuman"));
  auto* skeleton = new skeleton3d(QStringLiteral("Skeleton"));
  root->add_child(skeleton);
  auto bone = [&](const QString& name, node3d* parent, const QVector3D& at) {
    auto* b = new node3d(name);
    parent->add_child(b);
    b->set_position(at);
    return b;
  };
  node3d* pelvis = bone(QStringLiteral("Bip01 Pelvis"), skeleton, {0.0f, 0.95f, 0.0f});

  auto* body = new mesh_instance(QStringLiteral("Body"));
  root->add_child(body);

  struct vertex {
    QVector3D at;  // model space
    std::array<int, 2> bones;
    std::array<float, 2> weights;
  };
  std::vector<vertex> vertices;
  std::vector<node3d*> bones;
  // Returns the bone's slot, appending it on first sight. The slots become the joint numbers in
  // the vertices, so add_bone() below must run in this same order.
  auto index_of = [&](node3d* b) {
    for (size_t i = 0; i < bones.size(); ++i)
      if (bones[i] == b) return int(i);
    bones.push_back(b);
    return int(bones.size()) - 1;
  };
  // Claims slot 0, which the pelvis vertex below names as a literal.
  index_of(pelvis);
  int soles = 0;
  for (int side : {-1, 1}) {
    const float s = float(side);
    const QString tag = side > 0 ? QStringLiteral("L ") : QStringLiteral("R ");
    node3d* thigh = bone(QStringLiteral("Bip01 ") + tag + "Thigh", pelvis, {0, -0.05f, s * 0.1f});
    // Bent knee: the calf sits forward (model -x) of straight below the thigh.
    node3d* calf = bone(QStringLiteral("Bip01 ") + tag + "Calf", thigh, {-0.12f, -0.4f, 0.0f});
    node3d* upper =
        bone(QStringLiteral("Bip01 ") + tag + "UpperArm", pelvis, {0.0f, 0.45f, s * 0.2f});
    node3d* fore =
        bone(QStringLiteral("Bip01 ") + tag + "Forearm", upper, {-0.06f, -0.26f, s * 0.08f});
    // The right side runs first and takes slots 1 to 4; the left side takes 5 to 8.
    const int it = index_of(thigh), ic = index_of(calf), iu = index_of(upper), iff = index_of(fore);
    const QVector3D c = calf->world_transform().map(QVector3D());
    const QVector3D f = fore->world_transform().map(QVector3D());
    const QVector3D t = thigh->world_transform().map(QVector3D());
    // Heel and toe of the foot, 0.45 m below the calf's joint.
    vertices.push_back({c + QVector3D(0.05f, -0.45f, 0.0f), {ic, ic}, {1.0f, 0.0f}});
    vertices.push_back({c + QVector3D(-0.12f, -0.45f, 0.0f), {ic, ic}, {1.0f, 0.0f}});
    vertices.push_back({c + QVector3D(0.0f, -0.4f, s * 0.04f), {ic, ic}, {1.0f, 0.0f}});
    // The calf joint stands at 0.95 - 0.05 - 0.4 = 0.5 m, so these three lie at 0.05, 0.05 and 0.1
    // m, under the 0.2 m limit of the count.
    soles += 3;
    // Shared half and half, so the knee vertex follows both the thigh and the calf.
    vertices.push_back({c, {it, ic}, {0.5f, 0.5f}});
    vertices.push_back({t, {it, it}, {1.0f, 0.0f}});
    vertices.push_back({f + QVector3D(0, -0.25f, 0), {iff, iff}, {1.0f, 0.0f}});
    vertices.push_back({f, {iu, iff}, {0.5f, 0.5f}});
    vertices.push_back({pelvis->world_transform().map(QVector3D()), {0, 0}, {1.0f, 0.0f}});
    vertices.push_back({upper->world_transform().map(QVector3D()), {iu, iu}, {1.0f, 0.0f}});
  }
  // The bind matrix takes a body vertex into the bone's space. At this pose bone world times bind
  // equals body world, so the mesh starts undeformed.
  for (size_t i = 0; i < bones.size(); ++i)
    skeleton->add_bone(bones[i], bones[i]->world_transform().inverted() * body->world_transform());

  mesh::arrays a;
  for (const vertex& v : vertices) {
    a.positions.push_back(v.at);
    // The two spare joint slots name bone 0 but carry weight 0, so they add nothing.
    a.joints.push_back({uint16_t(v.bones[0]), uint16_t(v.bones[1]), 0, 0});
    a.weights.push_back(QVector4D(v.weights[0], v.weights[1], 0, 0));
  }
  for (uint32_t i = 0; i + 2 < a.positions.size(); i += 3)
    a.indices.insert(a.indices.end(), {i, i + 1, i + 2});
  auto m = std::make_shared<mesh>();
  m->set_name(QStringLiteral("Body"));
  m->set_arrays(std::move(a));
  body->mesh_resource = m;
  body->material_override = standard_material::make(QColor(200, 180, 160));
  body->skeleton = skeleton;
  if (sole_vertices) *sole_vertices = soles;
  return root;
}

}  // namespace skinned_fixture
