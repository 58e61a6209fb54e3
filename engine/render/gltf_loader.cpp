/*
 * Turns glTF bytes into a shared, read-only document and then into as many separate node trees as
 * callers ask for. The entry points funnel into parse_bytes, which vets the raw JSON, lets
 * tinygltf fill a model through callbacks defined here, and has preparer convert images and
 * primitives into textures and meshes. build then walks that document with a converter, making
 * nodes first and skeletons second, because bones are looked up among the nodes already built.
 * Failures travel as text in the document's error, so a failed parse can be passed around and
 * cached like a good one. The only state that outlives a call is the map of packaged documents,
 * which is touched only while its mutex is held.
 */
#include "engine/render/gltf_loader.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wshadow=local"
#endif
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>

#include "engine/core/packaged_resources.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/skeleton3d.h"
#include "engine/render/standard_material.h"

namespace {
// Applies both to the model itself and to every external file read through the callbacks. It is
// also small enough that the sizes narrowed to unsigned in parse_bytes keep their value.
constexpr qint64 MAX_FILE_BYTES = 512ll * 1024 * 1024;
constexpr size_t MAX_ELEMENTS = 64u * 1024 * 1024;  // per accessor
// An accessor without a buffer view is all zeros; it costs memory without any data behind it.
constexpr size_t MAX_ZERO_ELEMENTS = 1u << 20;

// Whether [offset, offset + length) lies inside [0, size), without any sum that could wrap.
bool fits(size_t offset, size_t length, size_t size) {
  // The order matters: size - offset is evaluated only once offset <= size is known, so the
  // unsigned subtraction can't go below zero. With size 100, offset 90 and length 20, the second
  // test is 20 <= 10 and fails. A length of 0 at offset 100 passes.
  return offset <= size && length <= size - offset;
}

// --- file access limited to the model's folder ---------------------------------------------
struct fs_guard {
  // Lives on parse_bytes' stack and reaches the callbacks as their user pointer, so it has to
  // outlast the load call.
  QString base;  // canonical folder, empty = nothing may be read
};

// Shared gate for the existence and read callbacks. The path is resolved first, so ".." parts and
// symbolic links are judged by where they really lead. `canonical` is written only on success.
bool inside(const fs_guard& g, const std::string& path, QString* canonical) {
  if (g.base.isEmpty()) return false;
  const QString c = QFileInfo(QString::fromStdString(path)).canonicalFilePath();
  // An empty canonical path means the file doesn't exist. The added '/' makes the match stop at a
  // folder boundary: with base /m/car, the file /m/car2/a.bin is rejected although it begins with
  // the same letters.
  if (c.isEmpty() || !(c.startsWith(g.base + '/'))) return false;
  *canonical = c;
  return true;
}
// A file outside the folder is reported just like a missing one.
bool file_exists(const std::string& path, void* user) {
  QString c;
  return inside(*static_cast<fs_guard*>(user), path, &c);
}
// Hands the path back untouched, so neither "~" nor environment variables are expanded; the folder
// check happens later, in the other callbacks.
std::string expand_path(const std::string& path, void*) { return path; }
bool read_whole_file(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                     void* user) {
  QString c;
  if (!inside(*static_cast<fs_guard*>(user), path, &c)) {
    if (err) *err += "refused to read a file outside the model's folder: " + path + "\n";
    return false;
  }
  // Opens the resolved path that inside() accepted, not the path as the model spelled it.
  QFile f(c);
  if (!f.open(QIODevice::ReadOnly) || f.size() > MAX_FILE_BYTES) return false;
  const QByteArray data = f.readAll();
  out->assign(data.begin(), data.end());
  return true;
}
// Fills the write slot of tinygltf's callback set; loading has no need of it, so it refuses every
// call.
bool write_whole_file(std::string* err, const std::string&, const std::vector<unsigned char>&,
                      void*) {
  if (err) *err += "writing is not supported\n";
  return false;
}

// The image decoder, handed the model being filled (its buffers and views are read before the
// images): bytes from a buffer view are used only when the view lies inside its buffer.
bool decode_image(tinygltf::Image* image, const int, std::string* err, std::string*, int, int,
                  const unsigned char* bytes, int size, void* user) {
  // This is the address of doc->model given to SetImageLoader in parse_bytes. It is the same model
  // tinygltf is filling at this moment, so only parts read before the images can be relied on.
  const auto* model = static_cast<const tinygltf::Model*>(user);
  // A negative index means the bytes came from an external file or an embedded URI, so there is no
  // view to check. The limit to the int range is there because `size` arrives as an int.
  if (image->bufferView >= 0) {
    const size_t v = size_t(image->bufferView);
    const bool inside =
        model && v < model->bufferViews.size() && model->bufferViews[v].buffer >= 0 &&
        size_t(model->bufferViews[v].buffer) < model->buffers.size() &&
        fits(model->bufferViews[v].byteOffset, model->bufferViews[v].byteLength,
             model->buffers[size_t(model->bufferViews[v].buffer)].data.size()) &&
        model->bufferViews[v].byteLength <= size_t(std::numeric_limits<int>::max());
    if (!inside) {
      if (err) *err += "an image's buffer view reaches past its buffer\n";
      return false;
    }
  }
  if (size < 0) return false;
  QImage img = QImage::fromData(bytes, size);
  if (img.isNull()) {
    if (err) *err += "image could not be decoded\n";
    return false;
  }
  // Whatever the source format, the result is four 8-bit channels. preparer::texture_of accepts
  // only that layout, so the two have to change together.
  img = img.convertToFormat(QImage::Format_RGBA8888);
  image->width = img.width();
  image->height = img.height();
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  // The size_t cast comes first so the product is worked out in 64 bits: 30000 x 30000 x 4 is 3.6
  // billion, past the int range. Rows are copied one at a time so that the result is tightly
  // packed whatever line stride the QImage uses.
  image->image.resize(size_t(img.width()) * img.height() * 4);
  for (int y = 0; y < img.height(); ++y)
    std::memcpy(&image->image[size_t(y) * img.width() * 4], img.constScanLine(y),
                size_t(img.width()) * 4);
  return true;
}

// --- images in buffer views ---------------------------------------------------------------
// The JSON part of a .gltf or .glb file; empty when the header is malformed (the loader then
// refuses the file itself).
std::string_view json_part(const QByteArray& data) {
  // Text files are returned whole. In a .glb the JSON length sits at byte 12 and the JSON itself
  // starts at byte 20, hence the two offsets below. The view borrows from `data`, which must stay
  // alive and unchanged while the view is in use.
  if (!data.startsWith("glTF")) return std::string_view(data.constData(), size_t(data.size()));
  if (data.size() < 20) return {};
  quint32 length = 0;
  std::memcpy(&length, data.constData() + 12, 4);
  if (!fits(20, length, size_t(data.size()))) return {};
  return std::string_view(data.constData() + 20, length);
}

// tinygltf reads extras and extensions recursively, one call per level of nesting, so a file
// nested a hundred thousand levels deep ends the program; real models nest about ten levels.
constexpr int MAX_NESTING = 128;

// Scans characters without parsing, using one counter instead of recursion, so the scan itself
// can't run out of stack. It must run before anything parses the JSON.
bool nested_too_deeply(std::string_view json) {
  int depth = 0;
  bool in_text = false;
  for (size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (in_text) {
      // Skips the escaped character, so \" doesn't end the string. Brackets inside strings, such
      // as a node named "arm[0]", are not counted.
      if (c == '\\') ++i;
      else if (c == '"') in_text = false;
    } else if (c == '"') {
      in_text = true;
    } else if (c == '[' || c == '{') {
      // Depth 128 is still accepted; the 129th open bracket ends the scan.
      if (++depth > MAX_NESTING) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// tinygltf hands an image's buffer view to the decoder as a pointer into the buffer without
// checking that the view lies inside it (with an offset near 2^64 the pointer wraps), so the
// views behind images are checked first, read from the same JSON the way tinygltf reads them.
// "" when they fit, else why not.
QString check_image_views(const QByteArray& data) {
  using nlohmann::json;
  const std::string_view text = json_part(data);
  // The last argument turns exceptions off, so broken JSON comes back as a discarded value. That
  // returns "", meaning no objection from here: refusing the file is left to tinygltf, which also
  // has the better error message.
  const json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return {};
  auto array_at = [&](const char* key) -> const json* {
    const auto it = doc.find(key);
    return it != doc.end() && it->is_array() ? &*it : nullptr;
  };
  // Leaves *out alone when the key is missing or isn't an integer, so callers start with -1 to
  // mean none.
  auto index_at = [](const json& o, const char* key, int* out) {
    const auto it = o.find(key);
    if (it == o.end() || !(it->is_number_integer() || it->is_number_unsigned())) return false;
    *out = static_cast<int>(it->get<int64_t>());
    return true;
  };
  // Stricter than index_at: a negative or fractional number counts as absent, and the caller's
  // starting value stays.
  auto unsigned_at = [](const json& o, const char* key, size_t* out) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_number_unsigned()) return false;
    *out = it->get<size_t>();
    return true;
  };
  const json* images = array_at("images");
  const json* views = array_at("bufferViews");
  const json* buffers = array_at("buffers");
  // An image can only point into a buffer when all three arrays exist.
  if (!images || !views || !buffers) return {};
  for (size_t i = 0; i < images->size(); ++i) {
    const json& image = (*images)[i];
    int v = -1, b = -1;
    if (!image.is_object() || !index_at(image, "bufferView", &v) || v < 0 ||
        size_t(v) >= views->size() || !(*views)[size_t(v)].is_object())
      continue;  // no view, or one tinygltf refuses itself
    const json& view = (*views)[size_t(v)];
    size_t offset = 0, length = 0, buffer_length = 0;
    // The result is ignored on purpose: a missing byteOffset leaves the starting 0, which is the
    // format's default.
    unsigned_at(view, "byteOffset", &offset);
    // Views with a missing or unusable buffer or length are passed over here without a message,
    // like the cases above.
    if (!index_at(view, "buffer", &b) || b < 0 || size_t(b) >= buffers->size() ||
        !(*buffers)[size_t(b)].is_object() || !unsigned_at(view, "byteLength", &length) ||
        !unsigned_at((*buffers)[size_t(b)], "byteLength", &buffer_length))
      continue;
    // Compares with the length the JSON declares, since no buffer has been loaded yet;
    // decode_image repeats the test against the bytes really present. With offset 900, length 200
    // and a declared 1000 bytes, 200 exceeds the remaining 100 and the file is refused.
    if (!fits(offset, length, buffer_length))
      return QStringLiteral("image %1: its buffer view reaches past its buffer").arg(i);
  }
  return {};
}

// --- accessors --------------------------------------------------------------------------------
// Where an accessor's elements lie: `buffer` (null for an accessor without a view, which reads
// as zeros), the byte offset of element 0 and the stride. Every sum and product is checked, so
// no offset, length, stride or count can wrap around and pass.
struct element_span {
  // Points into the model's own storage, so a span is valid only while that model's buffers stay
  // unchanged.
  const std::vector<unsigned char>* buffer = nullptr;
  size_t start = 0;
  size_t stride = 0;
};

bool locate(const tinygltf::Model& m, const tinygltf::Accessor& a, size_t elem,
            element_span& out, QString& error) {
  // Cleared first, so a true return with a null buffer means "no view, all zeros". Callers have to
  // test for that before reading.
  out = {};
  if (a.bufferView < 0) return true;  // all zeros by the format's rule
  if (a.bufferView >= int(m.bufferViews.size())) {
    error = "buffer view index out of range";
    return false;
  }
  const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
  if (v.buffer < 0 || v.buffer >= int(m.buffers.size())) {
    error = "buffer index out of range";
    return false;
  }
  const std::vector<unsigned char>& buf = m.buffers[size_t(v.buffer)].data;
  // A stride of 0 means the elements are packed back to back, so the step is the size of one
  // element.
  const size_t stride = v.byteStride ? v.byteStride : elem;
  size_t span = 0;
  // The span runs from the first byte of element 0 to the last byte of the last one, without
  // padding after it. Three 12-byte elements at stride 32 need 2 * 32 + 12 = 76 bytes, not 96. The
  // count test avoids 0 - 1 wrapping; an empty accessor has span 0.
  const bool wraps = a.count > 0 && (__builtin_mul_overflow(stride, a.count - 1, &span) ||
                                     __builtin_add_overflow(span, elem, &span));
  // Two nested checks: the view inside its buffer, then the accessor inside its view. Together
  // they also bound the sum of the two offsets stored in `out` below.
  if (wraps || !fits(v.byteOffset, v.byteLength, buf.size()) ||
      !fits(a.byteOffset, span, v.byteLength)) {
    error = "accessor reaches past its buffer";
    return false;
  }
  out = {&buf, v.byteOffset + a.byteOffset, stride};
  return true;
}

// Reads an accessor as floats (normalised integers mapped to 0..1 / -1..1), `comps` per element.
bool read_floats(const tinygltf::Model& m, int index, int comps, std::vector<float>& out,
                 QString& error) {
  // Callers may pass an index straight from the file; this is where it is checked. On failure
  // `error` holds the reason without naming the mesh or skin, which the caller adds.
  if (index < 0 || index >= int(m.accessors.size())) {
    error = "accessor index out of range";
    return false;
  }
  const tinygltf::Accessor& a = m.accessors[size_t(index)];
  if (a.sparse.isSparse) {
    error = "sparse accessors are not supported";
    return false;
  }
  const int have = tinygltf::GetNumComponentsInType(uint32_t(a.type));
  const int csize = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
  // More components than asked for is fine: a four-component accessor read with comps 3 yields the
  // first three of each element. The element size passed to locate still uses `have`, so the
  // stride stays right.
  if (have < comps || csize <= 0) {
    error = "accessor has the wrong type";
    return false;
  }
  if (a.count > MAX_ELEMENTS) {
    error = "accessor count too large";
    return false;
  }
  element_span span;
  if (!locate(m, a, size_t(have) * size_t(csize), span, error)) return false;
  if (!span.buffer) {
    // Otherwise a tiny file could ask for a huge block of zeros, because no buffer length limits
    // the count here.
    if (a.count > MAX_ZERO_ELEMENTS) {
      error = "accessor without data too large";
      return false;
    }
    out.assign(a.count * size_t(comps), 0.0f);
    return true;
  }
  // Only now, with the whole range inside the buffer, is the memory for it taken.
  out.assign(a.count * size_t(comps), 0.0f);
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = span.buffer->data() + span.start + span.stride * i;
    for (int c = 0; c < comps; ++c) {
      // Multi-byte values are copied out with memcpy because nothing guarantees that q is aligned
      // for their type.
      const unsigned char* q = p + size_t(c) * size_t(csize);
      float value = 0;
      switch (a.componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&value, q, 4); break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: value = *q / (a.normalized ? 255.0f : 1.0f); break;
      case TINYGLTF_COMPONENT_TYPE_BYTE: value = std::max(-1.0f, float(int8_t(*q)) / (a.normalized ? 127.0f : 1.0f)); break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { uint16_t s; std::memcpy(&s, q, 2); value = s / (a.normalized ? 65535.0f : 1.0f); break; }
      case TINYGLTF_COMPONENT_TYPE_SHORT: { int16_t s; std::memcpy(&s, q, 2); value = std::max(-1.0f, s / (a.normalized ? 32767.0f : 1.0f)); break; }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { uint32_t s; std::memcpy(&s, q, 4); value = float(s); break; }
      default: error = "unsupported component type"; return false;
      }
      // NaN and infinity become 0, so later steps such as the clamping of joint numbers in mesh_of
      // see only ordinary numbers.
      if (!std::isfinite(value)) value = 0;
      out[i * size_t(comps) + size_t(c)] = value;
    }
  }
  return true;
}

