// Writes the eight realistic character bodies as binary glTF (.glb) files: low-poly people in
// business clothes, each a skinned mesh on one skeleton whose limb bones carry the names the
// character rig drives ("Bip01 L Thigh", "Bip01 R Forearm", ...), plus a lighter copy of the
// same body ("BodyFar") for people seen from afar.
//
// The people are modelled in a body frame (metres, +y up, feet at the origin, facing +z, +x the
// person's left) and written turned so that they face -x, the way the game expects its
// character models (it turns them by a quarter turn about the vertical). Arms stand in a
// relaxed A-pose and the knees slightly bent; the rig straightens both into its rest.
//
//   character_model_generator <output folder>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMatrix4x4>
#include <QString>
#include <QVector3D>
#include <QtMath>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// One person's looks. The name becomes both the file name and the root node's name; the colours
// are six hex digits without "#", which linear_colour adds.
struct look {
  const char* name;
  bool female;
  const char* suit;
  const char* skin;
  const char* hair;
  const char* shirt;
  const char* accent;  // tie or scarf
  int hair_style;      // 0 short, 1 bun, 2 long
};

// main writes one file per row. The credits text there lists these names by hand, so a new row
// needs a change in both places.
const look LOOKS[] = {
    {"business-female-01", true, "2b3a55", "e0b494", "5a3825", "eef1f2", "9d3b3b", 1},
    {"business-female-02", true, "3a3d44", "8d5a3c", "1b1615", "f2ece2", "3f6f8f", 2},
    {"business-female-03", true, "5a3440", "c58e6b", "9a6b3f", "f4f1ea", "c9a14a", 2},
    {"business-female-04", true, "5b6270", "f0c8a8", "c9a45e", "eef1f2", "2b3a55", 1},
    {"business-male-01", false, "26364e", "d9a980", "513426", "eef1f2", "8a2f3a", 0},
    {"business-male-02", false, "33363d", "a56d4b", "201a19", "e8eef4", "2f5d7c", 0},
    {"business-male-03", false, "4d4035", "704833", "1b1615", "f4f1ea", "6b7b3a", 0},
    {"business-male-05", false, "3f4b5c", "e8c0a0", "7a6a5a", "eef1f2", "5a2e3a", 0},
};

// Indexes builder::parts and the colour table in body_primitive, so the order here and there must
// agree. SLOT_COUNT must stay last, as it sizes both.
enum material_slot { SUIT, SKIN, HAIR, SHIRT, ACCENT, SHOES, EYES, LIPS, SLOT_COUNT };

// Position and normal are in the body frame. Each vertex follows exactly one bone, given as an
// index into the make_bones list.
struct vertex {
  QVector3D p, n;
  int bone;
};

struct primitive {
  std::vector<vertex> vertices;
  std::vector<uint32_t> indices;
};

// A joint with its absolute position, not an offset from its parent; write_model works out the
// offsets. The parent is an index into the same list, -1 for the root.
struct bone_def {
  QString name;
  int parent;
  QVector3D at;  // body frame
};

// Body frame -> model frame (facing -x): a quarter turn about y.
QVector3D to_model(const QVector3D& v) {
  // Forward (0, 0, 1) becomes (-1, 0, 0). This is a pure rotation without mirroring, so normals
  // can go through it as well and triangles keep their winding.
  return {-v.z(), v.y(), v.x()};
}

// Collects shapes into one vertex and index list per material slot. Each shape notes the list's
// size as its base before adding vertices, so its indices stay right however many shapes came
// earlier. Set far before adding the first shape, because it is read while the shapes are built.
class builder {
 public:
  std::array<primitive, SLOT_COUNT> parts;
  // The far body (seen from beyond the game's detail distance): rounder parts with fewer sides,
  // no caps on limbs, no face details.
  bool far = false;

