// Culling behind occluders: what a solid box hides from the eye, and what it must never hide.
#include <gtest/gtest.h>

#include "engine/render/render.h"

namespace {
aabb box_at(const QVector3D& centre, const QVector3D& size) {
  aabb b;
  b.min = centre - size / 2;
  b.max = centre + size / 2;
  return b;
}
}  // namespace

TEST(occluder_set, hides_only_what_lies_wholly_behind_one_box) {
  // A wall 10 m wide, 4 m high, 0.3 m thick across z = 0; the eye 5 m in front of it.
  occluder_set set;
  set.reset(QVector3D(0, 1.5f, 5), 0.05f);
  set.add(box_at({0, 2, 0}, {10, 4, 0.3f}), QMatrix4x4());
  set.finish();
  ASSERT_EQ(set.size(), 1u);
  struct item {
    const char* what;
    aabb box;
    bool hidden;
  } cases[] = {
      {"a crate right behind the wall", box_at({0, 1, -2}, {1, 1, 1}), true},
      {"a crate far behind the wall", box_at({1, 1, -20}, {1, 1, 1}), true},
      {"a pole whose top rises above the wall's line of sight", box_at({0, 3, -3}, {0.2f, 6, 0.2f}), false},
      {"a crate past the wall's end", box_at({7, 1, -2}, {1, 1, 1}), false},
      {"a crate in front of the wall", box_at({0, 1, 2}, {1, 1, 1}), false},
      {"a picture on the wall's face", box_at({0, 2, 0.2f}, {1, 1, 0.1f}), false},
      {"a tile of the wall itself (its face is the wall's face)", box_at({-2.5f, 2, 0}, {5, 4, 0.3f}), false},
      {"a crate inside the wall", box_at({0, 2, 0}, {0.5f, 0.5f, 0.1f}), true},
  };
  for (const item& c : cases) EXPECT_EQ(set.hides(c.box), c.hidden) << c.what;
}

TEST(occluder_set, leaves_out_occluders_at_the_eye_and_follows_their_transform) {
  occluder_set set;
  // Standing in the wall's thickness, or nearer to it than the near plane allows: it hides
  // nothing (the part of it nearer than the near plane is not drawn).
  set.reset(QVector3D(0, 1.5f, 0.16f), 0.05f);
  set.add(box_at({0, 2, 0}, {10, 4, 0.3f}), QMatrix4x4());
  EXPECT_EQ(set.size(), 0u);
  EXPECT_FALSE(set.hides(box_at({0, 1, -2}, {1, 1, 1})));

  // The same wall turned a quarter round about y (it now runs along z across x = 0), given in
  // its own space: the test uses the turned box, not the box around it.
  set.reset(QVector3D(5, 1.5f, 0), 0.05f);
  QMatrix4x4 turned;
  turned.rotate(90, 0, 1, 0);
  set.add(box_at({0, 2, 0}, {10, 4, 0.3f}), turned);
  set.finish();
  EXPECT_TRUE(set.hides(box_at({-2, 1, 0}, {1, 1, 1})));
  EXPECT_FALSE(set.hides(box_at({-2, 1, 7}, {1, 1, 1})));
  // Turned by 45 degrees its box around it would be much larger; the corner the box around
  // it covers but the wall does not stays drawn.
  set.reset(QVector3D(0, 1.5f, 5), 0.05f);
  QMatrix4x4 diagonal;
  diagonal.rotate(45, 0, 1, 0);
  set.add(box_at({0, 2, 0}, {10, 4, 0.3f}), diagonal);
  set.finish();
  EXPECT_FALSE(set.hides(box_at({3.2f, 1, -2.5f}, {0.5f, 0.5f, 0.5f})));
}

TEST(occluder_set, the_render_list_skips_draws_behind_occluders_but_keeps_their_shadows) {
  world3d world;
  auto* cam = new camera3d("cam", world.root());
  cam->set_position({0, 1.5f, 8});
  world.set_camera(cam);
  auto* sun = new directional_light("sun", world.root());
  sun->shadow = true;
  sun->look_at({0.3f, -1, -0.2f});
  auto unit = primitive_mesh::box({1, 1, 1});
  auto grey = standard_material::make(Qt::gray);
  auto* wall = new node3d("wall", world.root());
  wall->set_position({0, 2, 0});
  wall->occluder_box = box_at({0, 0, 0}, {10, 4, 0.3f});
  (new mesh_instance(unit, grey, wall))->set_scale({10, 4, 0.3f});
  auto ball = primitive_mesh::sphere(0.5f);
  (new mesh_instance(ball, grey, world.root()))->set_position({0, 1, -3});
  auto marker = standard_material::make(Qt::red);
  marker->no_depth_test = true;
  (new mesh_instance(ball, marker, world.root()))->set_position({2, 1, -3});

  render_list plain, saved;
  plain.build(world, QSize(640, 480));
  saved.build(world, QSize(640, 480), true);
  auto draws_sphere = [&ball](const render_list& l) {
    for (const auto& b : l.opaque)
      if (b.mesh_data == ball.get()) return true;
    return false;
  };
  EXPECT_TRUE(draws_sphere(plain));
  EXPECT_EQ(plain.occluded, 0);
  EXPECT_FALSE(draws_sphere(saved));
  EXPECT_EQ(saved.occluded, 1);
  // The wall itself and the overlay (drawn over everything) stay; the hidden sphere still
  // casts its shadow.
  EXPECT_EQ(saved.opaque.size(), 1u);
  EXPECT_EQ(saved.sorted.size(), plain.sorted.size());
  EXPECT_EQ(saved.shadow_casters.size(), plain.shadow_casters.size());
}
