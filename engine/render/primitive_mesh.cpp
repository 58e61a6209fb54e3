/*
 * Generates vertex and index arrays for parametric shapes, centred on the origin. Constructors and
 * setters store the parameters and run rebuild(), which clamps the counts, fills a local builder
 * according to the shape and hands its arrays to the mesh. Round shapes mostly go through one
 * lathe routine that sweeps a profile around the y axis; flat ones are put together from separate
 * faces. After that, make_coarse() may attach a version with fewer segments, built by the same
 * code, along with a bound on the difference between the surfaces.
 */
#include "engine/render/primitive_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float PI = std::numbers::pi_v<float>;

// Collects the geometry of one mesh. Indices count from the start of the whole array, so several
// calls can add parts to the same mesh, as a cylinder does with its wall and two discs.
struct builder {
  mesh::arrays a;
  // The three arrays grow together, so one index addresses position, normal and uv. Nothing is
  // merged: corners that need different normals or uvs are separate vertices.
  uint32_t vertex(const QVector3D& p, const QVector3D& n, const QVector2D& uv) {
    a.positions.push_back(p);
    a.normals.push_back(n);
    a.uvs.push_back(uv);
    return uint32_t(a.positions.size() - 1);
  }
  void tri(uint32_t i, uint32_t j, uint32_t k) { a.indices.insert(a.indices.end(), {i, j, k}); }
  void quad(uint32_t i, uint32_t j, uint32_t k, uint32_t l) {  // counter-clockwise i j k l
    tri(i, j, k);
    tri(i, k, l);
  }
  // A flat quad from 4 corners given counter-clockwise seen from the front.
  void face(const QVector3D& p0, const QVector3D& p1, const QVector3D& p2, const QVector3D& p3) {
    // The normal comes from the first three corners, so the four must lie in one plane and their
    // order decides which way the face looks. The corners are not shared with neighbouring faces,
    // which keeps edges hard.
    const QVector3D n = QVector3D::crossProduct(p1 - p0, p2 - p0).normalized();
    const uint32_t a0 = vertex(p0, n, {0, 1}), a1 = vertex(p1, n, {1, 1}),
                   a2 = vertex(p2, n, {1, 0}), a3 = vertex(p3, n, {0, 0});
    quad(a0, a1, a2, a3);
  }
  void flat_tri(const QVector3D& p0, const QVector3D& p1, const QVector3D& p2) {
    const QVector3D n = QVector3D::crossProduct(p1 - p0, p2 - p0).normalized();
    // The compiler may evaluate the three vertex() calls in any order, but each returns its own
    // index, so the winding still follows the argument positions.
    tri(vertex(p0, n, {0, 1}), vertex(p1, n, {1, 1}), vertex(p2, n, {0.5f, 0}));
  }
  // A surface of revolution around y from a profile of (radius, y, normal radial, normal y).
  void lathe(const std::vector<QVector4D>& profile, int segments, float v0 = 0, float v1 = 1) {
    // Taken before anything is added, so that a second lathe in the same builder indexes its own
    // rows.
    const uint32_t base = uint32_t(a.positions.size());
    const int rows = int(profile.size());
    for (int r = 0; r < rows; ++r) {
      const QVector4D& q = profile[r];
      // Runs to segments inclusive: the last column repeats the first one's place with u = 1
      // instead of 0, so the texture doesn't run backwards across the seam. 32 segments and 2 rows
      // give 66 vertices and 64 triangles.
      for (int s = 0; s <= segments; ++s) {
        const float u = float(s) / segments, ang = u * 2 * PI;
        const float c = std::cos(ang), si = std::sin(ang);
        QVector3D n(q.z() * c, q.w(), q.z() * si);
        vertex({q.x() * c, q.y(), q.x() * si}, n.lengthSquared() > 0 ? n.normalized() : n,
               {u, v0 + (v1 - v0) * float(r) / std::max(1, rows - 1)});
      }
    }
    const uint32_t stride = uint32_t(segments + 1);
    // The winding depends on the order of the profile. Rows going down face away from the axis;
    // rows going up face towards it, which the tube's inner wall relies on.
    for (int r = 0; r + 1 < rows; ++r)
      for (int s = 0; s < segments; ++s) {
        const uint32_t i0 = base + r * stride + s, i1 = i0 + 1, j0 = i0 + stride, j1 = j0 + 1;
        // Rows run top to bottom: outward faces are (i0, i1, j1, j0) reversed for CCW from outside.
        tri(i0, i1, j1);
        tri(i0, j1, j0);
      }
  }
  // A fan around a centre vertex, with its own rim vertices so that the cap's vertical normal
  // doesn't blend with the wall's. A radius of 0, as at a cone's tip, adds nothing.
  void disc(float radius, float y, bool up, int segments) {
    if (radius <= 0) return;
    const QVector3D n(0, up ? 1 : -1, 0);
    const uint32_t centre = vertex({0, y, 0}, n, {0.5f, 0.5f});
    const uint32_t first = uint32_t(a.positions.size());
    for (int s = 0; s <= segments; ++s) {
      const float ang = float(s) / segments * 2 * PI;
      vertex({radius * std::cos(ang), y, radius * std::sin(ang)}, n,
             {0.5f + 0.5f * std::cos(ang), 0.5f + 0.5f * std::sin(ang)});
    }
    for (int s = 0; s < segments; ++s) {
      // Angles run from +x towards +z, which is clockwise seen from above, so the upward fan takes
      // the rim points in reverse.
      if (up)
        tri(centre, first + s + 1, first + s);
      else
        tri(centre, first + s, first + s + 1);
    }
  }
};
} // namespace

