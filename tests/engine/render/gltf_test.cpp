// glTF loading from models written by the test itself.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "engine/render/render.h"
#include "gltf_fixture.h"

TEST(gltf_loader, keeps_names_hierarchy_materials_and_skin) {
  const gltf_loader::result r = gltf_loader::load_memory(gltf_fixture::skinned_quad());
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  node3d* armature = r.root->find_child("Armature", false);
  ASSERT_NE(armature, nullptr);
  auto* body = qobject_cast<mesh_instance*>(r.root->find_path("Armature/Body"));
  ASSERT_NE(body, nullptr);
  ASSERT_TRUE(body->mesh_resource);
  EXPECT_EQ(body->mesh_resource->name(), "Quad");
  EXPECT_EQ(body->mesh_resource->primitive_count(), 2);
  EXPECT_TRUE(body->mesh_resource->is_skinned());
  ASSERT_TRUE(body->material_override);
  EXPECT_EQ(body->material_override->name, "QuadPaint");
  auto* paint = dynamic_cast<standard_material*>(body->material_override.get());
  ASSERT_NE(paint, nullptr);
  EXPECT_EQ(paint->albedo, QColor(255, 0, 0));
  EXPECT_EQ(paint->cull, material::cull_mode::disabled);

  ASSERT_TRUE(body->skeleton);
  EXPECT_EQ(body->skeleton->name(), "Rig");
  ASSERT_EQ(body->skeleton->bone_count(), 2);
  EXPECT_EQ(body->skeleton->bone(0)->name(), "Root");
  EXPECT_EQ(body->skeleton->bone(1), r.root->find_path("Armature/Root/Tip"));
  EXPECT_NEAR(body->skeleton->bone(1)->world_position().y(), 0.5f, 1e-5f);
  // The bind pose leaves the mesh where it is.
  for (const QMatrix4x4& m : body->skeleton->skin_matrices(body->world_transform()))
    EXPECT_TRUE(qFuzzyCompare(m, QMatrix4x4()));
  // Moving the tip moves the matrix of the top vertices.
  body->skeleton->set_bone_pose_position(1, {1, 0.5f, 0});
  const auto mats = body->skeleton->skin_matrices(body->world_transform());
  EXPECT_NEAR(mats[1].map(QVector3D(0.5f, 1, 0)).x(), 1.5f, 1e-5f);
}

TEST(gltf_loader, refuses_bad_input) {
  struct row {
    const char* name;
    QByteArray data;
    bool loads;  // the document itself loads; the broken part is dropped with a warning
  };
  const row rows[] = {
      {"not json", "this is not a model", false},
      {"empty", QByteArray(), false},
      {"truncated binary", QByteArray("glTF\x02\0\0\0", 8), false},
      {"index accessor past its buffer", gltf_fixture::broken_indices(), true},
      {"position count beyond any buffer", gltf_fixture::huge_count(), true},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    const gltf_loader::result r = gltf_loader::load_memory(c.data);
    EXPECT_EQ(r.ok(), c.loads) << r.error.toStdString();
    if (!c.loads) {
      EXPECT_FALSE(r.error.isEmpty());
    }
    if (c.loads) {
      auto* body = qobject_cast<mesh_instance*>(r.root->find_path("Armature/Body"));
      ASSERT_NE(body, nullptr);
      EXPECT_FALSE(body->mesh_resource);  // nothing half-read is drawn
      EXPECT_FALSE(r.warnings.isEmpty());
    }
  }
}

TEST(gltf_loader, reads_files_only_inside_the_model_folder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QDir(dir.path()).mkdir("model");
  {
    QFile secret(dir.filePath("outside.bin"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write(QByteArray(336, '\0'));
  }
  const QString path = dir.filePath("model/outside.gltf");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(gltf_fixture::outside_buffer());
  }
  const gltf_loader::result r = gltf_loader::load_file(path);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.contains("outside")) << r.error.toStdString();
  EXPECT_FALSE(gltf_loader::load_file(dir.filePath("missing.gltf")).ok());
}

