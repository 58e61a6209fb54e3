#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "world/camera_easing.h"
#include "world/pick_sphere_test.h"

namespace {

const float INF = std::numeric_limits<float>::infinity();
const QVector3D FORWARD(0, 0, -1);

TEST(pick_sphere_test, nearest_surface_wins_and_ties_keep_the_first) {
  std::vector<pick_sphere_test::candidate> c = {
      {{0, 0, -10}, 1.0f},   // surface at 9
      {{0.5f, 0, -6}, 1.0f}, // surface at 6 - sqrt(0.75), about 5.13
      {{0, 0, -5}, 0.5f},    // surface at 4.5, nearer than the wider one above
      {{0, 0, -5}, 0.5f},    // same distance: the earlier one keeps it
  };
  auto r = pick_sphere_test::nearest(c, {}, FORWARD, INF);
  EXPECT_EQ(r.index, 2);
  EXPECT_FLOAT_EQ(r.distance, 4.5f);

  c[2].eligible = false;  // skipped entries are not met
  r = pick_sphere_test::nearest(c, {}, FORWARD, INF);
  EXPECT_EQ(r.index, 3);

  // The reach bounds the surface distance.
  r = pick_sphere_test::nearest(c, {}, FORWARD, 4.0f);
  EXPECT_EQ(r.index, -1);
}

TEST(pick_sphere_test, inside_behind_and_beside) {
  // Origin inside the sphere, centre ahead: distance 0.
  EXPECT_EQ(pick_sphere_test::surface_distance({0, 0, -0.2f}, 1.0f, {}, FORWARD).value_or(-1), 0.0f);
  // Centre behind the origin: never met, even from inside.
  EXPECT_FALSE(pick_sphere_test::surface_distance({0, 0, 0.2f}, 1.0f, {}, FORWARD));
  EXPECT_FALSE(pick_sphere_test::surface_distance({0, 0, 5}, 1.0f, {}, FORWARD));
  // Passing beside: just inside the radius meets, just outside misses.
  EXPECT_TRUE(pick_sphere_test::surface_distance({0.99f, 0, -5}, 1.0f, {}, FORWARD));
  EXPECT_FALSE(pick_sphere_test::surface_distance({1.01f, 0, -5}, 1.0f, {}, FORWARD));
}

TEST(camera_easing, weight_and_convergence) {
  EXPECT_FLOAT_EQ(camera_easing::weight(0.0), 0.0f);
  EXPECT_FLOAT_EQ(camera_easing::weight(-1.0), 0.0f);
  EXPECT_FLOAT_EQ(camera_easing::weight(std::nan("")), 0.0f);
  EXPECT_NEAR(camera_easing::weight(1.0 / 60.0), 1.0 - std::exp(-0.2), 1e-6);

  const camera_easing::values goal{3.0f, -1.0f, 40.0f, {5, 1, -2}};
  // The same second of easing reached at 30 and at 144 frames per second ends in one place.
  for (int fps : {30, 60, 144}) {
    SCOPED_TRACE(fps);
    camera_easing::values v;
    float last_gap = 1e9f;
    for (int i = 0; i < fps; ++i) {
      v = camera_easing::step(v, goal, 1.0 / fps);
      const float gap = std::fabs(goal.distance - v.distance);
      EXPECT_LT(gap, last_gap);  // monotone, never overshoots
      last_gap = gap;
    }
    const float left = std::exp(-12.0f);  // fraction of each gap left after one second
    EXPECT_NEAR(v.distance, 40.0f - 32.0f * left, 1e-3);
    EXPECT_NEAR(v.yaw, 3.0f - 3.0f * left, 1e-4);
    EXPECT_NEAR((v.target - goal.target).length(), 0.0f, 1e-3);
  }
}

} // namespace