  void box(material_slot m, int bone, const QVector3D& c, const QVector3D& size) {
    primitive& p = parts[m];
    // The size is the full extent, so corners lie half of it either side of the centre.
    const QVector3D h = size / 2;
    const QVector3D normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const QVector3D& n : normals) {
      // Two axes spanning the face, ordered so the triangles wind outward.
      QVector3D u = std::abs(n.y()) > 0.5f ? QVector3D(1, 0, 0) : QVector3D(0, 1, 0);
      // u is the x axis for the top and bottom faces because y crossed with itself is zero, which
      // would flatten the face to a line.
      QVector3D v = QVector3D::crossProduct(n, u);
      // Every face has four vertices of its own, 24 per box, so the normals stay flat and edges
      // look sharp.
      const uint32_t base = uint32_t(p.vertices.size());
      for (auto [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
        // A corner of the cube from -1 to 1, then stretched by the half sizes.
        const QVector3D d = n + u * float(a) + v * float(b);
        p.vertices.push_back({c + QVector3D(d.x() * h.x(), d.y() * h.y(), d.z() * h.z()), n, bone});
      }
      p.indices.insert(p.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
  }

  void ellipsoid(material_slot m, int bone, const QVector3D& c, const QVector3D& r,
                 int segments = 14, int rings = 9) {
    // The far body overrides whatever counts the caller asked for: 7 * 5 = 35 vertices instead of
    // 15 * 10 = 150 with the defaults.
    if (far) {
      segments = 6;
      rings = 4;
    }
    primitive& p = parts[m];
    const uint32_t base = uint32_t(p.vertices.size());
    for (int i = 0; i <= rings; ++i) {
      const float phi = float(M_PI) * float(i) / float(rings);
      // The last column repeats the first one's position, so each row has segments + 1 vertices
      // and the index loop needs no wrap-around.
      for (int j = 0; j <= segments; ++j) {
        const float theta = 2.0f * float(M_PI) * float(j) / float(segments);
        const QVector3D unit(std::sin(phi) * std::sin(theta), std::cos(phi),
                             std::sin(phi) * std::cos(theta));
        const QVector3D at(unit.x() * r.x(), unit.y() * r.y(), unit.z() * r.z());
        // Dividing by the radii, rather than multiplying, gives the true normal of a stretched
        // sphere; the unit direction would shade a flat ellipsoid wrongly. No radius may be zero.
        const QVector3D n =
            QVector3D(unit.x() / r.x(), unit.y() / r.y(), unit.z() / r.z()).normalized();
        p.vertices.push_back({c + at, n, bone});
      }
    }
    const uint32_t row = uint32_t(segments + 1);
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < segments; ++j) {
        // a and b are the same column on neighbouring rings, b being the lower. At the poles a
        // whole ring falls on one point, so one triangle of each pair there has no area.
        const uint32_t a = base + uint32_t(i) * row + uint32_t(j), b = a + row;
        p.indices.insert(p.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
      }
  }

  // A capped, tapered tube from a (radius ra) to b (radius rb).
  void tube(material_slot m, int bone, const QVector3D& a, const QVector3D& b, float ra, float rb,
            int segments = 12) {
    if (far) segments = 5;
    primitive& p = parts[m];
    // a and b must differ: a zero axis would make both cross products zero and collapse the tube
    // to a line of points.
    const QVector3D axis = (b - a).normalized();
    // The helper direction must not run along the axis, or the cross product vanishes.
    // Near-vertical limbs, with |y| of 0.9 or more, therefore use z instead of y.
    QVector3D side = QVector3D::crossProduct(
                         axis, std::abs(axis.y()) < 0.9f ? QVector3D(0, 1, 0) : QVector3D(0, 0, 1))
                         .normalized();
    const QVector3D other = QVector3D::crossProduct(axis, side);
    const uint32_t base = uint32_t(p.vertices.size());
    for (int ring = 0; ring < 2; ++ring) {
      const QVector3D centre = ring == 0 ? a : b;
      const float r = ring == 0 ? ra : rb;
      for (int j = 0; j <= segments; ++j) {
        const float t = 2.0f * float(M_PI) * float(j) / float(segments);
        const QVector3D dir = side * std::cos(t) + other * std::sin(t);
        // The normal points straight out from the axis and ignores the taper, which is slight on
        // these limbs.
        p.vertices.push_back({centre + dir * r, dir, bone});
      }
    }
    const uint32_t row = uint32_t(segments + 1);
    for (uint32_t j = 0; j < uint32_t(segments); ++j) {
      const uint32_t i0 = base + j, i1 = base + row + j;
      p.indices.insert(p.indices.end(), {i0, i0 + 1, i1, i0 + 1, i1 + 1, i1});
    }
    // Caps (hidden inside the neighbouring parts on the far body).
    for (int ring = 0; ring < 2 && !far; ++ring) {
      const QVector3D centre = ring == 0 ? a : b;
      const QVector3D n = ring == 0 ? -axis : axis;
      // Caps get their own vertices, because their normals run along the axis while those of the
      // wall point sideways.
      const uint32_t c = uint32_t(p.vertices.size());
      p.vertices.push_back({centre, n, bone});
      const float r = ring == 0 ? ra : rb;
      for (int j = 0; j <= segments; ++j) {
        const float t = 2.0f * float(M_PI) * float(j) / float(segments);
        p.vertices.push_back({centre + (side * std::cos(t) + other * std::sin(t)) * r, n, bone});
      }
      for (uint32_t j = 0; j < uint32_t(segments); ++j) {
        // The two ends are seen from opposite sides, so the order is reversed at a to keep both
        // caps facing outward.
        if (ring == 0)
          p.indices.insert(p.indices.end(), {c, c + 2 + j, c + 1 + j});
        else
          p.indices.insert(p.indices.end(), {c, c + 1 + j, c + 2 + j});
      }
    }
  }
};

// Builds the 17 bones in the order the skin uses. The parent numbers 0 to 3 refer to positions in
// the first five entries, so inserting a bone there means renumbering them.
std::vector<bone_def> make_bones(bool female) {
  const float shoulder = female ? 0.185f : 0.205f;
  std::vector<bone_def> b = {
      {"Bip01", -1, {0, 0, 0}},          {"Bip01 Pelvis", 0, {0, 0.93f, 0}},
      {"Bip01 Spine", 1, {0, 1.05f, 0}}, {"Bip01 Neck", 2, {0, 1.45f, 0}},
      {"Bip01 Head", 3, {0, 1.56f, 0}},
  };
  for (int side : {1, -1}) {
    const float s = float(side);
    const QString t = side > 0 ? QStringLiteral("L ") : QStringLiteral("R ");
    // Taken before the pushes, so that the calf and foot can name their parents: on the left the
    // thigh is 5, the calf 6 and the foot 7. The arm below works the same way.
    const int thigh = int(b.size());
    b.push_back({"Bip01 " + t + "Thigh", 1, {0.1f * s, 0.9f, 0.0f}});
    b.push_back({"Bip01 " + t + "Calf", thigh, {0.105f * s, 0.49f, 0.025f}});
    b.push_back({"Bip01 " + t + "Foot", thigh + 1, {0.11f * s, 0.09f, 0.0f}});
    const int upper = int(b.size());
    b.push_back({"Bip01 " + t + "UpperArm", 2, {shoulder * s, 1.4f, 0.0f}});
    b.push_back({"Bip01 " + t + "Forearm", upper, {(shoulder + 0.15f) * s, 1.17f, 0.0f}});
    // The shoulder width shifts the whole arm, so the hand sits at x = 0.455 for women and 0.475
    // for men.
    b.push_back({"Bip01 " + t + "Hand", upper + 1, {(shoulder + 0.27f) * s, 0.99f, 0.03f}});
  }
  return b;
}

int bone_index(const std::vector<bone_def>& bones, const QString& name) {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return int(i);
  // An unknown name gives the root bone, so a misspelt part stays with the root and does not move
  // with its limb.
  return 0;
}

// Places every part from the joint positions or from fixed body-frame numbers. Near and far bodies
// share this code and the same bones, so one skeleton fits both.
builder make_body(const look& l, const std::vector<bone_def>& bones, bool far) {
  builder g;
  g.far = far;
  auto B = [&](const char* n) { return bone_index(bones, QString::fromLatin1(n)); };
  auto at = [&](const char* n) { return bones[size_t(B(n))].at; };
  const float chest = l.female ? 0.33f : 0.38f;
  for (int side : {1, -1}) {
    const float s = float(side);
    auto name = [&](const char* part) {
      return QByteArray("Bip01 ") + (side > 0 ? "L " : "R ") + part;
    };
    const QVector3D hip = at(name("Thigh")), knee = at(name("Calf")), ankle = at(name("Foot"));
    const QVector3D sh = at(name("UpperArm")), el = at(name("Forearm")), wr = at(name("Hand"));
    // Limb tubes start a little before their joint and overlap the part before them, so that no
    // gap opens when the joint bends. The calf starts at y = 0.52, while the thigh ends at 0.49.
    g.tube(SUIT, B(name("Thigh")), hip + QVector3D(0, 0.05f, 0), knee, 0.085f, 0.066f);
    g.tube(SUIT, B(name("Calf")), knee + QVector3D(0, 0.03f, 0), ankle + QVector3D(0, 0.02f, 0),
           0.063f, 0.05f);
    // Half of the 0.09 height equals the centre's y, so the sole lies exactly on the ground at y =
    // 0.
    g.box(SHOES, B(name("Foot")), QVector3D(0.11f * s, 0.045f, 0.045f), {0.1f, 0.09f, 0.27f});
    g.ellipsoid(SUIT, B("Bip01 Spine"), sh, {0.07f, 0.06f, 0.07f}, 10, 6);
    g.tube(SUIT, B(name("UpperArm")), sh, el, 0.062f, 0.054f);
    const QVector3D fore = (wr - el).normalized();
    g.tube(SUIT, B(name("Forearm")), el - fore * 0.02f, wr, 0.053f, 0.044f);
    // The cuff is thinner than the sleeve's end, 0.041 against 0.044, so only the last centimetre
    // past the wrist shows.
    g.tube(SHIRT, B(name("Forearm")), wr - fore * 0.015f, wr + fore * 0.01f, 0.041f, 0.041f);
    g.ellipsoid(SKIN, B(name("Hand")), wr + fore * 0.07f, {0.036f, 0.06f, 0.045f}, 10, 6);
    // What follows in the loop is too small to see from afar. The parts after the loop still
    // belong to both bodies.
    if (far) continue;
    // Face details of this side.
    g.ellipsoid(EYES, B("Bip01 Head"), {0.035f * s, 1.675f, 0.093f}, {0.012f, 0.012f, 0.008f}, 8,
                5);
    g.box(HAIR, B("Bip01 Head"), {0.037f * s, 1.703f, 0.097f}, {0.036f, 0.008f, 0.01f});
    g.ellipsoid(SKIN, B("Bip01 Head"), {0.093f * s, 1.66f, 0.0f}, {0.015f, 0.03f, 0.022f}, 8, 5);
  }
  g.box(SUIT, B("Bip01 Pelvis"), {0, 0.93f, 0}, {0.32f, 0.2f, 0.21f});
  // The front layers depend on this depth: the suit ends at z = 0.142, the shirt at 0.148, the
  // scarf at 0.154 and the tie at 0.156. Equal depths would make the surfaces flicker, so move
  // them together.
  g.box(SUIT, B("Bip01 Spine"), {0, 1.2f, 0.012f}, {chest, 0.46f, 0.26f});  // badge at z 0.147
  g.box(SHIRT, B("Bip01 Spine"), {0, 1.36f, 0.143f}, {0.11f, 0.15f, 0.01f});
  if (l.female)
    g.box(ACCENT, B("Bip01 Spine"), {0, 1.405f, 0.148f}, {0.12f, 0.03f, 0.012f});  // scarf
  else
    g.box(ACCENT, B("Bip01 Spine"), {0, 1.3f, 0.15f}, {0.035f, 0.19f, 0.012f});  // tie
  g.tube(SKIN, B("Bip01 Neck"), {0, 1.41f, 0}, {0, 1.57f, 0}, 0.048f, 0.045f);
  g.ellipsoid(SKIN, B("Bip01 Head"), {0, 1.66f, 0}, {0.09f, 0.115f, 0.104f}, 16, 10);
  if (!far) {
    g.box(SKIN, B("Bip01 Head"), {0, 1.65f, 0.104f}, {0.02f, 0.036f, 0.024f});
    g.box(LIPS, B("Bip01 Head"), {0, 1.608f, 0.096f}, {0.036f, 0.008f, 0.01f});
  }
  // Wider and higher than the head and set back, so it covers the crown and the back. It ends at z
  // = 0.076, short of the face at 0.104. Hair style 0 has nothing more than this.
  g.ellipsoid(HAIR, B("Bip01 Head"), {0, 1.712f, -0.024f}, {0.099f, 0.094f, 0.1f}, 16, 10);
  if (l.hair_style == 1)
    g.ellipsoid(HAIR, B("Bip01 Head"), {0, 1.71f, -0.13f}, {0.05f, 0.05f, 0.045f});
  if (l.hair_style == 2) g.box(HAIR, B("Bip01 Head"), {0, 1.6f, -0.07f}, {0.2f, 0.22f, 0.07f});
  return g;
}

// glTF takes vertex colours as linear values, while the hex codes are sRGB. Half grey "808080"
// becomes ((0.502 + 0.055) / 1.055) ^ 2.4, about 0.216. Without this step the people would look
// washed out.
QJsonArray linear_colour(const char* hex) {
  const QColor c(QLatin1Char('#') + QLatin1String(hex));
  auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return QJsonArray{lin(c.redF()), lin(c.greenF()), lin(c.blueF()), 1.0};
}

// Gathers the binary data of one file with the JSON that describes it. Both methods return the
// index of the new entry, which is how accessors refer to views and meshes to accessors.
class glb_writer {
 public:
  QByteArray bin;
  QJsonArray views, accessors;

  int add_view(const QByteArray& data, int target = 0) {
    while (bin.size() % 4) bin.append('\0');
    // The offset is read after padding to a multiple of four, which glTF needs for aligned data.
    // With 6 bytes stored, the next view starts at 8; the filler belongs to no view.
    QJsonObject v{{"buffer", 0}, {"byteOffset", int(bin.size())}, {"byteLength", int(data.size())}};
    // Left out when zero, as for the bind matrices, which are neither vertices nor indices.
    if (target) v.insert("target", target);
    bin.append(data);
    views.append(v);
    return int(views.size()) - 1;
  }
  int add_accessor(int view, int component, int count, const char* type, const QJsonArray& min = {},
                   const QJsonArray& max = {}) {
    QJsonObject a{
        {"bufferView", view}, {"componentType", component}, {"count", count}, {"type", type}};
    if (!min.isEmpty()) a.insert("min", min);
    if (!max.isEmpty()) a.insert("max", max);
    accessors.append(a);
    return int(accessors.size()) - 1;
  }
};

template <typename T>
QByteArray raw(const std::vector<T>& v) {
  // Copies the elements in the machine's own byte order. The glTF format is little-endian, so the
  // tool has to run on such a machine; T must be a plain value type.
  return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size() * sizeof(T)));
}