// Offsets near 2^64 used to wrap the bounds sums so the check passed and the loader read outside
// its buffers; the image decoder was handed a buffer view reaching past its buffer unchecked; an
// accessor without data took memory for any count; a binary buffer of length 0 made tinygltf
// throw out of the loader and deep nesting overflowed its recursion. Each case is refused or
// drops the broken mesh with a warning.
TEST(gltf_loader, hostile_documents_never_reach_outside_a_buffer_or_end_the_game) {
  const gltf_loader::result good = gltf_loader::load_memory(gltf_fixture::textured_quad());
  ASSERT_TRUE(good.ok()) << good.error.toStdString();
  auto* good_body = qobject_cast<mesh_instance*>(good.root->find_path("Armature/Body"));
  ASSERT_NE(good_body, nullptr);
  auto* paint = dynamic_cast<standard_material*>(good_body->material_override.get());
  ASSERT_TRUE(paint && paint->albedo_texture);
  EXPECT_EQ(paint->albedo_texture->image().size(), QSize(4, 4));
  EXPECT_TRUE(gltf_loader::load_memory(gltf_fixture::binary_quad()).ok());

  for (const gltf_fixture::hostile_case& c : gltf_fixture::hostile_documents()) {
    SCOPED_TRACE(c.name);
    const gltf_loader::result r = gltf_loader::load_memory(c.data);
    EXPECT_EQ(r.ok(), c.loads) << r.error.toStdString();
    if (!c.loads) {
      EXPECT_TRUE(r.error.contains(c.why)) << r.error.toStdString();
      continue;
    }
    auto* body = r.root ? qobject_cast<mesh_instance*>(r.root->find_path("Armature/Body")) : nullptr;
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->mesh_resource);  // nothing half-read is drawn
    EXPECT_TRUE(r.warnings.join('\n').contains(c.why)) << r.warnings.join('\n').toStdString();
  }
}

// Brackets and escaped quotes inside texts are no nesting.
TEST(gltf_loader, brackets_inside_texts_do_not_count_as_nesting) {
  const QByteArray named = "{\"asset\":{\"version\":\"2.0\"},\"nodes\":[{\"name\":\"" +
                           QByteArray(1000, '[') + "\\\"\"}]}";
  const gltf_loader::result r = gltf_loader::load_memory(named);
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
}

TEST(gltf_loader, a_packaged_model_is_parsed_once_and_its_instances_share_meshes_not_materials) {
  QTemporaryDir res;
  QDir().mkpath(res.filePath("assets/people"));
  QFile f(res.filePath("assets/people/quad.glb"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(gltf_fixture::skinned_quad());
  f.close();
  const QByteArray previous = qgetenv("VANTOREL_RESOURCE_DIRS");
  qputenv("VANTOREL_RESOURCE_DIRS", res.path().toUtf8());

  // Parsed ahead (as the background loader does), then instanced twice.
  EXPECT_TRUE(gltf_loader::preload_resource("assets/people/quad.glb"));
  const auto doc = gltf_loader::parsed_resource("assets/people/quad.glb");
  QFile::remove(res.filePath("assets/people/quad.glb"));  // the kept document is used from now
  gltf_loader::result a = gltf_loader::load_resource("assets/people/quad.glb");
  gltf_loader::result b = gltf_loader::load_resource("assets/people/quad.glb");
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(gltf_loader::parsed_resource("assets/people/quad.glb"), doc);
  auto* body_a = qobject_cast<mesh_instance*>(a.root->find_path("Armature/Body"));
  auto* body_b = qobject_cast<mesh_instance*>(b.root->find_path("Armature/Body"));
  ASSERT_TRUE(body_a && body_b);
  EXPECT_EQ(body_a->mesh_resource, body_b->mesh_resource) << "one upload for every instance";
  EXPECT_NE(body_a->material_override, body_b->material_override) << "each may be tinted alone";
  EXPECT_NE(body_a->skeleton, body_b->skeleton);

  // A model that is not there fails, and keeps failing without a new search.
  EXPECT_FALSE(gltf_loader::preload_resource("assets/people/none.glb"));
  EXPECT_FALSE(gltf_loader::load_resource("assets/people/none.glb").ok());
  qputenv("VANTOREL_RESOURCE_DIRS", previous);
}
