// Rays and shape casts: masks, exclusions, disabled shapes and what a hit reports.
#include "physics_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr quint32 L1 = collision_layer::bit(1);
constexpr quint32 L2 = collision_layer::bit(2);
constexpr quint32 WALKERS = 4;  // the walkers' layer value (bit 2): nothing here carries it

struct ray_case {
  const char* name;
  quint32 mask;
  bool exclude_roof;
  bool disable_roof;
  float expected_y;   // height of the surface met; NAN for none
  int expected_body;  // 0 roof, 1 floor
};

TEST(physics_rays, rays_honour_masks_exclusions_and_disabled_shapes) {
  const ray_case cases[] = {
      {"mask 1 passes the sight-only roof", L1, false, false, 0.0f, 1},
      {"mask 2 meets the roof", L2, false, false, 3.0f, 0},
      {"both layers meet the nearer roof", L1 | L2, false, false, 3.0f, 0},
      {"an excluded roof is passed", L1 | L2, true, false, 0.0f, 1},
      {"a disabled roof is passed", L1 | L2, false, true, 0.0f, 1},
      {"mask 4 meets nothing", WALKERS, false, false, NAN, -1},
  };
  for (const ray_case& c : cases) {
    SCOPED_TRACE(c.name);
    physics_fixture w;
    static_body& roof = w.add_box({0, 2.5f, 0}, {4, 1, 4}, L2);
    static_body& floor = w.add_floor();
    if (c.disable_roof) roof.set_shape_disabled(0, true);
    QList<const physics_body*> excluded;
    if (c.exclude_roof) excluded << &roof;
    const ray_hit hit =
        w.space.intersect_ray({0.5f, 10, 0.5f}, {0.5f, -10, 0.5f}, c.mask, excluded);
    if (std::isnan(c.expected_y)) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, c.expected_body == 0 ? static_cast<physics_body*>(&roof) : &floor);
    EXPECT_EQ(hit.shape, 0);
    EXPECT_NEAR(hit.point.y(), c.expected_y, 1e-4f);
    EXPECT_NEAR(hit.point.x(), 0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y(), 1.0f, 1e-4f);
    EXPECT_NEAR(hit.fraction, (10.0f - c.expected_y) / 20.0f, 1e-4f);
  }
}

TEST(physics_rays, a_ray_from_inside_a_mesh_sees_the_face_it_meets) {
  physics_fixture w;
  // One triangle facing +y; rays from both sides report the face toward them.
  w.add_shape(collision_shape::triangle_mesh(QList<QVector3D>{{-5, 1, -5}, {5, 1, -5}, {0, 1, 5}}));
  const ray_hit down = w.space.intersect_ray({0, 3, 0}, {0, -3, 0});
  const ray_hit up = w.space.intersect_ray({0, -3, 0}, {0, 3, 0});
  ASSERT_TRUE(down);
  ASSERT_TRUE(up);
  EXPECT_NEAR(down.normal.y(), 1.0f, 1e-4f);
  EXPECT_NEAR(up.normal.y(), -1.0f, 1e-4f);
  EXPECT_FALSE(w.space.intersect_ray({0, 3, 0}, {0, 3, 0}));  // empty segment
  EXPECT_FALSE(w.space.intersect_ray({0, 3, 0}, {0, NAN, 0}));
}

// Shapes are built at the size the builders give: a ray from above meets each top where it
// should.
struct shape_case {
  const char* name;
  std::shared_ptr<collision_shape> shape;
  float top;  // height of the top above the body's origin
};

