// Generated meshes: every shape closed the right way out, resizing, and triangle-list checks.
#include <gtest/gtest.h>

#include "engine/render/render.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

TEST(primitive_mesh, every_shape_has_outward_normals_and_matching_winding) {
  using shape = primitive_mesh::shape;
  struct row {
    const char* name;
    std::shared_ptr<primitive_mesh> m;
    QVector3D extent;  // expected bounds size
  };
  const row rows[] = {
      {"box", primitive_mesh::box({2, 1, 3}), {2, 1, 3}},
      {"sphere", primitive_mesh::sphere(0.5f), {1, 1, 1}},
      {"cylinder", primitive_mesh::cylinder(0.5f, 0.5f, 2), {1, 2, 1}},
      {"cone", primitive_mesh::cylinder(0, 1, 1), {2, 1, 2}},
      {"capsule", primitive_mesh::capsule(0.5f, 2), {1, 2, 1}},
      {"torus", primitive_mesh::torus(1, 2), {4, 1, 4}},
      {"plane", primitive_mesh::plane(4, 2), {4, 0, 2}},
      {"prism", primitive_mesh::prism({1, 1, 1}), {1, 1, 1}},
      {"tube", primitive_mesh::tube(0.8f, 1, 1), {2, 1, 2}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const mesh::arrays& a = r.m->data();
    ASSERT_GT(r.m->primitive_count(), 0);
    ASSERT_EQ(a.normals.size(), a.positions.size());
    ASSERT_EQ(a.uvs.size(), a.positions.size());
    const QVector3D size = r.m->bounds().size();
    EXPECT_NEAR(size.x(), r.extent.x(), 1e-3f);
    EXPECT_NEAR(size.y(), r.extent.y(), 1e-3f);
    EXPECT_NEAR(size.z(), r.extent.z(), 1e-3f);
    // Counter-clockwise triangles (seen from outside) agree with the stored normals.
    int disagree = 0, total = 0;
    for (size_t t = 0; t + 2 < a.indices.size(); t += 3) {
      const QVector3D& p0 = a.positions[a.indices[t]];
      const QVector3D face = QVector3D::crossProduct(a.positions[a.indices[t + 1]] - p0,
                                                     a.positions[a.indices[t + 2]] - p0);
      if (face.lengthSquared() < 1e-12f) continue;  // degenerate pole triangles
      ++total;
      const QVector3D n = a.normals[a.indices[t]] + a.normals[a.indices[t + 1]] +
                          a.normals[a.indices[t + 2]];
      if (QVector3D::dotProduct(face, n) <= 0) ++disagree;
    }
    EXPECT_GT(total, 0);
    EXPECT_EQ(disagree, 0);
    (void)shape::box;
  }
}

TEST(primitive_mesh, resizing_at_run_time_regenerates) {
  auto box = primitive_mesh::box({1, 1, 1});
  const uint64_t v = box->version();
  box->set_size({4, 1, 1});
  EXPECT_NE(box->version(), v);
  EXPECT_NEAR(box->bounds().size().x(), 4.0f, 1e-5f);
  auto cyl = primitive_mesh::cylinder(0.5f, 0.5f, 1, 12);
  const int tris = cyl->primitive_count();
  auto p = cyl->parameters();
  p.radial_segments = 48;
  cyl->set_parameters(p);
  EXPECT_EQ(cyl->primitive_count(), tris * 4);
  p.radial_segments = -5;  // clamped, not crashed
  cyl->set_parameters(p);
  EXPECT_GT(cyl->primitive_count(), 0);
}

TEST(mesh, triangle_lists_are_checked_and_get_normals) {
  mesh m;
  mesh::arrays a;
  a.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  a.colours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  ASSERT_TRUE(m.set_arrays(a));
  ASSERT_EQ(m.data().normals.size(), 3u);
  EXPECT_NEAR(m.data().normals[0].z(), 1.0f, 1e-5f);
  const uint64_t v = m.version();

  struct row {
    const char* name;
    mesh::arrays data;
  };
  mesh::arrays short_colours = a;
  short_colours.colours.pop_back();
  mesh::arrays bad_index = a;
  bad_index.indices = {0, 1, 3};
  mesh::arrays partial = a;
  partial.indices = {0, 1};
  mesh::arrays joints_only = a;
  joints_only.joints.resize(3);
  const row rows[] = {{"colour count", short_colours},
                      {"index past the end", bad_index},
                      {"not whole triangles", partial},
                      {"joints without weights", joints_only}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_FALSE(m.set_arrays(r.data));
    EXPECT_EQ(m.version(), v);  // the old arrays stay
    EXPECT_EQ(m.data().positions.size(), 3u);
  }
  // Lines: pairs of points.
  mesh::arrays line;
  line.positions = {{0, 0, 0}, {1, 1, 1}, {2, 0, 0}};
  line.indices = {0, 1, 1, 2};
  ASSERT_TRUE(m.set_arrays(line, mesh::primitive_kind::lines));
  EXPECT_EQ(m.primitive_count(), 2);
  // Points: any number, one vertex each; no normals are made up for them.
  mesh::arrays dots;
  dots.positions = {{0, 0, 0}, {1, 1, 1}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  ASSERT_TRUE(m.set_arrays(dots, mesh::primitive_kind::points));
  EXPECT_EQ(m.primitive_count(), 5);
  EXPECT_TRUE(m.data().normals.empty());
  dots.indices = {4, 0, 5};
  EXPECT_FALSE(m.set_arrays(dots, mesh::primitive_kind::points));
}

TEST(texture, seamless_noise_tiles_and_is_seeded) {
  const std::vector<texture::ramp_stop> ramp = {{0, QColor(0, 0, 0)}, {1, QColor(255, 255, 255)}};
  const QImage a = texture::seamless_noise(64, 4, 3, 7, ramp);
  const QImage b = texture::seamless_noise(64, 4, 3, 7, ramp);
  const QImage c = texture::seamless_noise(64, 4, 3, 8, ramp);
  ASSERT_EQ(a.size(), QSize(64, 64));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Opposite edges meet: the step across the wrap is no bigger than steps inside the image.
  int max_inner = 0, max_wrap = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 1; x < 64; ++x)
      max_inner = std::max(max_inner, std::abs(qRed(a.pixel(x, y)) - qRed(a.pixel(x - 1, y))));
    max_wrap = std::max(max_wrap, std::abs(qRed(a.pixel(0, y)) - qRed(a.pixel(63, y))));
  }
  EXPECT_LE(max_wrap, max_inner + 2);
}