bool read_indices(const tinygltf::Model& m, int index, std::vector<uint32_t>& out, QString& error) {
  if (index < 0 || index >= int(m.accessors.size())) {
    error = "index accessor out of range";
    return false;
  }
  const tinygltf::Accessor& a = m.accessors[size_t(index)];
  if (a.count > MAX_ELEMENTS) {
    error = "accessor count too large";
    return false;
  }
  if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
      a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
      a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
    error = "indices must be unsigned integers";
    return false;
  }
  // Unsigned int indices above 2^24 lose precision as floats; read those directly.
  if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT && a.bufferView >= 0) {
    element_span span;
    if (!locate(m, a, 4, span, error)) return false;
    out.resize(a.count);
    for (size_t i = 0; i < a.count; ++i)
      std::memcpy(&out[i], span.buffer->data() + span.start + span.stride * i, 4);
    return true;
  }
  // The smaller types survive the trip through float exactly, since 65535 is far below 2^24.
  std::vector<float> f;
  if (!read_floats(m, index, 1, f, error)) return false;
  out.resize(f.size());
  for (size_t i = 0; i < f.size(); ++i) out[i] = uint32_t(f[i]);
  return true;
}

QColor srgb_from_linear(double r, double g, double b, double a) {
  auto s = [](double v) { v = std::clamp(v, 0.0, 1.0); return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055; };
  return QColor::fromRgbF(float(s(r)), float(s(g)), float(s(b)), float(std::clamp(a, 0.0, 1.0)));
}

}  // namespace