TEST(physics_rays, each_shape_kind_has_its_size) {
  const shape_case cases[] = {
      {"box", collision_shape::box({1, 2, 1}), 1.0f},
      {"sphere", collision_shape::sphere(0.7f), 0.7f},
      {"cylinder", collision_shape::cylinder(0.26f, 1.5f), 0.75f},
      {"capsule (total height)", collision_shape::capsule(0.28f, 1.7f), 0.85f},
      {"convex hull",
       collision_shape::convex_hull({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}, {0, 1.3f, 0}}), 1.3f},
      {"triangle mesh",
       collision_shape::triangle_mesh(
           QList<QVector3D>{{-1, 0.4f, -1}, {1, 0.4f, -1}, {0, 0.4f, 1}}),
       0.4f},
  };
  for (const shape_case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.shape);
    physics_fixture w;
    w.add_shape(c.shape, {3, 1, 0});
    const ray_hit hit = w.space.intersect_ray({3, 5, 0}, {3, -5, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y(), 1.0f + c.top, 0.002f);
  }
}

TEST(physics_casts, a_camera_boom_sphere_is_pulled_in_front_of_sight_blockers) {
  physics_fixture w;
  auto player = w.make_character({0, 0, 0}, L1, L1);
  w.add_box({0, 1.5f, 3.0f}, {4, 3, 0.2f}, L1 | L2);  // a wall behind the player, face z = 2.9
  w.add_box({0, 1.5f, 1.5f}, {4, 3, 0.2f}, L1);       // a solid but see-through pane
  const QVector3D pivot(0, 1.62f, 0), end(0, 1.62f, 4.5f);
  QList<const physics_body*> self{player.get()};
  const cast_hit hit = w.space.cast_sphere(pivot, end, 0.15f, L2, self, 0.15f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.normal.z(), -1.0f, 1e-3f);
  EXPECT_NEAR(hit.fraction * 4.5f, 2.9f - 0.15f, 0.01f);
  EXPECT_NEAR(hit.safe_fraction * 4.5f, 2.9f - 0.3f, 0.01f);
  // Without the player excluded a boom starting inside its capsule still looks past it.
  const cast_hit from_inside = w.space.cast_sphere(pivot, end, 0.15f, L1 | L2);
  ASSERT_TRUE(from_inside);
  EXPECT_NEAR(from_inside.fraction * 4.5f, 1.4f - 0.15f, 0.01f);
  // The wall out of reach: no hit, the boom keeps its length.
  const cast_hit short_boom = w.space.cast_sphere(pivot, {0, 1.62f, 2.0f}, 0.15f, L2, self);
  EXPECT_FALSE(short_boom);
  EXPECT_EQ(short_boom.safe_fraction, 1.0f);
}

TEST(physics_casts, shape_casts_take_any_convex_shape) {
  physics_fixture w;
  w.add_floor();
  auto box = collision_shape::box({1, 1, 1});
  const cast_hit hit = w.space.cast_shape(*box, {0, 3, 0}, QQuaternion(), {0, -5, 0}, L1);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.fraction * 5.0f, 2.5f, 0.01f);
  auto mesh = collision_shape::triangle_mesh(QList<QVector3D>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  EXPECT_FALSE(w.space.cast_shape(*mesh, {0, 3, 0}, QQuaternion(), {0, -5, 0}));
  // Onto a mesh, from either side of it.
  physics_fixture m;
  m.add_shape(collision_shape::triangle_mesh(QList<QVector3D>{{-5, 1, -5}, {5, 1, -5}, {0, 1, 5}}));
  const cast_hit from_above = m.space.cast_sphere({0, 3, 0}, {0, -3, 0}, 0.5f);
  ASSERT_TRUE(from_above);
  EXPECT_NEAR(from_above.fraction * 6.0f, 1.5f, 0.01f);
  EXPECT_NEAR(from_above.normal.y(), 1.0f, 1e-3f);
  const cast_hit from_below = m.space.cast_sphere({0, -3, 0}, {0, 3, 0}, 0.5f);
  ASSERT_TRUE(from_below);
  EXPECT_NEAR(from_below.fraction * 6.0f, 3.5f, 0.01f);
  EXPECT_NEAR(from_below.normal.y(), -1.0f, 1e-3f);
  // Sideways past it, clear of its plane: nothing.
  EXPECT_FALSE(m.space.cast_sphere({-8, 2, 0}, {8, 2, 0}, 0.5f));
}

}  // namespace