TEST(primitive_mesh, torus_rings_go_around_the_vertical_axis) {
  primitive_mesh::params p;
  p.inner_radius = 1.0f;
  p.outer_radius = 1.2f;
  p.rings = 12;
  p.radial_segments = 5;
  primitive_mesh ring(primitive_mesh::shape::torus, p);
  std::set<int> angles;  // distinct directions around y, in tenths of a degree
  for (const QVector3D& v : ring.data().positions) {
    const double a = std::atan2(double(v.z()), double(v.x())) * 180.0 / M_PI;
    angles.insert(int(std::lround((a < -0.05 ? a + 360.0 : a) * 10.0)) % 3600);
  }
  EXPECT_EQ(angles.size(), 12u);
}

// The coarse stand-ins a software renderer draws where a shape covers few pixels: fewer
// triangles, and never further from the shape than they claim.
TEST(primitive_mesh, coarse_stand_ins_stay_within_their_stated_distance) {
  struct row {
    const char* name;
    std::shared_ptr<primitive_mesh> m;
    // Distance of a point from the ideal surface.
    std::function<float(const QVector3D&)> off;
  };
  const auto radial = [](const QVector3D& p) { return std::hypot(p.x(), p.z()); };
  const row rows[] = {
      {"sphere", primitive_mesh::sphere(0.5f, 24, 12),
       [](const QVector3D& p) { return std::fabs(p.length() - 0.5f); }},
      {"star", primitive_mesh::sphere(1.0f, 8, 4),
       [](const QVector3D& p) { return std::fabs(p.length() - 1.0f); }},
      {"cylinder", primitive_mesh::cylinder(0.5f, 0.5f, 2, 48),
       [&](const QVector3D& p) {
         // The side, or a cap (points on a cap lie inside its disc).
         return std::fabs(std::fabs(p.y()) - 1.0f) < 1e-4f ? std::max(0.0f, radial(p) - 0.5f)
                                                            : std::fabs(radial(p) - 0.5f);
       }},
      {"torus", primitive_mesh::torus(1, 2),
       [&](const QVector3D& p) {
         return std::fabs(std::hypot(radial(p) - 1.5f, p.y()) - 0.5f);
       }},
      {"tube", primitive_mesh::tube(0.8f, 1, 1, 32),
       [&](const QVector3D& p) {
         const float r = radial(p);
         if (std::fabs(std::fabs(p.y()) - 0.5f) < 1e-4f)  // a ring face
           return std::max({0.0f, r - 1.0f, 0.8f - r});
         return std::min(std::fabs(r - 1.0f), std::fabs(r - 0.8f));
       }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto& coarse = r.m->coarse();
    ASSERT_TRUE(coarse);
    EXPECT_LT(coarse->primitive_count(), r.m->primitive_count() * 6 / 10);
    EXPECT_FALSE(coarse->coarse());
    EXPECT_GT(r.m->coarse_error(), 0.0f);
    // The centres and edge midpoints of the coarse triangles are where it strays most.
    const mesh::arrays& a = coarse->data();
    float worst = 0;
    for (size_t t = 0; t + 2 < a.indices.size(); t += 3) {
      const QVector3D p0 = a.positions[a.indices[t]], p1 = a.positions[a.indices[t + 1]],
                      p2 = a.positions[a.indices[t + 2]];
      for (const QVector3D& q : {(p0 + p1 + p2) / 3, (p0 + p1) / 2, (p1 + p2) / 2, (p0 + p2) / 2})
        worst = std::max(worst, r.off(q));
    }
    EXPECT_LE(worst, r.m->coarse_error() * 1.001f);
    EXPECT_GT(worst, r.m->coarse_error() * 0.2f);  // and the bound is not wildly loose
  }
  // Flat shapes and shapes with few segments have none; new arrays drop it.
  EXPECT_FALSE(primitive_mesh::box({1, 1, 1})->coarse());
  EXPECT_FALSE(primitive_mesh::sphere(1, 4, 2)->coarse());
  auto s = primitive_mesh::sphere(1, 16, 8);
  primitive_mesh::params p = s->parameters();
  p.radial_segments = 64;
  s->set_parameters(p);
  ASSERT_TRUE(s->coarse());
  EXPECT_EQ(s->coarse()->primitive_count(), 2 * 32 * 4);
  mesh plain;
  ASSERT_TRUE(plain.set_arrays(s->data()));
  EXPECT_FALSE(plain.coarse());
}