// What parsing leaves for building: the model and the pure-data parts made from it (meshes
// and textures), which every instance shares.
struct gltf_loader::document {
  // After preparation the image pixels are gone, but nodes, materials, skins and buffers must
  // stay: every instance reads them, and build_skins still fetches inverse bind matrices from the
  // buffers.
  tinygltf::Model model;
  std::map<std::pair<int, int>, mesh_ptr> meshes;  // (mesh, primitive); null: skipped
  // Keyed by glTF texture index, not image index; null when the image behind it is unusable.
  std::map<int, texture_ptr> textures;
  QStringList warnings;
  // Non-empty marks the whole document as failed; build then makes no nodes.
  QString error;
};

namespace {

// Makes the meshes and textures of a parsed model (no QObject: runs on any thread).
struct preparer {
  // Declared first because the two references below are initialised from it, in order of
  // declaration.
  gltf_loader::document& doc;
  const tinygltf::Model& model = doc.model;
  QStringList& warnings = doc.warnings;

  void run() {
    // Textures have to be made before the pixel data is released at the end of run. A null result
    // is stored as well, so every texture and primitive has an entry.
    for (int t = 0; t < int(model.textures.size()); ++t) doc.textures[t] = texture_of(t);
    for (int m = 0; m < int(model.meshes.size()); ++m)
      for (int p = 0; p < int(model.meshes[size_t(m)].primitives.size()); ++p)
        doc.meshes[{m, p}] = mesh_of(m, p);
    // The textures hold their own copies of the pixels.
    for (tinygltf::Image& im : doc.model.images) std::vector<unsigned char>().swap(im.image);
  }

