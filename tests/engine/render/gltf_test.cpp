// glTF loading from models written by the test itself.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <functional>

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

namespace {

// The textured quad with one edit. A number too large for JSON doubles to carry exactly is put
// in as a placeholder and then replaced by its literal digits.
QByteArray textured_with(const std::function<void(QJsonObject&)>& edit,
                         const char* big_literal = nullptr) {
  QJsonObject doc = gltf_fixture::textured_document();
  edit(doc);
  QByteArray text = QJsonDocument(doc).toJson(QJsonDocument::Compact);
  if (big_literal) text.replace("987654321", big_literal);
  return text;
}

// Sets one field of one buffer view (or accessor).
std::function<void(QJsonObject&)> set(const char* list, int index, const char* key, double value) {
  return [=](QJsonObject& doc) {
    QJsonArray items = doc[list].toArray();
    QJsonObject item = items[index].toObject();
    item[key] = value;
    items[index] = item;
    doc[list] = items;
  };
}

// Offsets that make offset + length wrap past 2^64 for the 48-byte vertex and 12-byte index views.
constexpr const char* NEAR_2_64 = "18446744073709551600";  // 2^64 - 16
constexpr const char* NEARER_2_64 = "18446744073709551608";  // 2^64 - 8

}  // namespace

// Offsets near 2^64 used to wrap the bounds sums so the check passed and the loader read outside
// its buffers; the image decoder was handed a buffer view reaching past its buffer unchecked.
// Each case is refused (images) or drops the mesh with a warning (vertex and index data).
TEST(gltf_loader, hostile_offsets_and_lengths_never_reach_outside_a_buffer) {
  const gltf_loader::result good = gltf_loader::load_memory(gltf_fixture::textured_quad());
  ASSERT_TRUE(good.ok()) << good.error.toStdString();
  auto* good_body = qobject_cast<mesh_instance*>(good.root->find_path("Armature/Body"));
  ASSERT_NE(good_body, nullptr);
  auto* paint = dynamic_cast<standard_material*>(good_body->material_override.get());
  ASSERT_TRUE(paint && paint->albedo_texture);
  EXPECT_EQ(paint->albedo_texture->image().size(), QSize(4, 4));

  struct row {
    const char* name;
    QByteArray data;
    bool loads;  // false: refused whole; true: loads with the mesh dropped and a warning
    const char* why = "reaches past its buffer";  // in the error or the warning
  };
  const row rows[] = {
      {"image view past its buffer", textured_with(set("bufferViews", 6, "byteLength", 5000)),
       false},
      {"image view offset near 2^64",
       textured_with(set("bufferViews", 6, "byteOffset", 987654321), NEAR_2_64), false},
      {"image view length near 2^64",
       textured_with(set("bufferViews", 6, "byteLength", 987654321), NEAR_2_64), false},
      {"vertex view offset near 2^64",
       textured_with(set("bufferViews", 0, "byteOffset", 987654321), NEAR_2_64), true},
      {"vertex accessor offset near 2^64",
       textured_with(set("accessors", 0, "byteOffset", 987654321), NEAR_2_64), true},
      {"index view offset near 2^64",
       textured_with(set("bufferViews", 4, "byteOffset", 987654321), NEARER_2_64), true},
      {"32-bit index view offset near 2^64",
       textured_with(
           [](QJsonObject& doc) {
             set("bufferViews", 4, "byteOffset", 987654321)(doc);
             set("accessors", 4, "componentType", 5125)(doc);
             set("accessors", 4, "count", 3)(doc);
           },
           NEARER_2_64),
       true},
      {"positions without data, huge count",
       textured_with([](QJsonObject& doc) {
         QJsonArray accessors = doc["accessors"].toArray();
         QJsonObject pos = accessors[0].toObject();
         pos.remove("bufferView");
         pos["count"] = 60000000;
         accessors[0] = pos;
         doc["accessors"] = accessors;
       }),
       true, "accessor without data too large"},
  };
  for (const row& c : rows) {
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

// A binary buffer of length 0 made tinygltf throw out of the loader, and extras nested 100,000
// levels deep overflowed its recursion; either ended the game. Both come back as refusals.
TEST(gltf_loader, parser_exceptions_and_deep_nesting_become_refusals) {
  const int depth = 100000;
  const QByteArray deep = "{\"asset\":{\"version\":\"2.0\"},\"nodes\":[{\"extras\":" +
                          QByteArray(depth, '[') + QByteArray(depth, ']') + "}]}";
  const gltf_loader::result nested = gltf_loader::load_memory(deep);
  EXPECT_FALSE(nested.ok());
  EXPECT_TRUE(nested.error.contains("nested")) << nested.error.toStdString();
  // Brackets inside texts are no nesting.
  const QByteArray named = "{\"asset\":{\"version\":\"2.0\"},\"nodes\":[{\"name\":\"" +
                           QByteArray(1000, '[') + "\\\"\"}]}";
  EXPECT_TRUE(gltf_loader::load_memory(named).ok()) << gltf_loader::load_memory(named).error.toStdString();

  const QByteArray glb = gltf_fixture::binary_quad();
  ASSERT_TRUE(gltf_loader::load_memory(glb).ok());
  QByteArray empty_buffer = glb;
  const qsizetype at = empty_buffer.indexOf("\"byteLength\":336");
  ASSERT_GT(at, 0);
  empty_buffer.replace(at, 16, "\"byteLength\":0  ");
  const gltf_loader::result r = gltf_loader::load_memory(empty_buffer);
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(r.error.isEmpty());
}