// Adds one body as a single primitive, its parts told apart by vertex colour (linear RGB), so a
// person is one draw; every body shares material 0.
QJsonObject body_primitive(glb_writer& w, const builder& body, const look& l) {
  // Same order as material_slot. The last three colours are the same for every person.
  const char* slot_colours[SLOT_COUNT] = {l.suit,   l.skin,   l.hair,   l.shirt,
                                          l.accent, "1e1b1a", "2a1d15", "a4584f"};
  std::vector<float> pos, nor, col, wts;
  std::vector<uint16_t> jnt;
  std::vector<uint32_t> idx;
  QVector3D lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
  for (int m = 0; m < SLOT_COUNT; ++m) {
    const primitive& p = body.parts[size_t(m)];
    const QJsonArray c = linear_colour(slot_colours[m]);
    // Each part counts its indices from zero, so they are shifted by the vertices already written.
    // If the suit takes 500 vertices, index 0 of the skin becomes 500.
    const uint32_t first = uint32_t(pos.size() / 3);
    for (const vertex& v : p.vertices) {
      const QVector3D mp = to_model(v.p), mn = to_model(v.n);
      pos.insert(pos.end(), {mp.x(), mp.y(), mp.z()});
      nor.insert(nor.end(), {mn.x(), mn.y(), mn.z()});
      col.insert(col.end(), {float(c[0].toDouble()), float(c[1].toDouble()), float(c[2].toDouble())});
      // The other three joints are unused and weigh nothing; the weights must add up to one.
      jnt.insert(jnt.end(), {uint16_t(v.bone), 0, 0, 0});
      wts.insert(wts.end(), {1.0f, 0.0f, 0.0f, 0.0f});
      for (int i = 0; i < 3; ++i) {
        // The bounds are taken after the turn, as they must describe the stored positions; glTF
        // requires them for POSITION.
        lo[i] = std::min(lo[i], mp[i]);
        hi[i] = std::max(hi[i], mp[i]);
      }
    }
    for (uint32_t i : p.indices) idx.push_back(first + i);
  }
  const int n = int(pos.size() / 3);
  // The component code must fit the vector's element type: 5126 goes with float, 5123 with
  // uint16_t and 5125 with uint32_t. All vertex attributes have the same count n.
  const int a_pos = w.add_accessor(w.add_view(raw(pos), 34962), 5126, n, "VEC3",
                                   {lo.x(), lo.y(), lo.z()}, {hi.x(), hi.y(), hi.z()});
  const int a_nor = w.add_accessor(w.add_view(raw(nor), 34962), 5126, n, "VEC3");
  const int a_col = w.add_accessor(w.add_view(raw(col), 34962), 5126, n, "VEC3");
  const int a_jnt = w.add_accessor(w.add_view(raw(jnt), 34962), 5123, n, "VEC4");
  const int a_wts = w.add_accessor(w.add_view(raw(wts), 34962), 5126, n, "VEC4");
  const int a_idx = w.add_accessor(w.add_view(raw(idx), 34963), 5125, int(idx.size()), "SCALAR");
  return QJsonObject{{"attributes", QJsonObject{{"POSITION", a_pos},
                                                {"NORMAL", a_nor},
                                                {"COLOR_0", a_col},
                                                {"JOINTS_0", a_jnt},
                                                {"WEIGHTS_0", a_wts}}},
                     {"indices", a_idx},
                     {"material", 0}};
}

