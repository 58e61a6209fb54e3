// Bodies, shapes and worlds: checked input, layers by number, lifetimes.
#include "physics_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(physics_shapes, factories_refuse_bad_sizes_and_meshes) {
  EXPECT_FALSE(collision_shape::box({1, 0, 1}));
  EXPECT_FALSE(collision_shape::box({1, NAN, 1}));
  EXPECT_FALSE(collision_shape::sphere(-1));
  EXPECT_FALSE(collision_shape::cylinder(1, INFINITY));
  EXPECT_FALSE(collision_shape::capsule(0, 1));
  // Two points enclose no volume, so no hull is made. The second list has three points, but one of
  // them is not finite.
  EXPECT_FALSE(collision_shape::convex_hull({{0, 0, 0}, {1, 0, 0}}));
  EXPECT_FALSE(collision_shape::convex_hull({{0, 0, 0}, {1, 0, 0}, {0, NAN, 1}}));
  const QList<QVector3D> corners{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // Indices go in threes and must name an existing corner: two indices make no triangle, and index
  // 3 is past the last corner, 2.
  EXPECT_FALSE(collision_shape::triangle_mesh(corners, QList<quint32>{0, 1}));
  EXPECT_FALSE(collision_shape::triangle_mesh(corners, QList<quint32>{0, 1, 3}));
  EXPECT_FALSE(collision_shape::triangle_mesh(QList<QVector3D>{}));
  // The same three corners wound both ways count as two triangles (6 indices / 3), so the reversed
  // copy is not dropped as a duplicate.
  const auto mesh = collision_shape::triangle_mesh(corners, QList<quint32>{0, 1, 2, 2, 1, 0});
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->triangle_count(), 2);
  EXPECT_FALSE(mesh->is_convex());
  static_body body;
  EXPECT_EQ(body.add_shape(nullptr), -1);
  EXPECT_EQ(body.shape_count(), 0);
}

TEST(physics_bodies, layers_by_number_match_the_bits) {
  // Layer number n is bit n − 1, so number 4 gives 1 << 3 = 8. Numbers outside 1 to 32 give an
  // empty mask.
  EXPECT_EQ(collision_layer::bit(1), 1u);
  EXPECT_EQ(collision_layer::bit(4), 8u);
  EXPECT_EQ(collision_layer::bit(0), 0u);
  EXPECT_EQ(collision_layer::bit(33), 0u);
  kinematic_body body;
  body.set_collision_layer(0);
  body.set_collision_layer_value(4, true);
  body.set_collision_mask(0);
  body.set_collision_mask_value(1, true);
  EXPECT_EQ(body.collision_layer(), 8u);
  EXPECT_EQ(body.collision_mask(), 1u);
  EXPECT_TRUE(body.collision_layer_value(4));
  EXPECT_FALSE(body.collision_layer_value(1));
  body.set_collision_layer_value(99, true);  // ignored
  EXPECT_EQ(body.collision_layer(), 8u);
  // The game's walkers: layer value 4 is layer number 3.
  body.set_collision_layer(4);
  EXPECT_TRUE(body.collision_layer_value(3));
}

TEST(physics_bodies, bodies_and_worlds_may_end_in_either_order) {
  // Declared outside the block, the body outlives the first space, while `second` below covers the
  // other order and ends before it.
  auto body = std::make_unique<static_body>();
  body->add_shape(collision_shape::box({1, 1, 1}));
  {
    physics_space space;
    body->set_space(&space);
    EXPECT_EQ(space.body_count(), 1);
    EXPECT_TRUE(space.intersect_ray({0, 5, 0}, {0, -5, 0}));
    {
      static_body second(&space, collision_shape::sphere(1), {5, 0, 0});
      EXPECT_EQ(space.body_count(), 2);
    }
    EXPECT_EQ(space.body_count(), 1);
  }
  // The ended space has cleared the body's pointer to it, and the body kept its box, so it can
  // enter another space.
  EXPECT_EQ(body->space(), nullptr);
  physics_space other;
  body->set_space(&other);
  EXPECT_TRUE(other.intersect_ray({0, 5, 0}, {0, -5, 0}));
  body->set_space(nullptr);
  EXPECT_FALSE(other.intersect_ray({0, 5, 0}, {0, -5, 0}));
}

TEST(physics_bodies, moving_a_static_body_moves_its_shapes) {
  physics_fixture w;
  static_body& door = w.add_box({0, 1.8f, 11}, {3.9f, 3.9f, 0.2f});
  EXPECT_TRUE(w.space.intersect_ray({0, 1.8f, 20}, {0, 1.8f, 0}));
  // The door is 3.9 wide: at x = 0 it spans −1.95 to 1.95, at x = 5.8 it spans 3.85 to 7.75 and
  // clears the ray.
  door.set_position({3.8f + 2.0f, 1.8f, 11});
  EXPECT_FALSE(w.space.intersect_ray({0, 1.8f, 20}, {0, 1.8f, 0}));
  // The offset counts from the body's origin: 5.8 − 5.8 puts the pane at x = 0, back in the ray's
  // path.
  const int pane = door.add_shape(collision_shape::box({1, 1, 1}), {-5.8f, 0, 0});
  const ray_hit hit = w.space.intersect_ray({0, 1.8f, 20}, {0, 1.8f, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.shape, pane);
  door.set_yaw(float(M_PI_2));  // turns door and pane about the body's origin onto x = 5.8
  EXPECT_FALSE(w.space.intersect_ray({0, 1.8f, 20}, {0, 1.8f, 0}));
  EXPECT_TRUE(w.space.intersect_ray({5.8f, 1.8f, 30}, {5.8f, 1.8f, 0}));
}

TEST(physics_bodies, a_kinematic_body_without_a_world_does_not_move) {
  kinematic_body body;
  body.add_shape(collision_shape::capsule(0.28f, 1.7f), {0, 0.85f, 0});
  EXPECT_FALSE(body.move_and_slide(QVector3D(1, 0, 0), 0.1f));
  EXPECT_EQ(body.position(), QVector3D());
  physics_space space;
  // In a space now, so the two refusals that follow come from the step time alone.
  body.set_space(&space);
  EXPECT_FALSE(body.move_and_slide(QVector3D(1, 0, 0), NAN));
  EXPECT_FALSE(body.move_and_slide(QVector3D(1, 0, 0), -1.0f));
  EXPECT_EQ(body.position(), QVector3D());
  body.move_and_slide(QVector3D(NAN, 0, 0), 0.1f);  // refused velocity counts as zero
  EXPECT_EQ(body.position(), QVector3D());
  body.move_and_slide(QVector3D(1, 0, 0), 0.5f);
  EXPECT_NEAR(body.position().x(), 0.5f, 1e-5f);
}

}  // namespace
