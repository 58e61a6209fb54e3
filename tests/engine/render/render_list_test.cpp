// What a frame draws, worked out without GL: batching, culling, ordering, lights and shadows.
#include <gtest/gtest.h>

#include "engine/render/render.h"

namespace {
struct scene {
  world3d world;
  camera3d* cam;
  scene() {
    cam = new camera3d("cam", world.root());
    cam->set_position({0, 0, 10});
    world.set_camera(cam);
  }
  render_list build() {
    render_list l;
    l.build(world, QSize(640, 480));
    return l;
  }
};
} // namespace

TEST(render_list, batches_by_mesh_and_material) {
  scene s;
  auto box = primitive_mesh::box({1, 1, 1});
  auto sphere = primitive_mesh::sphere(0.5f);
  auto red = standard_material::make(Qt::red), blue = standard_material::make(Qt::blue);
  auto textured = standard_material::make(Qt::white);
  textured->albedo_texture = std::make_shared<texture>(QImage(4, 4, QImage::Format_RGBA8888));
  auto glow = shader_material::additive_sprite();
  glow->transparent = false;
  for (int i = 0; i < 3; ++i) (new mesh_instance(box, red, s.world.root()))->set_position({float(i), 0, 0});
  new mesh_instance(box, blue, s.world.root());
  new mesh_instance(box, textured, s.world.root());
  new mesh_instance(box, glow, s.world.root());
  new mesh_instance(sphere, red, s.world.root());
  auto* hidden_parent = new node3d("hidden", s.world.root());
  hidden_parent->set_visible(false);
  new mesh_instance(box, red, hidden_parent);
  const render_list l = s.build();
  // Red and blue boxes differ only in values: one draw with a material per copy. A texture or a
  // program of its own needs a draw of its own.
  ASSERT_EQ(l.opaque.size(), 4u);
  int shared = 0;
  for (const auto& b : l.opaque) {
    if (b.mesh_data == box.get() && b.transforms.size() == 4) {
      ++shared;
      ASSERT_EQ(b.materials.size(), 4u);
      EXPECT_EQ(std::count(b.materials.begin(), b.materials.end(), blue.get()), 1);
    } else {
      EXPECT_EQ(b.transforms.size(), 1u);
    }
  }
  EXPECT_EQ(shared, 1);
  // Shadow casters of one mesh are one depth draw whatever their materials.
  ASSERT_EQ(l.shadow_casters.size(), 2u);
}

TEST(render_list, culls_outside_the_frustum_and_visibility_range) {
  scene s;
  auto box = primitive_mesh::box({1, 1, 1});
  auto mat = standard_material::make(Qt::white);
  auto* ahead = new mesh_instance(box, mat, s.world.root());
  auto* behind = new mesh_instance(box, mat, s.world.root());
  behind->set_position({0, 0, 20});
  auto* aside = new mesh_instance(box, mat, s.world.root());
  aside->set_position({50, 0, 0});
  auto* too_far = new mesh_instance(box, mat, s.world.root());
  too_far->set_position({0, 0, -30});
  too_far->visibility_range_end = 25;
  s.world.env.shadows_enabled = false;
  render_list l = s.build();
  ASSERT_EQ(l.opaque.size(), 1u);
  ASSERT_EQ(l.opaque[0].transforms.size(), 1u);
  EXPECT_EQ(l.opaque[0].transforms[0], ahead->world_transform());
  EXPECT_EQ(l.culled, 3);
  // Turning the camera round brings the one behind into view.
  s.cam->set_rotation(QQuaternion::fromAxisAndAngle(0, 1, 0, 180));
  l = s.build();
  ASSERT_EQ(l.opaque.size(), 1u);
  EXPECT_EQ(l.opaque[0].transforms[0], behind->world_transform());
}