  texture_ptr texture_of(int index) {
    if (index < 0 || index >= int(model.textures.size())) return nullptr;
    texture_ptr t;
    const int src = model.textures[size_t(index)].source;
    if (src >= 0 && src < int(model.images.size())) {
      const tinygltf::Image& im = model.images[size_t(src)];
      if (im.width > 0 && im.height > 0 && im.component == 4 && im.bits == 8 &&
          im.image.size() >= size_t(im.width) * im.height * 4) {
        // This QImage only wraps the model's pixel memory. copy() gives the texture its own,
        // without which it would point at freed memory once run() clears the images.
        QImage img(im.image.data(), im.width, im.height, im.width * 4, QImage::Format_RGBA8888);
        t = std::make_shared<texture>(img.copy());
      }
    }
    return t;
  }

  mesh_ptr mesh_of(int mesh_index, int prim_index) {
    const tinygltf::Primitive& p = model.meshes[size_t(mesh_index)].primitives[size_t(prim_index)];
    const bool has_colour = p.attributes.count("COLOR_0") > 0;
    // A negative mode means the file gave none, and the format's default is triangles.
    const int mode = p.mode < 0 ? TINYGLTF_MODE_TRIANGLES : p.mode;
    if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_LINE) {
      warnings << QStringLiteral("mesh %1: primitive mode %2 skipped").arg(mesh_index).arg(mode);
      return nullptr;
    }
    auto attr = [&](const char* name) {
      auto it = p.attributes.find(name);
      return it == p.attributes.end() ? -1 : it->second;
    };
    QString err;
    std::vector<float> pos, nor, uv, col, jnt, wgt;
    // Positions are the one attribute a mesh can't do without, and their count sets n for all the
    // others. `err` is still empty only when the attribute is absent, which selects the "no
    // positions" text.
    if (attr("POSITION") < 0 || !read_floats(model, attr("POSITION"), 3, pos, err)) {
      warnings << QStringLiteral("mesh %1: %2").arg(mesh_index).arg(err.isEmpty() ? "no positions" : err);
      return nullptr;
    }
    const size_t n = pos.size() / 3;
    mesh::arrays a;
    a.positions.resize(n);
    for (size_t i = 0; i < n; ++i) a.positions[i] = QVector3D(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]);
    // An optional attribute is used only when it has exactly one element per position: 24 vertices
    // need 48 uv floats. One that is unreadable or of another length is left out and the mesh is
    // still made.
    auto same = [n](const std::vector<float>& v, size_t c) { return v.size() == n * c; };
    if (attr("NORMAL") >= 0 && read_floats(model, attr("NORMAL"), 3, nor, err) && same(nor, 3)) {
      a.normals.resize(n);
      for (size_t i = 0; i < n; ++i) a.normals[i] = QVector3D(nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]);
    }
    if (attr("TEXCOORD_0") >= 0 && read_floats(model, attr("TEXCOORD_0"), 2, uv, err) && same(uv, 2)) {
      a.uvs.resize(n);
      for (size_t i = 0; i < n; ++i) a.uvs[i] = QVector2D(uv[i * 2], uv[i * 2 + 1]);
    }
    const int ci = attr("COLOR_0");
    if (has_colour && ci >= 0 && ci < int(model.accessors.size())) {
      // Three-component colours get alpha 1 below. Any type other than VEC4 is read as three
      // components, and read_floats rejects those with fewer.
      const int comps = model.accessors[size_t(ci)].type == TINYGLTF_TYPE_VEC4 ? 4 : 3;
      if (read_floats(model, ci, comps, col, err) && same(col, size_t(comps))) {
        a.colours.resize(n);
        for (size_t i = 0; i < n; ++i)
          a.colours[i] = QVector4D(col[i * comps], col[i * comps + 1], col[i * comps + 2],
                                   comps == 4 ? col[i * comps + 3] : 1.0f);
      }
    }
    // Joints and weights are taken as a pair: if either fails, neither is stored and the mesh has
    // no skinning data.
    if (attr("JOINTS_0") >= 0 && attr("WEIGHTS_0") >= 0 &&
        read_floats(model, attr("JOINTS_0"), 4, jnt, err) && same(jnt, 4) &&
        read_floats(model, attr("WEIGHTS_0"), 4, wgt, err) && same(wgt, 4)) {
      a.joints.resize(n);
      a.weights.resize(n);
      // Joint numbers are clamped to the last bone a skeleton may have before they are narrowed to
      // 16 bits, so a value beyond the limit can't wrap round to an unrelated bone.
      for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < 4; ++c)
          a.joints[i][size_t(c)] = uint16_t(std::clamp(jnt[i * 4 + c], 0.0f, float(skeleton3d::MAX_BONES - 1)));
        a.weights[i] = QVector4D(wgt[i * 4], wgt[i * 4 + 1], wgt[i * 4 + 2], wgt[i * 4 + 3]);
      }
    }
    // Without an index accessor a.indices stays empty. Unlike the optional attributes, unreadable
    // indices drop the whole primitive.
    if (p.indices >= 0 && !read_indices(model, p.indices, a.indices, err)) {
      warnings << QStringLiteral("mesh %1: %2").arg(mesh_index).arg(err);
      return nullptr;
    }
    auto m = std::make_shared<mesh>();
    m->set_name(QString::fromStdString(model.meshes[size_t(mesh_index)].name));
    // The arrays are moved in, so `a` must not be used afterwards. set_arrays has the last word on
    // whether the arrays and indices agree.
    if (!m->set_arrays(std::move(a), mode == TINYGLTF_MODE_LINE ? mesh::primitive_kind::lines
                                                                : mesh::primitive_kind::triangles)) {
      warnings << QStringLiteral("mesh %1: inconsistent arrays or indices").arg(mesh_index);
      return nullptr;
    }
    return m;
  }
};