primitive_mesh::primitive_mesh(shape s) : shape_(s) { rebuild(); }
primitive_mesh::primitive_mesh(shape s, const params& p) : shape_(s), params_(p) { rebuild(); }
// is_coarse_ has to be set before rebuild() runs, since rebuild() would otherwise make a coarse
// version of the coarse version, and so on.
primitive_mesh::primitive_mesh(shape s, const params& p, coarse_tag)
    : shape_(s), params_(p), is_coarse_(true) {
  rebuild();
}

void primitive_mesh::set_parameters(const params& p) {
  params_ = p;
  rebuild();
}
void primitive_mesh::set_size(const QVector3D& size) {
  params_.size = size;
  rebuild();
}
// Sets the cylinder's two radii as well, so a cone becomes a straight cylinder. Height stays as it
// is: a sphere remains round only if the height is also set to twice the radius. Torus and tube
// read inner_radius and outer_radius instead.
void primitive_mesh::set_radius(float radius) {
  params_.radius = radius;
  params_.top_radius = params_.bottom_radius = radius;
  rebuild();
}
// Box, plane and prism take their extents from size and the torus from its two radii, so this
// changes none of their geometry.
void primitive_mesh::set_height(float height) {
  params_.height = height;
  rebuild();
}

void primitive_mesh::rebuild() {
  params& p = params_;
  // Clamps the stored parameters themselves, so parameters() reports the counts really used. The
  // minimums also keep the divisions by these counts below away from zero.
  p.radial_segments = std::max(3, p.radial_segments);
  p.rings = std::max(1, p.rings);
  p.subdivide = std::max(1, p.subdivide);
  builder b;
  const int seg = p.radial_segments;
  switch (shape_) {
  case shape::box: {
    const QVector3D h = p.size * 0.5f;
    auto c = [&](int x, int y, int z) { return QVector3D(x * h.x(), y * h.y(), z * h.z()); };
    b.face(c(-1, -1, 1), c(1, -1, 1), c(1, 1, 1), c(-1, 1, 1));      // +z
    b.face(c(1, -1, -1), c(-1, -1, -1), c(-1, 1, -1), c(1, 1, -1));  // -z
    b.face(c(1, -1, 1), c(1, -1, -1), c(1, 1, -1), c(1, 1, 1));      // +x
    b.face(c(-1, -1, -1), c(-1, -1, 1), c(-1, 1, 1), c(-1, 1, -1));  // -x
    b.face(c(-1, 1, 1), c(1, 1, 1), c(1, 1, -1), c(-1, 1, -1));      // +y
    b.face(c(-1, -1, -1), c(1, -1, -1), c(1, -1, 1), c(-1, -1, 1));  // -y
    break;
  }
  case shape::sphere: {
    std::vector<QVector4D> prof;
    const float hy = p.height * 0.5f;
    for (int r = 0; r <= p.rings; ++r) {
      const float t = float(r) / p.rings * PI;  // 0 at top
      const float s = std::sin(t), c = std::cos(t);
      // The normal of an ellipsoid scales each axis by the inverse of its half extent, and lathe()
      // normalises it. With radius 1 and height 1, the point at 45 degrees gets (0.71, 1.41),
      // leaning towards the flattened axis. The 1e-6 floors prevent division by zero.
      prof.push_back({p.radius * s, hy * c, s / std::max(p.radius, 1e-6f),
                      c / std::max(hy, 1e-6f)});
    }
    b.lathe(prof, seg);
    break;
  }
  case shape::cylinder: {
    const float hy = p.height * 0.5f;
    // Tilts the wall's normal to stand square on its slant: bottom radius 1, top radius 0 and
    // height 1 give a slope of 1, a normal 45 degrees upwards.
    const float slope = (p.bottom_radius - p.top_radius) / std::max(p.height, 1e-6f);
    std::vector<QVector4D> prof;
    for (int r = 0; r <= p.rings; ++r) {
      const float t = float(r) / p.rings;
      prof.push_back({p.top_radius + (p.bottom_radius - p.top_radius) * t, hy - t * p.height, 1,
                      slope});
    }
    b.lathe(prof, seg);
    if (p.caps) {
      b.disc(p.top_radius, hy, true, seg);
      b.disc(p.bottom_radius, -hy, false, seg);
    }
    break;
  }
  case shape::capsule: {
    // The radius can't exceed half the height, or the two hemispheres would overlap. Radius 0.5
    // and height 2 leave half_body = 0.5, a straight part from -0.5 to 0.5; radius 1 and height 1
    // become a sphere of radius 0.5.
    const float r = std::max(1e-4f, std::min(p.radius, p.height * 0.5f));
    const float half_body = p.height * 0.5f - r;
    const int half_rings = std::max(2, p.rings / 2);
    std::vector<QVector4D> prof;
    for (int i = 0; i <= half_rings; ++i) {
      const float t = float(i) / half_rings * PI * 0.5f;
      prof.push_back({r * std::sin(t), half_body + r * std::cos(t), std::sin(t), std::cos(t)});
    }
    // This half starts with a second equator row. The quads between the two equators form the
    // straight wall, so no separate cylinder is needed.
    for (int i = 0; i <= half_rings; ++i) {
      const float t = PI * 0.5f + float(i) / half_rings * PI * 0.5f;
      prof.push_back({r * std::sin(t), -half_body + r * std::cos(t), std::sin(t), std::cos(t)});
    }
    b.lathe(prof, seg);
    break;
  }
  case shape::torus: {
    const float centre = (p.inner_radius + p.outer_radius) * 0.5f;
    const float tube_r = std::max(1e-4f, (p.outer_radius - p.inner_radius) * 0.5f);
    std::vector<QVector4D> prof;
    // radial_segments around the tube's cross-section, rings around the y axis.
    const int n = std::max(3, p.radial_segments);
    // The last row repeats the first to close the tube with v = 1. Going outward from the top
    // keeps the winding facing out all the way round, on the side near the axis too.
    for (int i = 0; i <= n; ++i) {
      const float t = float(i) / n * 2 * PI;  // starts at the top of the tube, runs outward
      prof.push_back({centre + tube_r * std::sin(t), tube_r * std::cos(t), std::sin(t),
                      std::cos(t)});
    }
    // The roles swap here: rings become the lathe's segments. They are clamped again because the
    // general minimum for rings is 1, too few to go around an axis.
    b.lathe(prof, std::max(3, p.rings));
    break;
  }
  case shape::plane: {
    const int n = p.subdivide;
    // A grid of (n + 1) by (n + 1) shared vertices and 2 * n * n triangles; size.y is not read.
    const uint32_t base = uint32_t(b.a.positions.size());
    for (int z = 0; z <= n; ++z)
      for (int x = 0; x <= n; ++x) {
        const float u = float(x) / n, v = float(z) / n;
        b.vertex({(u - 0.5f) * p.size.x(), 0, (v - 0.5f) * p.size.z()}, {0, 1, 0}, {u, v});
      }
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x) {
        const uint32_t i0 = base + z * (n + 1) + x, i1 = i0 + 1, j0 = i0 + n + 1, j1 = j0 + 1;
        b.tri(i0, j0, j1);
        b.tri(i0, j1, i1);
      }
    break;
  }
  case shape::prism: {
    const QVector3D h = p.size * 0.5f;
    // The apex slides along x with the fraction: a width of 2 and 0.25 put it at -1 + 0.5 = -0.5.
    // The clamp keeps it above the base.
    const float ax = -h.x() + p.size.x() * std::clamp(p.left_to_right, 0.0f, 1.0f);
    const QVector3D fl(-h.x(), -h.y(), h.z()), fr(h.x(), -h.y(), h.z()), ft(ax, h.y(), h.z());
    const QVector3D bl(-h.x(), -h.y(), -h.z()), br(h.x(), -h.y(), -h.z()), bt(ax, h.y(), -h.z());
    b.flat_tri(fl, fr, ft);
    b.flat_tri(br, bl, bt);
    b.face(fr, br, bt, ft);
    b.face(bl, fl, ft, bt);
    b.face(bl, br, fr, fl);
    break;
  }
  case shape::tube: {
    const float hy = p.height * 0.5f;
    b.lathe({{p.outer_radius, hy, 1, 0}, {p.outer_radius, -hy, 1, 0}}, seg);
    // Listed from bottom to top, the reverse of the outer wall, so these triangles face the axis
    // as their normals do.
    b.lathe({{p.inner_radius, -hy, -1, 0}, {p.inner_radius, hy, -1, 0}}, seg);
    // Top and bottom rings.
    for (int side = 0; side < 2; ++side) {
      const float y = side == 0 ? hy : -hy;
      const QVector3D n(0, side == 0 ? 1 : -1, 0);
      const uint32_t base = uint32_t(b.a.positions.size());
      for (int s = 0; s <= seg; ++s) {
        const float ang = float(s) / seg * 2 * PI, c = std::cos(ang), si = std::sin(ang);
        b.vertex({p.outer_radius * c, y, p.outer_radius * si}, n, {float(s) / seg, 0});
        b.vertex({p.inner_radius * c, y, p.inner_radius * si}, n, {float(s) / seg, 1});
      }
      for (int s = 0; s < seg; ++s) {
        // Outer and inner vertices alternate, so each step around the ring moves on by two
        // indices.
        const uint32_t o0 = base + 2 * s, i0 = o0 + 1, o1 = o0 + 2, i1 = o0 + 3;
        if (side == 0) {
          b.tri(o0, i0, i1);
          b.tri(o0, i1, o1);
        } else {
          b.tri(o0, i1, i0);
          b.tri(o0, o1, i1);
        }
      }
    }
    break;
  }
  }
  assign(std::move(b.a));
  if (!is_coarse_) make_coarse();
}