TEST(render_list, transparent_back_to_front_and_overlays_last) {
  scene s;
  auto quad = primitive_mesh::plane(1, 1);
  auto make = [&](float z, bool overlay) {
    auto m = std::make_shared<standard_material>(QColor(255, 0, 0, 128));
    m->no_depth_test = overlay;
    auto* mi = new mesh_instance(quad, m, s.world.root());
    mi->set_position({0, 0, z});
    return mi;
  };
  auto* near_one = make(5, false);
  auto* overlay = make(4, true);
  auto* far_one = make(-5, false);
  auto* mid = make(0, false);
  auto* label = new label3d("caption", s.world.root());
  label->set_position({0, 0, -2});
  const render_list l = s.build();
  ASSERT_EQ(l.sorted.size(), 5u);
  auto world_z = [&](const render_list::sorted_item& it) {
    if (it.label_index >= 0) return l.labels[size_t(it.label_index)].world.column(3).z();
    return l.transparent_batches[size_t(it.batch_index)].transforms[0].column(3).z();
  };
  EXPECT_FLOAT_EQ(world_z(l.sorted[0]), far_one->position().z());
  EXPECT_FLOAT_EQ(world_z(l.sorted[1]), label->position().z());
  EXPECT_FLOAT_EQ(world_z(l.sorted[2]), mid->position().z());
  EXPECT_FLOAT_EQ(world_z(l.sorted[3]), near_one->position().z());
  EXPECT_FLOAT_EQ(world_z(l.sorted[4]), overlay->position().z());
  EXPECT_TRUE(l.opaque.empty());
}

TEST(render_list, lights_and_shadow_casters) {
  scene s;
  auto* sun = new directional_light("sun", s.world.root());
  sun->set_rotation_euler({-1.0f, 0, 0});
  sun->shadow = true;
  sun->energy = 2;
  for (int i = 0; i < 12; ++i) {
    auto* p = new point_light(QStringLiteral("lamp%1").arg(i), s.world.root());
    p->set_position({0, 0, 10.0f - float(i) * 3});  // lamp0 nearest the camera
    p->range = 1;
  }
  auto box = primitive_mesh::box({1, 1, 1});
  auto* caster = new mesh_instance(box, standard_material::make(Qt::gray), s.world.root());
  auto* no_shadow = new mesh_instance(box, standard_material::make(Qt::white), s.world.root());
  no_shadow->cast_shadow = false;
  (void)caster;
  render_list l = s.build();
  ASSERT_TRUE(l.has_sun);
  EXPECT_TRUE(l.sun_shadow);
  EXPECT_NEAR(l.sun_colour.x(), 2.0f, 1e-4f);
  EXPECT_LT(l.sun_direction.y(), 0.0f);  // pitched down: light travels downward
  ASSERT_EQ(l.point_lights.size(), size_t(render_list::MAX_POINT_LIGHTS));
  EXPECT_NEAR(l.point_lights[0].position.z(), 10.0f, 1e-4f);
  EXPECT_NEAR(l.point_lights[7].position.z(), 10.0f - 21, 1e-4f);
  ASSERT_EQ(l.shadow_casters.size(), 1u);
  EXPECT_EQ(l.shadow_casters[0].transforms.size(), 1u);
  EXPECT_TRUE(l.moving_shadow_casters.empty());

  // Casters under a node marked as moving (a character) go to their own list, at any depth; a
  // copy of the same mesh elsewhere stays still.
  auto* person = new node3d("person", s.world.root());
  person->moving_shadow_caster = true;
  auto* arm = new node3d("arm", person);
  new mesh_instance(box, standard_material::make(Qt::gray), arm);
  l = s.build();
  ASSERT_EQ(l.shadow_casters.size(), 1u);
  EXPECT_EQ(l.shadow_casters[0].transforms.size(), 1u);
  ASSERT_EQ(l.moving_shadow_casters.size(), 1u);
  EXPECT_EQ(l.opaque.size(), 1u);  // drawn together all the same
  EXPECT_EQ(l.opaque[0].transforms.size(), 3u);

  // Far from the camera a moving caster throws no shadow; a node hidden by its visibility
  // range may keep its shadow.
  person->set_position({0, 0, -(s.world.env.moving_shadow_distance + 5)});
  l = s.build();
  EXPECT_TRUE(l.moving_shadow_casters.empty());
  auto* stand_in = new mesh_instance(primitive_mesh::sphere(0.5f, 8, 4),
                                     standard_material::make(Qt::gray), s.world.root());
  stand_in->visibility_range_begin = 1000.0f;
  stand_in->visibility_range_shadows = false;
  l = s.build();
  ASSERT_EQ(l.shadow_casters.size(), 2u);
  EXPECT_EQ(l.shadow_casters[1].mesh_data, stand_in->mesh_resource.get());
  for (const auto& b : l.opaque) EXPECT_NE(b.mesh_data, stand_in->mesh_resource.get());
  stand_in->visibility_range_shadows = true;
  l = s.build();
  EXPECT_EQ(l.shadow_casters.size(), 1u);

  // The touch layout turns shadows off: no caster pass at all.
  s.world.env.shadows_enabled = false;
  l = s.build();
  EXPECT_FALSE(l.sun_shadow);
  EXPECT_TRUE(l.shadow_casters.empty());
  EXPECT_TRUE(l.moving_shadow_casters.empty());
}