// Builds the node tree of one instance from a prepared document (main thread).
struct converter {
  // Const, because one document serves many instances; everything that changes during a build
  // lives in the members below.
  const gltf_loader::document& doc;
  const tinygltf::Model& model = doc.model;
  gltf_loader::result& res;
  // Materials are cached per build: primitives in one instance share them, while separate
  // instances get their own.
  std::map<int, material_ptr> materials;
  // Serves two purposes: it tells build_node that an index was already used, and lets build_skins
  // find the node for a joint.
  std::map<int, node3d*> nodes;
  std::vector<std::pair<mesh_instance*, int>> skinned;  // instance, skin index

  texture_ptr texture_of(int index) {
    const auto it = doc.textures.find(index);
    return it == doc.textures.end() ? nullptr : it->second;
  }

  material_ptr material_of(int index) {
    // Null means that no usable material was named; make_instance then substitutes a default one.
    if (index < 0 || index >= int(model.materials.size())) return nullptr;
    auto it = materials.find(index);
    if (it != materials.end()) return it->second;
    const tinygltf::Material& src = model.materials[size_t(index)];
    auto m = std::make_shared<standard_material>();
    m->name = QString::fromStdString(src.name);
    const auto& pbr = src.pbrMetallicRoughness;
    const auto& f = pbr.baseColorFactor;
    if (f.size() == 4) m->albedo = srgb_from_linear(f[0], f[1], f[2], f[3]);
    m->albedo_texture = texture_of(pbr.baseColorTexture.index);
    m->metallic = float(std::clamp(pbr.metallicFactor, 0.0, 1.0));
    m->roughness = float(std::clamp(pbr.roughnessFactor, 0.0, 1.0));
    if (src.emissiveFactor.size() == 3)
      m->emission = srgb_from_linear(src.emissiveFactor[0], src.emissiveFactor[1],
                                     src.emissiveFactor[2], 1);
    m->transparent = src.alphaMode == "BLEND";
    m->cull = src.doubleSided ? material::cull_mode::disabled : material::cull_mode::back;
    m->unshaded = src.extensions.count("KHR_materials_unlit") > 0;
    material_ptr base = m;
    materials[index] = base;
    return base;
  }