void primitive_mesh::make_coarse() {
  // Only shapes whose segment counts approximate a curve are handled, and the capsule is not among
  // them; the rest return from the default case without a coarse version.
  const params& p = params_;
  // How far a polygon of n sides strays from its circle, per unit of radius; the two polygons
  // lie between the circle and the coarser one, so that bounds their distance too.
  auto sag = [](int n) { return 1.0f - std::cos(PI / float(n)); };
  // Halves rounding up, but not below the given minimum: 7 with a minimum of 4 gives 4, and 32
  // gives 16.
  auto halve = [](int n, int least) { return std::max(least, (n + 1) / 2); };
  params c = p;
  float error = 0;
  switch (shape_) {
  case shape::sphere: {
    c.radial_segments = halve(p.radial_segments, 4);
    c.rings = halve(p.rings, 2);
    // Rows are pi / rings apart along the profile, so a row's chord strays by sag(2 * rings).
    error = std::max(p.radius, p.height * 0.5f) * (sag(c.radial_segments) + sag(2 * c.rings));
    break;
  }
  case shape::cylinder:
    // Rings are left alone, since the wall is straight along its height and only the circle loses
    // accuracy.
    c.radial_segments = halve(p.radial_segments, 6);
    error = std::max(p.top_radius, p.bottom_radius) * sag(c.radial_segments);
    break;
  case shape::tube:
    c.radial_segments = halve(p.radial_segments, 6);
    error = std::max(p.inner_radius, p.outer_radius) * sag(c.radial_segments);
    break;
  case shape::torus: {
    c.rings = halve(p.rings, 6);
    c.radial_segments = halve(p.radial_segments, 4);
    const float tube_r = std::max(1e-4f, (p.outer_radius - p.inner_radius) * 0.5f);
    // The sweep around y is measured at the outermost radius, the cross-section at the tube's own.
    // Radii 0.5 and 1 with 24 and 8 segments give 0.0086 + 0.25 * 0.0761, about 0.028.
    error = std::max(p.inner_radius, p.outer_radius) * sag(c.rings) + tube_r * sag(c.radial_segments);
    break;
  }
  default:
    return;
  }
  // Already at the minimum, as with a cylinder of 6 segments, a second mesh would be identical.
  if (c.radial_segments == p.radial_segments && c.rings == p.rings) return;
  // make_shared can't reach the private constructor, hence the plain new.
  auto coarse = std::shared_ptr<primitive_mesh>(new primitive_mesh(shape_, c, coarse_tag{}));
  coarse->set_name(name());
  set_coarse(std::move(coarse), error);
}

