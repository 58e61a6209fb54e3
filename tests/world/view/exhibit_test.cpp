/*
 * Checks the 3D view by calling it directly and reading back its nodes, camera values and lists.
 * The gear and camera tests start a bare world_view or workspace, while the later ones use
 * view_host, which adds a player standing in the hub. Camera checks tell apart the goal_ values,
 * which an activity or home_camera sets, from the current distance and pitch. Switching activity
 * replaces the exhibit node and frees what hung below it, so node pointers taken before a switch
 * are not used after it.
 */
#include <gtest/gtest.h>

#include <QtMath>
#include <cmath>

#include "engine/render/primitive_mesh.h"
#include "view_host.h"

namespace {

TEST(workspace_gears, pair_layout_rebuild_and_display) {
  world_view v;
  v.start();
  v.build(20, 40, true);
  ASSERT_EQ(v.gears.size(), 2);
  // The third argument of build sets the spacing: the gears stand 2.4 apart when it is true and
  // 3.4 apart when it is false.
  EXPECT_FLOAT_EQ(v.gears[0]->position().x(), -1.2f);
  EXPECT_FLOAT_EQ(v.gears[1]->position().x(), 1.2f);
  v.build(20, 40, false);
  EXPECT_FLOAT_EQ(v.gears[0]->position().x(), -1.7f);
  EXPECT_FLOAT_EQ(v.gears[1]->position().x(), 1.7f);
  // Two builds have run by now, so a pair left behind by the first would make this count 4.
  int under_world = 0;
  for (node3d* c : v.world->children())
    if (c->name().endsWith("Gear")) ++under_world;
  EXPECT_EQ(under_world, 2);
  // Body, teeth, axle and mark: segments follow the tooth count.
  v.build(12, 80, true);
  // Both casts are unchecked, so the gear's body must stay its first child and must keep a
  // primitive_mesh.
  auto segments = [](node3d* gear) {
    auto* body = static_cast<mesh_instance*>(gear->children().front());
    return static_cast<primitive_mesh*>(body->mesh_resource.get())->parameters().radial_segments;
  };
  // The ratio is not fixed: 12 teeth give 48 segments, four per tooth, while 80 teeth give 160,
  // two per tooth.
  EXPECT_EQ(segments(v.gears[0]), 48);
  EXPECT_EQ(segments(v.gears[1]), 160);
  EXPECT_EQ(v.gears[1]->children().size(), size_t(1 + 80 + 2));

  v.build(20, 40, true);
  v.display({{"driver_angle_rad", 0.0}, {"driven_angle_rad", 0.0}});
  // A turn by angle a about +y carries the x axis to (cos a, 0, -sin a), so atan2(-z, x) reads the
  // angle back.
  const QVector3D driven_x = v.gears[1]->rotation().rotatedVector({1, 0, 0});
  const float turn = std::atan2(-driven_x.z(), driven_x.x());
  // At angle zero the driven gear rests half a tooth pitch short of a half turn. With 40 teeth
  // half a pitch is pi/40 = 0.025 pi, which leaves 0.975 pi.
  EXPECT_NEAR(turn, 0.975f * float(M_PI), 1e-4);
  v.display({{"driver_angle_rad", 0.5}, {"driven_angle_rad", 0.0}});
  const QVector3D driver_x = v.gears[0]->rotation().rotatedVector({1, 0, 0});
  EXPECT_NEAR(std::atan2(-driver_x.z(), driver_x.x()), -0.5f, 1e-5);
  v.clear_gears();
  v.display({{"driver_angle_rad", 1.0}});  // nothing to turn: no effect, no crash
}

TEST(workspace_camera, rig_puts_the_camera_above_and_behind_the_target) {
  workspace w;
  w.start();
  EXPECT_EQ(w.viewport->env.background_colour, QColor("#101e30"));
  EXPECT_FLOAT_EQ(w.viewport->env.ambient_energy, 0.65f);
  const QVector3D cam = w.camera->world_position();
  EXPECT_NEAR((cam - w.target).length(), 8.0f, 1e-4);
  // The target lies at height 0, so a pitch of 0.6 radians at distance 8 lifts the camera to 8 *
  // sin(0.6), about 4.52.
  EXPECT_NEAR(cam.y(), 8.0f * std::sin(0.6f), 1e-4);
  EXPECT_GT(cam.z(), 0.0f);
  // Looking along -z at yaw 0.
  const QVector3D sight = w.camera->world_transform().mapVector({0, 0, -1});
  EXPECT_NEAR((sight.normalized() - (w.target - cam).normalized()).length(), 0, 1e-5);
  w.set_shrink_factor(2);
  w.set_control_size({1000, 600});
  EXPECT_EQ(w.viewport_size, QSize(500, 300));
}

TEST(world_view_exhibit, activity_switch_presets_and_bare_stages) {
  view_host h;
  world_view& v = h.view;
  v.show_activity("nowhere");
  // An unknown activity still gets a stage with the star canopy. The count is asserted because
  // front() needs a child.
  ASSERT_EQ(v.exhibit->children().size(), size_t(1));
  EXPECT_EQ(v.exhibit->children().front()->name(), "StarCanopy");
  EXPECT_FLOAT_EQ(v.goal_distance, 10.0f);
  EXPECT_FLOAT_EQ(v.pitch, -0.65f);
  EXPECT_EQ(v.star_canopy->instance_count(), 360);

  // A registered builder's goals win over the switch's own robot goals.
  v.set_activity_builder("robotics", [](world_view& w) {
    EXPECT_FLOAT_EQ(w.goal_distance, 7.0f);
    w.goal_distance = 6.5f;
    w.goal_pitch = -0.2f;
  });
  v.show_activity("robotics");
  // These are the current values, not the goals: a switch of activity puts the camera at its goal
  // at once, with no frames run.
  EXPECT_FLOAT_EQ(v.distance, 6.5f);
  EXPECT_FLOAT_EQ(v.pitch, -0.2f);

  struct preset { const char* id; float distance, pitch; QVector3D target; };
  const preset presets[] = {
      {"aeronautics", 13.0f, -0.3f, {0, 1, 0}},  {"circuit", 12.0f, -0.7f, {0.8f, 0, 0}},
      {"plants", 12.0f, -0.25f, {0.7f, 1, 0}},   {"gravity", 13.0f, -0.22f, {0.8f, 2.2f, 0}},
      {"heart", 12.5f, -0.08f, {0.8f, 0, 0}},    {"molecules", 9.0f, -0.18f, {0.8f, 0, 0}},
      {"solar", 17.0f, -0.6f, {0.7f, 0.4f, 0}},  {"gears", 9.0f, -0.65f, {1.1f, 0, 0}},
      {"orbits", 60.0f, -0.9f, {0, 0, 0}},
  };
  // The orbits distance depends on the shape of the control, so the size is fixed before the
  // presets are compared.
  v.set_control_size({1280, 720});
  for (const preset& p : presets) {
    SCOPED_TRACE(p.id);
    v.show_activity(p.id);
    // Spoiling the goal first proves that home_camera sets it, instead of finding the value
    // show_activity left there.
    v.goal_distance = 1;
    v.home_camera();
    EXPECT_FLOAT_EQ(v.goal_distance, p.distance);
    EXPECT_FLOAT_EQ(v.goal_pitch, p.pitch);
    EXPECT_EQ(v.goal_target, p.target);
  }
  v.show_activity("gears");
  // The home distance grows with the gears: 40 + 80 teeth give 18, or 0.15 per tooth. The small
  // pair of 42 teeth stays at 8, not the 6.3 that ratio would give.
  v.build(12, 30, true);
  v.home_camera();
  EXPECT_FLOAT_EQ(v.goal_distance, 8.0f);
  v.build(40, 80, true);
  v.home_camera();
  EXPECT_FLOAT_EQ(v.goal_distance, 18.0f);
  v.show_activity("hub");
  v.set_walk_mode(false);
  v.home_camera();
  EXPECT_FLOAT_EQ(v.goal_distance, 44.0f);
  EXPECT_FLOAT_EQ(v.goal_pitch, -0.69f);
}

TEST(world_view_exhibit, reset_empties_the_exhibit_and_keeps_the_player) {
  view_host h;
  world_view& v = h.view;
  h.view.teleport_player({3, 0, 4});
  v.caption(v.exhibit, "x", {});
  v.benches.append(bench_seat{});
  v.moving.insert("wing", world_view::node_value(v.exhibit));
  v.orbit_focus_id = "sun";
  v.register_pickable(v.exhibit, 1, "a", "A", "");
  // The weak pointer reads null right after the call only if the old exhibit is deleted at once,
  // not at some later event.
  QPointer<node3d> old = v.exhibit;
  v.clear_exhibit();
  EXPECT_TRUE(old.isNull());
  EXPECT_TRUE(v.pickables.isEmpty());
  EXPECT_TRUE(v.captions.isEmpty());
  EXPECT_TRUE(v.benches.isEmpty());
  EXPECT_TRUE(v.moving.isEmpty());
  EXPECT_TRUE(v.orbit_focus_id.isEmpty());
  EXPECT_TRUE(v.gears.isEmpty());
  // The player survives because its body hangs under the world node, not under the exhibit.
  EXPECT_EQ(h.player->global_position(), QVector3D(3, 0, 4));
  EXPECT_TRUE(v.in_tree(h.player->body));
  // Nodes kept in `moving` are weak: a freed node reads as null.
  auto* n = new node3d("n", v.exhibit);
  v.moving.insert("k", world_view::node_value(n));
  EXPECT_EQ(world_view::node_of(v.moving.value("k")), n);
  delete n;
  EXPECT_EQ(world_view::node_of(v.moving.value("k")), nullptr);
}

TEST(world_view_exhibit, materials_captions_and_registration) {
  view_host h;
  world_view& v = h.view;
  // Materials are shared by colour and glow flag, so equal requests return the same object and a
  // change to one shows on every node using it.
  EXPECT_EQ(v.mat("39c9d5"), v.mat("39c9d5"));
  EXPECT_NE(v.mat("39c9d5"), v.mat("39c9d5", true));
  EXPECT_FLOAT_EQ(v.mat("39c9d5")->roughness, 0.42f);
  EXPECT_FLOAT_EQ(v.mat("bb8644")->metallic, 0.72f);
  EXPECT_FLOAT_EQ(v.mat("63e4ff", true)->emission_energy, 0.6f);
  EXPECT_EQ(v.ring(v.exhibit, {}, 1, "abcdef")->material_override, v.mat("abcdef", true));

  label3d* c = v.caption(v.exhibit, "Gear studio", {0, 2, 0});
  EXPECT_FLOAT_EQ(c->pixel_size, 0.014f);
  EXPECT_EQ(c->outline_size(), 5);
  EXPECT_EQ(c->font_size(), 30);
  EXPECT_EQ(c->colour(), QColor("#d7eff4"));

  auto* low = new node3d("Low", v.exhibit);
  low->set_position({0, 0.4f, 0});
  // In the hub a low node gets its pick centre lifted, here to 0.4 + 1.1 = 1.5. In the gears
  // activity below, the offset stays zero.
  EXPECT_EQ(v.register_pickable(low, 1, "gears", "", "").center_offset, QVector3D(0, 1.1f, 0));
  v.show_activity("gears");
  // The switch freed the first node along with the old exhibit, so a new one is needed.
  low = new node3d("Low", v.exhibit);
  low->set_position({0, 0.4f, 0});
  EXPECT_EQ(v.register_pickable(low, 1, "driver", "", "").center_offset, QVector3D());

  mesh_instance* t = v.tube(v.exhibit, {0, 0, 0}, {0, 0, 2}, 0.1f, "ffffff");
  // A tube is centred between its end points, with its own y axis turned along the line joining
  // them.
  EXPECT_EQ(t->position(), QVector3D(0, 0, 1));
  EXPECT_NEAR((t->rotation().rotatedVector({0, 1, 0}) - QVector3D(0, 0, 1)).length(), 0, 1e-5);
}

} // namespace
