#pragma once
// mesh: triangle (or line, or point) arrays shared by any number of mesh instances. Pure data; the renderer
// uploads a mesh lazily and again whenever version() changed since its last upload, so a mesh
// may be rebuilt or resized at run time.
//
// Arrays: positions are required; normals, uvs, colours, joints and weights are optional but when
// present must have one entry per position (set_arrays checks this and refuses bad input).
// Indices are optional (none: every 3 positions form a triangle). Colours are linear RGBA 0..1.
// Skinning: joints are four joint indices per vertex into the skeleton's bone list, weights four
// matching weights (normalised on upload).
#include <QString>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/aabb.h"

class mesh {
public:
  // Points are drawn one pixel wide unless a shader material writes gl_PointSize (the
  // renderer lets programs set it); its fragment stage then reads gl_PointCoord (0..1 across
  // the point, y downward). Points are many times cheaper than a square each on software GL.
  enum class primitive_kind { triangles, lines, points };

  struct arrays {
    std::vector<QVector3D> positions;
    std::vector<QVector3D> normals;
    std::vector<QVector2D> uvs;
    std::vector<QVector4D> colours;
    std::vector<std::array<uint16_t, 4>> joints;
    std::vector<QVector4D> weights;
    std::vector<uint32_t> indices;
  };

  mesh() = default;
  virtual ~mesh() = default;
  mesh(const mesh&) = delete;
  mesh& operator=(const mesh&) = delete;

  QString name() const { return name_; }
  void set_name(const QString& value) { name_ = value; }

  // Replaces the arrays. Returns false (and keeps the old arrays) when sizes do not match or an
  // index is out of range. With compute_normals, missing normals are made smooth from triangles.
  bool set_arrays(arrays data, primitive_kind kind = primitive_kind::triangles,
                  bool compute_normals = true);
  const arrays& data() const { return data_; }
  primitive_kind kind() const { return kind_; }
  uint64_t version() const { return version_; }
  const aabb& bounds() const { return bounds_; }
  // Number of triangles (or line segments, or points) drawn.
  int primitive_count() const;
  bool is_skinned() const { return !data_.joints.empty(); }

  // The same shape with fewer triangles, for drawing where it covers few pixels, or null; and
  // the furthest its surface lies from this mesh's (in this mesh's units). Replacing the arrays
  // drops it. A software rasteriser sets up every triangle on one thread, so a renderer there
  // may draw the coarse shape wherever that distance stays under a fraction of a pixel.
  const std::shared_ptr<mesh>& coarse() const { return coarse_; }
  float coarse_error() const { return coarse_error_; }

  // Smooth normals from triangle faces (area weighted) for positions/indices.
  static std::vector<QVector3D> smooth_normals(const std::vector<QVector3D>& positions,
                                               const std::vector<uint32_t>& indices);

protected:
  // For generated shapes: replaces the arrays without checks.
  void assign(arrays data, primitive_kind kind = primitive_kind::triangles);
  void set_coarse(std::shared_ptr<mesh> m, float error);

private:
  QString name_;
  arrays data_;
  primitive_kind kind_ = primitive_kind::triangles;
  uint64_t version_ = 1;
  aabb bounds_;
  std::shared_ptr<mesh> coarse_;
  float coarse_error_ = 0;
};

using mesh_ptr = std::shared_ptr<mesh>;