TEST(render_list, no_camera_draws_nothing) {
  world3d w;
  new mesh_instance(primitive_mesh::box({1, 1, 1}), nullptr, w.root());
  render_list l;
  l.build(w, QSize(100, 100));
  EXPECT_FALSE(l.has_camera);
  EXPECT_TRUE(l.opaque.empty());
  // A camera anywhere in the tree is found when none is set.
  auto* c = new camera3d("late", w.root());
  c->set_position({0, 0, 5});
  l.build(w, QSize(100, 100));
  EXPECT_TRUE(l.has_camera);
  EXPECT_EQ(l.opaque.size(), 1u);
}

// With the software savings a shape is drawn with its coarse stand-in only where the two lie
// under half a pixel apart on screen; its shadow keeps the full shape.
TEST(render_list, coarse_shapes_only_where_they_cover_few_pixels) {
  scene s;
  s.cam->far_plane = 1000;
  auto ball = primitive_mesh::sphere(0.5f, 24, 12);
  auto grey = standard_material::make(Qt::gray);
  auto* near_ball = new mesh_instance(ball, grey, s.world.root());
  near_ball->set_position({0, 0, 7});  // 3 m away: a large disc
  auto* far_ball = new mesh_instance(ball, grey, s.world.root());
  far_ball->set_position({0, 0, -400});  // a few pixels
  auto* big_far = new mesh_instance(ball, grey, s.world.root());
  big_far->set_position({5, 0, -400});
  big_far->set_scale(QVector3D(40, 40, 40));  // far, but scaled up to a large disc again
  // A multi-mesh with copies near and far: the far groups are runs of their own draw.
  auto* crowd = new multi_mesh_instance("crowd", s.world.root());
  crowd->mesh_resource = ball;
  crowd->set_instance_count(200);
  for (int i = 0; i < 200; ++i) {
    QMatrix4x4 m;
    m.translate(float(i % 10) - 4.5f, -2, i < 100 ? 5.0f - float(i / 10) : -300.0f - float(i / 10));
    crowd->set_instance_transform(i, m);
  }

  auto drawn_with = [&](const render_list& l, const mesh* m) {
    int copies = 0;
    for (const auto& b : l.opaque) {
      if (b.mesh_data != m) continue;
      if (!b.multi) copies += int(b.transforms.size());
      else if (b.multi_runs.empty()) copies += b.multi->instance_count();
      else
        for (const auto& [first, n] : b.multi_runs) copies += n;
    }
    return copies;
  };
  render_list l;
  l.build(s.world, QSize(1280, 720), true);
  EXPECT_EQ(drawn_with(l, ball.get()), 2 + 100);
  EXPECT_EQ(drawn_with(l, ball->coarse().get()), 1 + 100);
  EXPECT_EQ(l.coarse, 1 + 100);
  for (const auto& b : l.opaque)
    if (!b.multi && b.mesh_data == ball->coarse().get())
      EXPECT_NEAR(b.transforms[0].column(3).z(), -400, 1e-3f);
  for (const auto& b : l.shadow_casters) EXPECT_EQ(b.mesh_data, ball.get());

  // Without the savings, and from where the far ones are near, everything is full.
  l.build(s.world, QSize(1280, 720), false);
  EXPECT_EQ(drawn_with(l, ball->coarse().get()), 0);
  EXPECT_EQ(l.coarse, 0);
  s.cam->set_position({0, 0, -390});
  s.cam->far_plane = 100;
  l.build(s.world, QSize(1280, 720), true);
  EXPECT_EQ(drawn_with(l, ball->coarse().get()), 0);
  EXPECT_GT(drawn_with(l, ball.get()), 0);
}