  void set_transform(node3d* n, const tinygltf::Node& src) {
    // A full matrix wins and the separate translation, rotation and scale are not read. It is
    // stored column by column, so row 1 of column 3, the y translation, is element 3 * 4 + 1 = 13.
    if (src.matrix.size() == 16) {
      QMatrix4x4 m;
      for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) m(r, c) = float(src.matrix[size_t(c * 4 + r)]);
      n->set_local_transform(m);
      return;
    }
    if (src.translation.size() == 3)
      n->set_position(QVector3D(float(src.translation[0]), float(src.translation[1]), float(src.translation[2])));
    // QQuaternion takes the scalar first, so element 3 moves to the front: (0, 0.707, 0, 0.707), a
    // quarter turn about y, is passed as 0.707, 0, 0.707, 0.
    if (src.rotation.size() == 4)  // x y z w
      n->set_rotation(QQuaternion(float(src.rotation[3]), float(src.rotation[0]), float(src.rotation[1]), float(src.rotation[2])));
    if (src.scale.size() == 3)
      n->set_scale(QVector3D(float(src.scale[0]), float(src.scale[1]), float(src.scale[2])));
  }

  node3d* build_node(int index, node3d* parent, int depth) {
    // Each glTF node is built at most once, so a second reference to it is skipped with a warning,
    // whether it comes from a cycle or from two parents. The depth limit bounds the recursion for
    // long chains that have no cycle.
    if (index < 0 || index >= int(model.nodes.size()) || nodes.count(index) || depth > 256) {
      res.warnings << QStringLiteral("node %1 skipped (bad index or cycle)").arg(index);
      return nullptr;
    }
    const tinygltf::Node& src = model.nodes[size_t(index)];
    const QString name = QString::fromStdString(src.name);
    node3d* n = nullptr;
    const bool has_mesh = src.mesh >= 0 && src.mesh < int(model.meshes.size());
    const int prims = has_mesh ? int(model.meshes[size_t(src.mesh)].primitives.size()) : 0;
    auto make_instance = [&](int prim, const QString& inst_name, node3d* owner) -> node3d* {
      const bool has_colour = model.meshes[size_t(src.mesh)].primitives[size_t(prim)]
                                  .attributes.count("COLOR_0") > 0;
      const auto found = doc.meshes.find({src.mesh, prim});
      mesh_ptr m = found == doc.meshes.end() ? nullptr : found->second;
      auto* mi = new mesh_instance(inst_name, owner);
      // May be null for a primitive that preparation skipped. The instance is made anyway, so the
      // node and its children keep their place in the tree.
      mi->mesh_resource = m;
      const int mat = model.meshes[size_t(src.mesh)].primitives[size_t(prim)].material;
      material_ptr mp = material_of(mat);
      if (!mp) mp = std::make_shared<standard_material>();
      if (has_colour) {
        // Vertex colours need a material that uses them; copy so other users stay unchanged.
        if (auto* sm = dynamic_cast<standard_material*>(mp.get()); sm && !sm->vertex_colour) {
          auto copy = std::make_shared<standard_material>(*sm);
          copy->vertex_colour = true;
          mp = copy;
        }
      }
      mi->material_override = mp;
      // The skeleton can't be attached yet, since its joints may be nodes that come later in the
      // walk. build_skins works through this list at the end.
      if (src.skin >= 0) skinned.push_back({mi, src.skin});
      return mi;
    };
    // Zero primitives, as for a node without a mesh, also take the else branch and give a plain
    // node3d with no mesh children.
    if (prims == 1) {
      n = make_instance(0, name, parent);
    } else {
      n = new node3d(name, parent);
      const QString mesh_name = has_mesh ? QString::fromStdString(model.meshes[size_t(src.mesh)].name) : QString();
      for (int p = 0; p < prims; ++p) make_instance(p, QStringLiteral("%1_%2").arg(mesh_name).arg(p), n);
    }
    set_transform(n, src);
    // Recorded before the children are visited: this is what lets a child that refers back to this
    // node be recognised as a cycle.
    nodes[index] = n;
    for (int c : src.children) build_node(c, n, depth + 1);
    return n;
  }

  // Needs every build_node call to be finished, because joints are looked up in `nodes`.
  void build_skins(node3d* root) {
    std::map<int, skeleton3d*> made;
    for (int s = 0; s < int(model.skins.size()); ++s) {
      const tinygltf::Skin& skin = model.skins[size_t(s)];
      QString name = QString::fromStdString(skin.name);
      if (name.isEmpty()) name = QStringLiteral("skeleton_%1").arg(s);
      auto* sk = new skeleton3d(name, root);
      std::vector<float> ibm;
      QString err;
      // A failed read only warns; the skin is still built, with identity matrices for its joints.
      if (skin.inverseBindMatrices >= 0 && !read_floats(model, skin.inverseBindMatrices, 16, ibm, err))
        res.warnings << QStringLiteral("skin %1: %2").arg(s).arg(err);
      for (size_t j = 0; j < skin.joints.size(); ++j) {
        auto it = nodes.find(skin.joints[j]);
        QMatrix4x4 inv;
        // Sixteen floats per joint, column by column: joint 2 uses floats 32 to 47 and so needs at
        // least 48. A joint past the end of the data keeps the identity that QMatrix4x4 starts
        // with.
        if (ibm.size() >= (j + 1) * 16)
          for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) inv(r, c) = ibm[j * 16 + size_t(c * 4 + r)];
        if (it == nodes.end()) {
          // Keep indices aligned with the joint list: a placeholder bone at the origin.
          auto* placeholder = new node3d(QStringLiteral("missing_joint_%1").arg(j), sk);
          sk->add_bone(placeholder, inv);
          continue;
        }
        sk->add_bone(it->second, inv);
      }
      // Only a warning, because mesh_of has already clamped the joint numbers in vertices to the
      // same limit, so none refers to a bone beyond it.
      if (sk->bone_count() > skeleton3d::MAX_BONES)
        res.warnings << QStringLiteral("skin %1 has more than %2 joints").arg(s).arg(skeleton3d::MAX_BONES);
      made[s] = sk;
    }
    // A mesh whose skin index matches no skin is left without a skeleton.
    for (auto& [mi, s] : skinned)
      if (made.count(s)) mi->skeleton = made[s];
  }
};

