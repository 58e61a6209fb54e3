#pragma once
// primitive_mesh: a mesh generated from a shape and its parameters. Changing a parameter
// regenerates the arrays (and bumps the version), so shapes can be resized at run time.
//
// Shapes are centred on the origin with +y up:
//   box       size (x, y, z)
//   sphere    radius, height (2 * radius for a round sphere), radial_segments, rings
//   cylinder  top_radius, bottom_radius (a cone has top_radius 0), height, radial_segments, caps
//   capsule   radius, height (total, caps included), radial_segments, rings
//   torus     inner_radius, outer_radius (in the xz plane), rings (around y), radial_segments
//   plane     size.x by size.z, facing +y, subdivide segments per side
//   prism     size: a triangular prism, apex at the top at left_to_right (0 = -x edge, 1 = +x)
//   tube      inner_radius, outer_radius, height, radial_segments: a hollow cylinder (ring)
#include "engine/render/mesh.h"

class primitive_mesh : public mesh {
public:
  enum class shape { box, sphere, cylinder, capsule, torus, plane, prism, tube };

  struct params {
    QVector3D size{1, 1, 1};
    float radius = 0.5f;
    float height = 1.0f;
    float top_radius = 0.5f;
    float bottom_radius = 0.5f;
    float inner_radius = 0.5f;
    float outer_radius = 1.0f;
    int radial_segments = 32;
    int rings = 16;
    int subdivide = 1;
    float left_to_right = 0.5f;
    bool caps = true;
  };

  explicit primitive_mesh(shape s);
  primitive_mesh(shape s, const params& p);

  // Convenience makers.
  static std::shared_ptr<primitive_mesh> box(const QVector3D& size);
  static std::shared_ptr<primitive_mesh> sphere(float radius, int radial_segments = 32,
                                                int rings = 16);
  static std::shared_ptr<primitive_mesh> cylinder(float top_radius, float bottom_radius,
                                                  float height, int radial_segments = 32);
  static std::shared_ptr<primitive_mesh> capsule(float radius, float height);
  static std::shared_ptr<primitive_mesh> torus(float inner_radius, float outer_radius);
  static std::shared_ptr<primitive_mesh> plane(float size_x, float size_z);
  static std::shared_ptr<primitive_mesh> prism(const QVector3D& size);
  static std::shared_ptr<primitive_mesh> tube(float inner_radius, float outer_radius,
                                              float height, int radial_segments = 32);

  shape kind_of_shape() const { return shape_; }
  const params& parameters() const { return params_; }
  // Replaces the parameters and regenerates. Counts are clamped to sane minimums.
  void set_parameters(const params& p);
  void set_size(const QVector3D& size);
  void set_radius(float radius);
  void set_height(float height);

private:
  struct coarse_tag {};
  primitive_mesh(shape s, const params& p, coarse_tag);
  void rebuild();
  // The coarse stand-in (mesh::coarse) of a round shape with many segments: about half of
  // them each way, with the bound on how far its surface strays.
  void make_coarse();
  shape shape_;
  params params_;
  bool is_coarse_ = false;  // a stand-in gets none of its own
};