std::shared_ptr<primitive_mesh> primitive_mesh::box(const QVector3D& size) {
  params p;
  p.size = size;
  return std::make_shared<primitive_mesh>(shape::box, p);
}
std::shared_ptr<primitive_mesh> primitive_mesh::sphere(float radius, int radial_segments,
                                                       int rings) {
  params p;
  p.radius = radius;
  // The sphere takes its vertical extent from height, so a round one needs the full diameter here.
  p.height = 2 * radius;
  p.radial_segments = radial_segments;
  p.rings = rings;
  return std::make_shared<primitive_mesh>(shape::sphere, p);
}
std::shared_ptr<primitive_mesh> primitive_mesh::cylinder(float top_radius, float bottom_radius,
                                                         float height, int radial_segments) {
  params p;
  p.top_radius = top_radius;
  p.bottom_radius = bottom_radius;
  p.height = height;
  p.radial_segments = radial_segments;
  // A straight wall needs just its top and bottom rows.
  p.rings = 1;
  return std::make_shared<primitive_mesh>(shape::cylinder, p);
}
std::shared_ptr<primitive_mesh> primitive_mesh::capsule(float radius, float height) {
  params p;
  p.radius = radius;
  p.height = height;
  // rebuild() splits these into 4 steps per hemisphere, making 10 profile rows with both equators.
  p.rings = 8;
  p.radial_segments = 16;
  return std::make_shared<primitive_mesh>(shape::capsule, p);
}
std::shared_ptr<primitive_mesh> primitive_mesh::torus(float inner_radius, float outer_radius) {
  params p;
  p.inner_radius = inner_radius;
  p.outer_radius = outer_radius;
  p.rings = 48;
  p.radial_segments = 16;
  return std::make_shared<primitive_mesh>(shape::torus, p);
}
std::shared_ptr<primitive_mesh> primitive_mesh::plane(float size_x, float size_z) {
  params p;
  p.size = QVector3D(size_x, 0, size_z);
  return std::make_shared<primitive_mesh>(shape::plane, p);
}
std::shared_ptr<primitive_mesh> primitive_mesh::prism(const QVector3D& size) {
  params p;
  p.size = size;
  return std::make_shared<primitive_mesh>(shape::prism, p);
}
std::shared_ptr<primitive_mesh> primitive_mesh::tube(float inner_radius, float outer_radius,
                                                     float height, int radial_segments) {
  params p;
  p.inner_radius = inner_radius;
  p.outer_radius = outer_radius;
  p.height = height;
  p.radial_segments = radial_segments;
  return std::make_shared<primitive_mesh>(shape::tube, p);
}