// Only reads the document, so it can be called repeatedly on one that is shared. Warnings from
// parsing are copied first, so they reach the caller even when the parse failed and root stays
// null.
gltf_loader::result build(const gltf_loader::document& doc) {
  gltf_loader::result res;
  res.warnings = doc.warnings;
  if (!doc.error.isEmpty()) {
    res.error = doc.error;
    return res;
  }
  const tinygltf::Model& model = doc.model;
  auto root = std::make_unique<node3d>(QStringLiteral("gltf_root"));
  // The converter writes its warnings straight into `res`. The braces follow the order of its
  // members, so a new member has to be added in step with this line.
  converter c{doc, model, res, {}, {}, {}};
  std::vector<int> roots;
  if (model.defaultScene >= 0 && model.defaultScene < int(model.scenes.size()))
    roots = model.scenes[size_t(model.defaultScene)].nodes;
  else if (!model.scenes.empty())
    roots = model.scenes[0].nodes;
  else {
    // No scene: every node that is no one's child.
    std::vector<bool> child(model.nodes.size(), false);
    // Marks each valid child, then takes the unmarked nodes as roots. With node 0 holding children
    // 1 and 2 of four nodes, the roots are 0 and 3. Nodes that lie only on a cycle are all marked
    // and so are never reached.
    for (const auto& n : model.nodes)
      for (int ch : n.children)
        if (ch >= 0 && ch < int(child.size())) child[size_t(ch)] = true;
    for (int i = 0; i < int(model.nodes.size()); ++i)
      if (!child[size_t(i)]) roots.push_back(i);
  }
  for (int r : roots) c.build_node(r, root.get(), 0);
  c.build_skins(root.get());
  res.root = std::move(root);
  return res;
}

// Wraps an error as a document, so callers always get a non-null pointer and can dereference it
// without a test.
std::shared_ptr<gltf_loader::document> failed_document(const QString& error) {
  auto doc = std::make_shared<gltf_loader::document>();
  doc->error = error;
  return doc;
}

