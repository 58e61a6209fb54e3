// wing_model_generator <output .gltf>
//
// Writes the wing studio's test wing: a four-digit-series airfoil (2 % camber at 40 % chord, 12 %
// thickness) of 1.4 m chord, leading edge toward -x (the airflow runs along +x), extruded from
// z -2.4 to +2.4 m with flat end caps. One mesh, one material, positions, normals and indices in
// one embedded buffer. Exit code 0 when the file was written.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace {
constexpr double CHORD = 1.4;
constexpr double HALF_SPAN = 2.4;
constexpr int STATIONS = 48;  // points per surface, leading to trailing edge

struct point {
  double x, y;    // profile coordinates (x along the chord from the leading edge)
  double nx, ny;  // outward normal
};

// Upper and lower surfaces, each from the leading edge to the trailing edge.
void profile(std::vector<point>& upper, std::vector<point>& lower) {
  const double m = 0.02, p = 0.4, t = 0.12;
  for (int i = 0; i < STATIONS; ++i) {
    const double beta = std::numbers::pi * i / (STATIONS - 1);
    const double x = 0.5 * (1 - std::cos(beta));  // cosine spacing, 0..1
    const double yt = 5 * t *
                      (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x +
                       0.2843 * x * x * x - 0.1036 * x * x * x * x);
    const double yc = x < p ? m / (p * p) * (2 * p * x - x * x)
                            : m / ((1 - p) * (1 - p)) * ((1 - 2 * p) + 2 * p * x - x * x);
    const double dyc = x < p ? 2 * m / (p * p) * (p - x) : 2 * m / ((1 - p) * (1 - p)) * (p - x);
    const double theta = std::atan(dyc);
    upper.push_back({x - yt * std::sin(theta), yc + yt * std::cos(theta), 0, 0});
    lower.push_back({x + yt * std::sin(theta), yc - yt * std::cos(theta), 0, 0});
  }
  // Normals from neighbouring points (perpendicular to the local tangent, pointing outward).
  auto normals = [](std::vector<point>& s, double side) {
    for (size_t i = 0; i < s.size(); ++i) {
      const point& a = s[i == 0 ? 0 : i - 1];
      const point& b = s[i + 1 < s.size() ? i + 1 : i];
      double tx = b.x - a.x, ty = b.y - a.y;
      const double len = std::hypot(tx, ty);
      if (len > 0) {
        tx /= len;
        ty /= len;
      }
      s[i].nx = -ty * side;
      s[i].ny = tx * side;
    }
    // The leading edge faces straight into the flow.
    s[0].nx = -1;
    s[0].ny = 0;
  };
  normals(upper, 1.0);
  normals(lower, -1.0);
}

struct builder {
  std::vector<float> positions, normals;
  std::vector<uint16_t> indices;
  uint16_t vertex(double x, double y, double z, double nx, double ny, double nz) {
    positions.insert(positions.end(), {float(x), float(y), float(z)});
    normals.insert(normals.end(), {float(nx), float(ny), float(nz)});
    return uint16_t(positions.size() / 3 - 1);
  }
};

