// The hub's plain geometry: the mountain surface, the stair ramp, the bridge line and the bench
// records that walkers, travel places, stair recovery and the hub snapshot rely on.
#include <gtest/gtest.h>

#include <QtMath>
#include <cmath>

#include "world/hub_layout.h"
#include "world/mountain_terrain.h"
#include "world/roof_stair_ramp.h"

namespace {

TEST(mountain_terrain, height_at_the_documented_points) {
  struct row {
    double x, z, expected;
  };
  const row rows[] = {
      {0, 76, 11.0},          // the bridge's end height
      {0, 102, 14.5},         {0, 107, 14.5}, {0, 112, 14.5},
      {22, 76, 8.096},        {-22, 76, 8.096},
      {-22, 112, 14.5 - 2.904},
      {-6, 103, 14.284},      {6, 103, 14.284},  // mountain benches
      {-3.8, 110, 14.41336},  {3.8, 110, 14.41336},  // summit benches
      {0.8, 103, 14.49616},   // walker 3's marker (start height minus 0.05)
      {0, 89, 11.0 + 3.5 * 0.5},  // half way up the smoothstep
      {0, 60, 11.0},          // clamped before the plateau
  };
  for (const row& r : rows)
    EXPECT_NEAR(mountain_terrain::mountain_height(r.x, r.z), r.expected, 1e-5)
        << "x " << r.x << " z " << r.z;
}

// The counts come from a grid of 22 by 18 cells. Two triangles per cell give 792, and the 2 * (22
// + 18) = 80 border edges with two skirt triangles each give 160, so 952 triangles and 2856
// corners in all.
TEST(mountain_terrain, mesh_follows_the_surface_with_skirts_down_to_minus_one) {
  const QList<QVector3D> corners = mountain_terrain::triangles();
  ASSERT_EQ(corners.size(), 3 * mountain_terrain::triangle_count());
  EXPECT_EQ(mountain_terrain::triangle_count(), 2 * 22 * 18 + 4 * (22 + 18));
  int up = 0, skirt = 0;
  for (int t = 0; t < corners.size(); t += 3) {
    const QVector3D a = corners[t], b = corners[t + 1], c = corners[t + 2];
    // The cross product gives the facing from the corner order, so swapping two corners of a
    // triangle flips its sign and fails the facing checks below. Its length is twice the
    // triangle's area.
    const QVector3D n = QVector3D::crossProduct(b - a, c - a);
    ASSERT_GT(n.length(), 1e-4f) << "degenerate triangle " << t / 3;
    // The list must hold all surface triangles first and the skirt after them, since the index
    // alone decides which checks apply.
    if (t / 3 < mountain_terrain::surface_triangle_count()) {
      // Surface triangles face up (counter-clockwise seen from above) and lie on the surface.
      EXPECT_GT(n.y(), 0.0f) << "triangle " << t / 3;
      for (const QVector3D& p : {a, b, c})
        EXPECT_NEAR(p.y(), mountain_terrain::mountain_height(p.x(), p.z()), 1e-4);
      ++up;
    } else {
      // Skirt triangles join an edge of the plateau to the ground line at y -1 and face outward.
      int low = 0;
      for (const QVector3D& p : {a, b, c}) {
        if (std::abs(p.y() + 1.0f) < 1e-6f) ++low;
      }
      // Each border edge hangs a quad cut into two triangles, one with a single corner on the
      // ground line and the other with two.
      EXPECT_TRUE(low == 1 || low == 2);
      const QVector3D centre = (a + b + c) / 3.0f;
      // The plateau is centred on x 0, z 94 with half sizes 22 and 18, so this vector points from
      // its middle to the triangle, scaled to the plateau's size. Below the edge x 22 its x part
      // is 1, and a normal pointing to positive x passes. Only the sign of the dot product
      // matters.
      const QVector3D outward(centre.x() / 22.0f, 0, (centre.z() - 94.0f) / 18.0f);
      EXPECT_GT(QVector3D::dotProduct(n, outward), 0.0f) << "skirt triangle " << t / 3;
      ++skirt;
    }
  }
  EXPECT_EQ(up, 792);
  EXPECT_EQ(skirt, 160);
}

// The ramp drops 5.4 m over 16 m as z grows from 10 to 26, a slope of 0.3375. At z 18 that gives
// -0.15 + 8 * 0.3375 = 2.55. A step 16/36 m deep therefore rises 0.15 m, which ties the step
// checks in the loop to the slope.
TEST(roof_stair_ramp, surface_meets_every_step_top_at_its_roof_side_edge) {
  EXPECT_FLOAT_EQ(roof_stair_ramp::surface_y(26), -0.15f);
  EXPECT_FLOAT_EQ(roof_stair_ramp::surface_y(10), 5.25f);
  EXPECT_NEAR(roof_stair_ramp::surface_y(18), 2.55f, 1e-5);
  EXPECT_NEAR((roof_stair_ramp::surface_y(17) - roof_stair_ramp::surface_y(18)), 0.3375f, 1e-5);
  EXPECT_NEAR(std::atan(0.3375) * 180 / M_PI, 18.65, 0.05);
  const float d = roof_stair_ramp::step_depth();
  EXPECT_NEAR(d, 16.0f / 36.0f, 1e-6);
  for (int k = 0; k < roof_stair_ramp::STEPS; ++k) {
    const float top = roof_stair_ramp::step_top(k);
    const float z = roof_stair_ramp::step_centre_z(k);
    // The roof-side edge (smaller z) touches the ramp; the lawn-side edge lies one rise above it.
    EXPECT_NEAR(roof_stair_ramp::surface_y(z - d / 2), top, 1e-4) << "step " << k;
    EXPECT_NEAR(top - roof_stair_ramp::surface_y(z + d / 2), 0.15f, 1e-4) << "step " << k;
  }
  EXPECT_NEAR(roof_stair_ramp::step_top(35), 5.25f, 1e-5);
  const QList<QVector3D> w = roof_stair_ramp::wedge_corners();
  ASSERT_EQ(w.size(), 8);
  // QVector3D compares its parts exactly, so the corners must come out as these very floats; a
  // rounding difference would fail here.
  EXPECT_TRUE(w.contains(QVector3D(11.1f, 5.25f, 10)));
  EXPECT_TRUE(w.contains(QVector3D(14.4f, -0.15f, 26)));
  EXPECT_TRUE(w.contains(QVector3D(14.4f, -0.45f, 10)));
  // Both ends of the ramp, z 10 and z 26, count as over it, while 0.1 m past the top end no longer
  // does.
  EXPECT_TRUE(roof_stair_ramp::over_ramp(11.38f, 10));
  EXPECT_TRUE(roof_stair_ramp::over_ramp(14.12f, 26));
  EXPECT_FALSE(roof_stair_ramp::over_ramp(12.75f, 9.9f));
}

TEST(hub_layout, bridge_line_and_its_deck) {
  // The figures fit a rise of 11.15 m over 30 m of z: the square root of 900 + 124.3225 is 32.005,
  // and the arctangent of 11.15 / 30 is 0.35585. At z 60, 14 m along, the surface is -0.15 + 14 /
  // 30 * 11.15 = 5.05333.
  EXPECT_NEAR(hub_layout::bridge_length(), 32.005f, 5e-4);
  EXPECT_NEAR(hub_layout::bridge_slope_angle(), -0.35585f, 5e-5);
  const QVector3D n = hub_layout::bridge_deck_normal();
  EXPECT_NEAR(QVector3D::dotProduct(n, hub_layout::BRIDGE_END - hub_layout::BRIDGE_START), 0, 1e-4);
  // A right angle to the line leaves two opposite directions, and this picks the one facing up.
  EXPECT_GT(n.y(), 0.9f);
  EXPECT_NEAR(hub_layout::bridge_surface_y(60) + 0.05f, 5.10333f, 1e-4);  // walker 6's start
  // The deck has to end at the mountain's own height, or walkers would meet a ledge where the two
  // join.
  EXPECT_FLOAT_EQ(hub_layout::bridge_surface_y(76),
                  float(mountain_terrain::mountain_height(0, 76)));
}

// An approach point lies 1.1 m in front of the bench at the same height. Facing 0 looks toward
// positive z, so 103 becomes 104.1; facing pi looks the other way, so 110 becomes 108.9.
TEST(hub_layout, eight_benches_with_their_approach_points_and_facings) {
  struct row {
    const char* title;
    QVector3D at;
    float facing;
    QVector3D approach;
  };
  const float pi = float(M_PI);
  const row rows[] = {
      {"Mountain bench", {-6, 14.284f, 103}, 0, {-6, 14.284f, 104.1f}},
      {"Mountain bench", {6, 14.284f, 103}, 0, {6, 14.284f, 104.1f}},
      {"Summit museum-view bench", {-3.8f, 14.41336f, 110}, pi, {-3.8f, 14.41336f, 108.9f}},
      {"Summit museum-view bench", {3.8f, 14.41336f, 110}, pi, {3.8f, 14.41336f, 108.9f}},
      {"Campus bench", {-10, -0.15f, 17}, 0, {-10, -0.15f, 18.1f}},
      {"Campus bench", {10, -0.15f, 17}, 0, {10, -0.15f, 18.1f}},
      {"Rooftop bench", {-7.8f, 5.25f, 1.5f}, 0, {-7.8f, 5.25f, 2.6f}},
      {"Rooftop bench", {7.8f, 5.25f, 1.5f}, 0, {7.8f, 5.25f, 2.6f}},
  };
  const auto places = hub_layout::bench_places();
  ASSERT_EQ(places.size(), 8);
  // Places are compared by index, so the order of the benches is checked along with their values.
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(places[i].title, QString::fromUtf8(rows[i].title));
    EXPECT_LT((places[i].at - rows[i].at).length(), 1e-4f);
    EXPECT_FLOAT_EQ(places[i].facing, rows[i].facing);
    const QVector3D a = hub_layout::bench_approach(places[i].at, places[i].facing);
    EXPECT_LT((a - rows[i].approach).length(), 1e-4f);
  }
}

}  // namespace