// The size, nesting and image view checks work on the raw bytes and must come before the tinygltf
// call, which would act on the very values they examine.
std::shared_ptr<const gltf_loader::document> parse_bytes(const QByteArray& data,
                                                         const QString& base_dir) {
  if (data.size() > MAX_FILE_BYTES) return failed_document(QStringLiteral("model file too large"));
  fs_guard guard;
  // A folder that doesn't exist resolves to an empty string, which has the same effect as giving
  // none: every external read is refused.
  if (!base_dir.isEmpty()) guard.base = QFileInfo(base_dir).canonicalFilePath();
  if (nested_too_deeply(json_part(data)))
    return failed_document(QStringLiteral("model file nested too deeply"));
  if (const QString why = check_image_views(data); !why.isEmpty()) return failed_document(why);
  auto doc = std::make_shared<gltf_loader::document>();
  tinygltf::TinyGLTF loader;
  // Both pointers given to the loader refer to objects that keep their address until the load is
  // done: the model inside the shared document and the guard on this stack frame.
  loader.SetImageLoader(decode_image, &doc->model);
  loader.SetFsCallbacks({file_exists, expand_path, read_whole_file, write_whole_file, &guard});
  std::string err, warn;
  const std::string base = guard.base.toStdString();
  bool ok = false;
  // tinygltf throws on some malformed files (a binary buffer of length 0, for one); nothing
  // of that may leave the loader.
  try {
    // The first four bytes choose the format, not a file extension; json_part uses the same test,
    // so the checks above looked at the same kind of file.
    if (data.startsWith("glTF"))
      ok = loader.LoadBinaryFromMemory(&doc->model, &err, &warn,
                                       reinterpret_cast<const unsigned char*>(data.constData()),
                                       unsigned(data.size()), base);
    else
      ok = loader.LoadASCIIFromString(&doc->model, &err, &warn, data.constData(),
                                      unsigned(data.size()), base);
  } catch (const std::exception& e) {
    return failed_document(QStringLiteral("not a readable glTF 2.0 model (%1)").arg(e.what()));
  } catch (...) {
    return failed_document(QStringLiteral("not a readable glTF 2.0 model"));
  }
  if (!warn.empty()) doc->warnings << QString::fromStdString(warn).trimmed();
  if (!ok) {
    // Keeps tinygltf's own message when there is one, with a fallback so that `error` is never
    // empty on failure; an empty error would count as success. The partly filled model is dropped
    // to free its memory.
    doc->error = QString::fromStdString(err).trimmed();
    if (doc->error.isEmpty()) doc->error = QStringLiteral("not a glTF 2.0 model");
    doc->model = tinygltf::Model();
    return doc;
  }
  // Last change to the document; from here on it is handed out as const.
  preparer{*doc}.run();
  return doc;
}

// Parsed documents of packaged models, by resource path (a failed parse is kept too).
QMutex& cache_lock() {
  // A function-local static is initialised on first use, and the language makes that
  // initialisation happen once even with several threads.
  static QMutex lock;
  return lock;
}
// Returns the map itself, so the caller must hold cache_lock() for as long as it uses the
// reference or an iterator.
std::map<QString, std::shared_ptr<const gltf_loader::document>>& cache() {
  static std::map<QString, std::shared_ptr<const gltf_loader::document>> documents;
  return documents;
}

} // namespace

std::shared_ptr<const gltf_loader::document> gltf_loader::parse_file(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return failed_document(QStringLiteral("cannot open %1").arg(QFileInfo(path).fileName()));
  // Tested before readAll so that an oversized file is never brought into memory. The folder
  // passed on below is the one external buffers and images may come from.
  if (f.size() > MAX_FILE_BYTES) return failed_document(QStringLiteral("model file too large"));
  return parse_bytes(f.readAll(), QFileInfo(path).absolutePath());
}

gltf_loader::result gltf_loader::load_file(const QString& path) {
  return build(*parse_file(path));
}

gltf_loader::result gltf_loader::load_memory(const QByteArray& data, const QString& base_dir) {
  return build(*parse_bytes(data, base_dir));
}

std::shared_ptr<const gltf_loader::document> gltf_loader::parsed_resource(
    const QString& resource_path) {
  {
    // The lock covers only the lookup. Parsing happens after it is released, so a slow model
    // doesn't hold up threads that want another one.
    QMutexLocker guard(&cache_lock());
    const auto it = cache().find(resource_path);
    if (it != cache().end()) return it->second;
  }
  // A missing package entry becomes a failed document and is cached as well, so later calls for
  // that path get the same error without searching again.
  const QString file = packaged_resources::find(resource_path);
  std::shared_ptr<const document> doc =
      file.isEmpty() ? failed_document(QStringLiteral("no packaged model %1").arg(resource_path))
                     : parse_file(file);
  QMutexLocker guard(&cache_lock());
  // Two threads may have parsed the same file at once: the first one kept wins.
  return cache().emplace(resource_path, doc).first->second;
}

gltf_loader::result gltf_loader::load_resource(const QString& resource_path) {
  return build(*parsed_resource(resource_path));
}

// Parses or finds the document without making any nodes, so it can run off the main thread. False
// covers both a missing file and one that failed to parse.
bool gltf_loader::preload_resource(const QString& resource_path) {
  return parsed_resource(resource_path)->error.isEmpty();
}