// Builds one person and writes the file. Returns false if the file cannot be opened or the write
// takes fewer bytes than given.
bool write_model(const look& l, const QString& folder) {
  const std::vector<bone_def> bones = make_bones(l.female);
  glb_writer w;
  // Two bodies on one skeleton: "Body" for near views and the lighter "BodyFar" that the game
  // shows instead beyond its detail distance.
  const QJsonArray meshes{
      QJsonObject{{"name", "Body"},
                  {"primitives", QJsonArray{body_primitive(w, make_body(l, bones, false), l)}}},
      QJsonObject{{"name", "BodyFar"},
                  {"primitives", QJsonArray{body_primitive(w, make_body(l, bones, true), l)}}}};
  // The base colour is white because glTF multiplies it with the vertex colours; any other value
  // would tint everybody.
  const QJsonArray materials{QJsonObject{
      {"name", "Body"},
      {"pbrMetallicRoughness", QJsonObject{{"baseColorFactor", QJsonArray{1.0, 1.0, 1.0, 1.0}},
                                           {"metallicFactor", 0.0},
                                           {"roughnessFactor", 0.72}}}}};

  // Nodes: 0 the character, 1.. the bones, last the skinned body.
  QJsonArray nodes;
  // Bone i is node i + 1, because the character node is put in front at the end. All node numbers
  // below already count on that.
  const int first_bone = 1;
  QJsonArray root_children{first_bone};
  std::vector<float> ibm;
  QJsonArray joint_list;
  for (size_t i = 0; i < bones.size(); ++i) {
    const bone_def& b = bones[i];
    const QVector3D parent = b.parent >= 0 ? to_model(bones[size_t(b.parent)].at) : QVector3D();
    // Node positions are relative to the parent. The left calf is (0.005, -0.41, 0.025) from the
    // thigh, which becomes (-0.025, -0.41, 0.005) in the model frame.
    const QVector3D local = to_model(b.at) - parent;
    QJsonObject node{{"name", b.name},
                     {"translation", QJsonArray{local.x(), local.y(), local.z()}}};
    QJsonArray children;
    for (size_t c = 0; c < bones.size(); ++c)
      if (bones[c].parent == int(i)) children.append(first_bone + int(c));
    if (!children.isEmpty()) node.insert("children", children);
    nodes.append(node);
    joint_list.append(first_bone + int(i));
    QMatrix4x4 inv;
    // The bones have no rotation at rest, so undoing a joint's position is the whole inverse. At
    // rest it cancels the joint's own place and leaves the mesh as modelled.
    inv.translate(-to_model(b.at));
    for (int k = 0; k < 16; ++k) ibm.push_back(inv.constData()[k]);  // column-major
  }
  // With 17 bones the near body is node 18 and the far one 19, so the two appends below must keep
  // this order.
  const int body_node = first_bone + int(bones.size());
  nodes.append(QJsonObject{{"name", "Body"}, {"mesh", 0}, {"skin", 0}});
  nodes.append(QJsonObject{{"name", "BodyFar"}, {"mesh", 1}, {"skin", 0}});
  root_children.append(body_node);
  root_children.append(body_node + 1);
  QString title = QString::fromLatin1(l.name);
  // Must come after all children are known, since the object takes a copy of the list.
  nodes.prepend(QJsonObject{{"name", title}, {"children", root_children}});
  const int a_ibm = w.add_accessor(w.add_view(raw(ibm)), 5126, int(bones.size()), "MAT4");

  while (w.bin.size() % 4) w.bin.append('\0');
  // Put together only after the last view and accessor are added, because it copies both lists and
  // the final buffer length.
  QJsonObject gltf{
      {"asset",
       QJsonObject{{"version", "2.0"}, {"generator", "Vantorel character model generator"}}},
      {"scene", 0},
      {"scenes", QJsonArray{QJsonObject{{"nodes", QJsonArray{0}}}}},
      {"nodes", nodes},
      {"meshes", meshes},
      {"skins", QJsonArray{QJsonObject{{"name", "Skeleton"},
                                       {"joints", joint_list},
                                       {"inverseBindMatrices", a_ibm},
                                       {"skeleton", first_bone}}}},
      {"materials", materials},
      {"accessors", w.accessors},
      {"bufferViews", w.views},
      {"buffers", QJsonArray{QJsonObject{{"byteLength", int(w.bin.size())}}}},
  };
  // Both chunks must be a multiple of four bytes long. The JSON is filled up with spaces, which a
  // parser ignores.
  QByteArray json = QJsonDocument(gltf).toJson(QJsonDocument::Compact);
  while (json.size() % 4) json.append(' ');

  QByteArray out;
  auto u32 = [&out](uint32_t v) {
    // Lowest byte first, whatever the machine's own order.
    for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xff));
  };
  u32(0x46546C67);  // "glTF"
  u32(2);
  // The total counts the 12-byte file header and 8 bytes ahead of each chunk. With 2000 bytes of
  // JSON and 100000 of data it is 102028.
  u32(uint32_t(12 + 8 + json.size() + 8 + w.bin.size()));
  u32(uint32_t(json.size()));
  u32(0x4E4F534A);  // "JSON"
  out.append(json);
  u32(uint32_t(w.bin.size()));
  u32(0x004E4942);  // "BIN"
  out.append(w.bin);

  QFile file(QDir(folder).filePath(title + ".glb"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(out) == out.size();
}

}  // namespace

// Exits with 2 for wrong usage and 1 at the first file that fails; bodies already written stay in
// the folder.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: character_model_generator <output folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  // The result is not looked at here: if the folder cannot be made, opening the first file fails
  // and ends the run.
  QDir().mkpath(folder);
  for (const look& l : LOOKS) {
    if (!write_model(l, folder)) {
      std::fprintf(stderr, "character_model_generator: cannot write %s\n", l.name);
      return 1;
    }
  }
  // Comes last, so a run that stops at a body does not write the credits.
  QFile credits(QDir(folder).filePath(QStringLiteral("CREDITS.txt")));
  if (!credits.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  credits.write(
      "Character models business-female-01..04 and business-male-01, -02, -03, -05:\n"
      "generated at build time by Vantorel's own character model generator\n"
      "(assets/tools/character_models). No outside artwork is used.\n");
  return 0;
}