// Profile x (0..1 from the leading edge) to model x, centred on the middle of the chord, so the
// holder's origin sits inside the wing.
double model_x(double x) { return (x - 0.5) * CHORD; }
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (app.arguments().size() != 2) {
    QTextStream(stderr) << "usage: wing_model_generator <output .gltf>\n";
    return 2;
  }
  std::vector<point> upper, lower;
  profile(upper, lower);
  builder b;
  // Skin: upper surface (outward up) and lower surface, each a strip from root to tip.
  for (int side = 0; side < 2; ++side) {
    const std::vector<point>& s = side == 0 ? upper : lower;
    std::vector<uint16_t> root, tip;
    for (const point& q : s) {
      root.push_back(b.vertex(model_x(q.x), q.y * CHORD, -HALF_SPAN, q.nx, q.ny, 0));
      tip.push_back(b.vertex(model_x(q.x), q.y * CHORD, HALF_SPAN, q.nx, q.ny, 0));
    }
    for (size_t i = 0; i + 1 < s.size(); ++i) {
      // Counter-clockwise seen from outside.
      if (side == 0) {
        b.indices.insert(b.indices.end(), {root[i], tip[i], root[i + 1], root[i + 1], tip[i], tip[i + 1]});
      } else {
        b.indices.insert(b.indices.end(), {root[i], root[i + 1], tip[i], root[i + 1], tip[i + 1], tip[i]});
      }
    }
  }
  // End caps: fans between the two surfaces at each station.
  for (int end = 0; end < 2; ++end) {
    const double z = end == 0 ? -HALF_SPAN : HALF_SPAN;
    const double nz = end == 0 ? -1 : 1;
    std::vector<uint16_t> top, bottom;
    for (int i = 0; i < STATIONS; ++i) {
      top.push_back(b.vertex(model_x(upper[i].x), upper[i].y * CHORD, z, 0, 0, nz));
      bottom.push_back(b.vertex(model_x(lower[i].x), lower[i].y * CHORD, z, 0, 0, nz));
    }
    for (int i = 0; i + 1 < STATIONS; ++i) {
      if (end == 1) {
        b.indices.insert(b.indices.end(), {bottom[i], bottom[i + 1], top[i], top[i], bottom[i + 1], top[i + 1]});
      } else {
        b.indices.insert(b.indices.end(), {bottom[i], top[i], bottom[i + 1], top[i], top[i + 1], bottom[i + 1]});
      }
    }
  }

  QByteArray buffer;
  auto append = [&](const void* data, size_t bytes) {
    buffer.append(static_cast<const char*>(data), qsizetype(bytes));
    while (buffer.size() % 4) buffer.append('\0');
  };
  const qsizetype pos_offset = buffer.size();
  append(b.positions.data(), b.positions.size() * sizeof(float));
  const qsizetype nrm_offset = buffer.size();
  append(b.normals.data(), b.normals.size() * sizeof(float));
  const qsizetype idx_offset = buffer.size();
  append(b.indices.data(), b.indices.size() * sizeof(uint16_t));

  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  for (size_t i = 0; i < b.positions.size(); ++i) {
    lo[i % 3] = std::min(lo[i % 3], b.positions[i]);
    hi[i % 3] = std::max(hi[i % 3], b.positions[i]);
  }
  const int vertices = int(b.positions.size() / 3);
  QJsonObject doc{
      {"asset", QJsonObject{{"version", "2.0"}, {"generator", "Vantorel wing_model_generator"}}},
      {"scene", 0},
      {"scenes", QJsonArray{QJsonObject{{"nodes", QJsonArray{0}}}}},
      {"nodes", QJsonArray{QJsonObject{{"name", "test_wing"}, {"mesh", 0}}}},
      // Linear colour factors (a steel blue of about 8a96a8 in sRGB).
      {"materials",
       QJsonArray{QJsonObject{{"name", "wing_skin"},
                              {"pbrMetallicRoughness",
                               QJsonObject{{"baseColorFactor", QJsonArray{0.22, 0.3, 0.4, 1.0}},
                                           {"metallicFactor", 0.35},
                                           {"roughnessFactor", 0.45}}}}}},
      {"meshes",
       QJsonArray{QJsonObject{
           {"name", "test_wing"},
           {"primitives",
            QJsonArray{QJsonObject{
                {"attributes", QJsonObject{{"POSITION", 0}, {"NORMAL", 1}}},
                {"indices", 2},
                {"material", 0}}}}}}},
      {"buffers", QJsonArray{QJsonObject{
                      {"byteLength", int(buffer.size())},
                      {"uri", QString("data:application/octet-stream;base64,") +
                                  QString::fromLatin1(buffer.toBase64())}}}},
      {"bufferViews",
       QJsonArray{
           QJsonObject{{"buffer", 0}, {"byteOffset", int(pos_offset)},
                       {"byteLength", int(b.positions.size() * 4)}, {"target", 34962}},
           QJsonObject{{"buffer", 0}, {"byteOffset", int(nrm_offset)},
                       {"byteLength", int(b.normals.size() * 4)}, {"target", 34962}},
           QJsonObject{{"buffer", 0}, {"byteOffset", int(idx_offset)},
                       {"byteLength", int(b.indices.size() * 2)}, {"target", 34963}}}},
      {"accessors",
       QJsonArray{QJsonObject{{"bufferView", 0}, {"componentType", 5126}, {"count", vertices},
                              {"type", "VEC3"},
                              {"min", QJsonArray{lo[0], lo[1], lo[2]}},
                              {"max", QJsonArray{hi[0], hi[1], hi[2]}}},
                  QJsonObject{{"bufferView", 1}, {"componentType", 5126}, {"count", vertices},
                              {"type", "VEC3"}},
                  QJsonObject{{"bufferView", 2}, {"componentType", 5123},
                              {"count", int(b.indices.size())}, {"type", "SCALAR"}}}},
  };
  QFile out(app.arguments().at(1));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      out.write(QJsonDocument(doc).toJson(QJsonDocument::Compact)) < 0) {
    QTextStream(stderr) << "cannot write " << app.arguments().at(1) << "\n";
    return 1;
  }
  return 0;
}
