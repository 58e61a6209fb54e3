/*
 * Builds one small glTF model as JSON text and derives the damaged variants from it by changing a
 * single argument each. The vertex, index and bind data are packed into one byte buffer, and the
 * JSON built afterwards describes that buffer through hand-written offsets, so data, views and
 * accessors must change together. The entry points at the end share no state, and each call builds
 * its document afresh.
 */
#include "gltf_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstring>
#include <vector>

namespace {
// Appends the elements' in-memory bytes with no header or padding, so T must be a plain number
// type of the width its accessor declares.
template <typename T>
void put(QByteArray& out, const std::vector<T>& v) {
  out.append(reinterpret_cast<const char*>(v.data()), qsizetype(v.size() * sizeof(T)));
}

// With the default arguments, six indices and an empty buffer_uri the result is consistent.
// position_count is a double because JSON numbers are doubles and 1.0e15 does not fit an int.
QJsonObject document(int index_count_override, const QString& buffer_uri,
                     double position_count = 4) {
  // Layout: positions (4 x vec3), normals (4 x vec3), joints (4 x u16vec4), weights (4 x vec4),
  // indices (6 x u16), inverse binds (2 x mat4).
  const std::vector<float> positions = {-0.5f, 0, 0, 0.5f, 0, 0, 0.5f, 1, 0, -0.5f, 1, 0};
  const std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
  // These are positions in the skin's joints list, not node numbers: 0 picks node 2 (Root) and 1
  // picks node 3 (Tip).
  const std::vector<uint16_t> joints = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  const std::vector<float> weights = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
  // Matrices are stored column by column, so translation sits in the last four values. Tip's -0.5
  // cancels its node's +0.5, which makes the rest pose an identity.
  const std::vector<float> binds = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,    0, 1,
                                    1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -0.5f, 0, 1};
  QByteArray bin;
  put(bin, positions);  // 0, 48
  put(bin, normals);    // 48, 48
  put(bin, joints);     // 96, 32
  put(bin, weights);    // 128, 64
  put(bin, indices);    // 192, 12
  // The last view's offset of 208 counts on these four bytes: 192 + 12 + 4.
  bin.append(QByteArray(4, '\0'));  // align to 4: 204..208
  put(bin, binds);      // 208, 128

  auto view = [](int offset, int length) {
    return QJsonObject{{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}};
  };
  auto accessor = [](int view_index, int type, int count, const char* kind) {
    return QJsonObject{{"bufferView", view_index}, {"componentType", type}, {"count", count},
                       {"type", kind}};
  };
  QJsonObject pos = accessor(0, 5126, 4, "VEC3");
  // Replaces the count given above, since accessor() takes only an int.
  pos["count"] = position_count;
  pos["min"] = QJsonArray{-0.5, 0, 0};
  pos["max"] = QJsonArray{0.5, 1, 0};
  const QString uri = buffer_uri.isEmpty()
                          ? QStringLiteral("data:application/octet-stream;base64,") +
                                QString::fromLatin1(bin.toBase64())
                          : buffer_uri;
  // Entries refer to each other by array position, so reordering nodes or accessors means
  // renumbering children, joints and attributes.
  return QJsonObject{
      {"asset", QJsonObject{{"version", "2.0"}}},
      {"scene", 0},
      {"scenes", QJsonArray{QJsonObject{{"nodes", QJsonArray{0}}}}},
      {"nodes",
       QJsonArray{
           QJsonObject{{"name", "Armature"}, {"children", QJsonArray{1, 2}}},
           QJsonObject{{"name", "Body"}, {"mesh", 0}, {"skin", 0}},
           QJsonObject{{"name", "Root"}, {"children", QJsonArray{3}}},
           QJsonObject{{"name", "Tip"}, {"translation", QJsonArray{0, 0.5, 0}}},
       }},
      {"meshes",
       QJsonArray{QJsonObject{
           {"name", "Quad"},
           {"primitives",
            QJsonArray{QJsonObject{
                {"attributes", QJsonObject{{"POSITION", 0}, {"NORMAL", 1}, {"JOINTS_0", 2},
                                           {"WEIGHTS_0", 3}}},
                {"indices", 4},
                {"material", 0}}}}}}},
      {"materials",
       QJsonArray{QJsonObject{
           {"name", "QuadPaint"},
           {"doubleSided", true},
           {"pbrMetallicRoughness",
            QJsonObject{{"baseColorFactor", QJsonArray{1, 0, 0, 1}}, {"metallicFactor", 0.0},
                        {"roughnessFactor", 1.0}}}}}},
      {"skins", QJsonArray{QJsonObject{
                    {"name", "Rig"}, {"joints", QJsonArray{2, 3}}, {"inverseBindMatrices", 5}}}},
      {"accessors",
       QJsonArray{pos, accessor(1, 5126, 4, "VEC3"), accessor(2, 5123, 4, "VEC4"),
                  accessor(3, 5126, 4, "VEC4"),
                  accessor(4, 5123, index_count_override, "SCALAR"),
                  accessor(5, 5126, 2, "MAT4")}},
      {"bufferViews", QJsonArray{view(0, 48), view(48, 48), view(96, 32), view(128, 64),
                                 view(192, 12), view(208, 128)}},
      {"buffers", QJsonArray{QJsonObject{{"byteLength", bin.size()}, {"uri", uri}}}},
  };
}
} // namespace

namespace gltf_fixture {
QByteArray skinned_quad() { return QJsonDocument(document(6, QString())).toJson(); }
// 600 two-byte indices need 1200 bytes, but their view holds 12.
QByteArray broken_indices() { return QJsonDocument(document(600, QString())).toJson(); }
QByteArray huge_count() { return QJsonDocument(document(6, QString(), 1.0e15)).toJson(); }
// The declared byteLength stays 336 although the data is not embedded.
QByteArray outside_buffer() { return QJsonDocument(document(6, "../outside.bin")).toJson(); }
} // namespace gltf_fixture
