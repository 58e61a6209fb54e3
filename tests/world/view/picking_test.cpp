#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "view_host.h"
#include "world/static_body_node.h"

namespace {

const QVector3D FORWARD(0, 0, -1);
const float INF = std::numeric_limits<float>::infinity();

node3d* station(world_view& v, const QVector3D& at, float radius, const QString& id) {
  auto* n = new node3d(id, v.exhibit);
  n->set_position(at);
  v.register_pickable(n, radius, id, id.toUpper(), "about " + id);
  return n;
}

TEST(world_view_picking, nearest_sphere_along_the_ray) {
  view_host h;
  world_view& v = h.view;
  v.show_activity("gears");
  v.pickables.clear();  // only the stations below take part, not the gear stage's own parts
  station(v, {0, 0, -8}, 1.0f, "far");
  station(v, {0.2f, 0, -4}, 0.5f, "near");
  station(v, {3, 0, -2}, 0.5f, "beside");
  auto hit = v.ray_hit({}, FORWARD, INF);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->id, "near");
  // A hidden node cannot be hit; the next one along the ray is.
  v.pickables[1].node->set_visible(false);
  hit = v.ray_hit({}, FORWARD, INF);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->id, "far");
  // Reach is measured to the sphere's surface.
  EXPECT_FALSE(v.ray_hit({}, FORWARD, 6.9f));
  // Exhibit entries win over XR buttons at equal distance.
  pickable_entry xr = v.pickables[0];
  xr.id = "xr_run";
  v.xr_pickables.append(xr);
  EXPECT_EQ(v.ray_hit({}, FORWARD, INF)->id, "far");
}

TEST(world_view_picking, hub_wall_hides_stations_behind_it) {
  view_host h;
  world_view& v = h.view;  // in the hub (started there)
  ASSERT_EQ(v.activity, "hub");
  const QVector3D eye(0, 1.6f, 10);
  node3d* behind = new node3d("Behind", v.exhibit);
  behind->set_position({0, 1.6f, 0});
  v.register_pickable(behind, 1.0f, "gears", "Gear studio", "");
  node3d* farther = new node3d("Farther", v.exhibit);
  farther->set_position({0, 1.6f, -6});
  v.register_pickable(farther, 2.0f, "orbits", "Orbits", "");
  ASSERT_EQ(v.ray_hit(eye, FORWARD, 40)->id, "gears");

  // A solid-only body (layer value 1) does not block sight.
  auto* low = v.solid_box({0, 1.6f, 5}, {4, 4, 0.2f});
  low->body.set_collision_layer(1);
  EXPECT_EQ(v.ray_hit(eye, FORWARD, 40)->id, "gears");

  v.solid_box({0, 1.6f, 5}, {4, 4, 0.2f});  // layer value 3: blocks sight
  EXPECT_FALSE(v.ray_hit(eye, FORWARD, 40));  // and no farther station counts instead
  // Outside the hub the wall test is not made.
  v.activity = "gravity";
  EXPECT_EQ(v.ray_hit(eye, FORWARD, 40)->id, "gears");
  v.activity = "hub";

  // From inside a sphere the distance is 0 and no wall test is made.
  EXPECT_EQ(v.ray_hit({0, 1.6f, 0.5f}, FORWARD, 40)->id, "gears");
}

TEST(world_view_picking, professionals_and_benches_only_within_reach) {
  view_host h;
  world_view& v = h.view;
  auto* walker = new test_walker(v.exhibit, {0, 0, 6.6f});  // player at z = 10: 3.4 m
  auto& e = v.register_pickable(walker, 0.6f, "visitor_0", "Maya", "");
  e.center_offset = QVector3D(0, 1, 0);
  e.set_visitor(walker);
  const QVector3D eye(0, 1.0f, 10);
  EXPECT_EQ(v.ray_hit(eye, FORWARD, 40)->id, "visitor_0");
  walker->set_position({0, 0, 6.4f});  // 3.6 m
  EXPECT_FALSE(v.ray_hit(eye, FORWARD, 40));

  v.pickables.clear();
  auto* bench = new node3d("Bench_0", v.exhibit);
  bench->set_position({0, 0, 5});
  bench_seat seat{bench, QVector3D(0, 0, 6.9f), 0.0f, nullptr};
  auto& b = v.register_pickable(bench, 0.8f, "bench_1", "Bench", "");
  b.center_offset = QVector3D(0, 0.6f, 0);
  b.seat = seat;
  EXPECT_FALSE(v.ray_hit(eye, FORWARD, 40));  // approach point 3.1 m from the player
  v.pickables.last().seat->approach = QVector3D(0, 0, 7.1f);  // 2.9 m
  EXPECT_EQ(v.ray_hit(eye, FORWARD, 40)->id, "bench_1");
}

struct dispatch_case {
  const char* name;
  const char* activity;
  bool xr;
  const char* id;
  int kind;  // 0 plain, 1 visitor, 2 bench
  QStringList expected;
};

// Each kind of entry reaches its own signal (and only that one).
TEST(world_view_selection, each_kind_dispatches_to_its_signal) {
  const dispatch_case cases[] = {
      {"station in the hub", "hub", false, "gears", 0, {"station:gears"}},
      {"build workshop", "hub", false, "build_workshop", 0, {"station:build_workshop"}},
      {"professional", "hub", false, "visitor_3", 1, {"talk"}},
      {"studio part", "gravity", false, "falling_body", 0, {"object:FALLING_BODY|why"}},
      {"lab action", "biology_lab", false, "lab_light_up", 0,
       {"lab:lab_light_up", "object:LAB_LIGHT_UP|why"}},
      {"xr button in xr", "gears", true, "xr_run", 0, {"xr:xr_run"}},
      {"xr id outside xr is a studio part", "gears", false, "xr_run", 0, {"object:XR_RUN|why"}},
  };
  for (const dispatch_case& c : cases) {
    SCOPED_TRACE(c.name);
    view_host h;
    world_view& v = h.view;
    if (QString(c.activity) != "hub") v.show_activity(c.activity);
    v.immersive_xr = c.xr;
    h.player->enabled = true;
    h.player->captured = true;
    auto* n = c.kind == 1 ? new test_walker(v.exhibit, {0, 0, 8}) : new node3d("N", v.exhibit);
    n->set_position({0, 1, 8});
    auto& e = v.register_pickable(n, 0.5f, c.id, QString(c.id).toUpper(), "why");
    if (c.kind == 1) e.set_visitor(n);
    h.log.clear();
    EXPECT_TRUE(v.select_hit(v.pickables.last()));
    EXPECT_EQ(h.log.events, c.expected);
    if (c.kind == 1) {
      EXPECT_FALSE(h.player->captured);  // the mouse is released before the chat opens
      EXPECT_EQ(h.log.visitors.value(0).data(), n);
    }
  }
}

TEST(world_view_selection, a_handler_may_rebuild_the_exhibit_while_dispatching) {
  view_host h;
  world_view& v = h.view;
  auto* n = new node3d("Door", v.exhibit);
  v.register_pickable(n, 0.5f, "gears", "Gears", "");
  QPointer<node3d> watched = n;
  QObject::connect(&v, &world_view::station_entered, &v,
                   [&v](const QString& id) { v.show_activity(id); });
  EXPECT_TRUE(v.select_hit(v.pickables.last()));
  EXPECT_TRUE(watched.isNull());  // the entry's node went with the old exhibit
  EXPECT_EQ(v.activity, "gears");
  EXPECT_EQ(v.gears.size(), 2);
}

TEST(world_view_selection, studio_part_gets_the_focus_ring_and_orbits_follow) {
  view_host h;
  world_view& v = h.view;
  v.show_activity("orbits");
  auto* planet = new node3d("Mars", v.exhibit);
  planet->set_position({6, 0, 0});
  v.register_pickable(planet, 0.4f, "mars", "Mars", "red");
  ASSERT_TRUE(v.select_hit(v.pickables.last()));
  EXPECT_EQ(v.followed.data(), planet);
  ASSERT_TRUE(v.focus_ring);
  EXPECT_EQ(v.orbit_focus_id, "mars");
  EXPECT_FLOAT_EQ(v.goal_distance, 5.0f);
  planet->set_position({0, 0, 7});
  h.frames(1);
  EXPECT_EQ(v.goal_target, QVector3D(0, 0, 7));
  EXPECT_NEAR((v.focus_ring->world_position() - QVector3D(0, -0.3f, 7)).length(), 0, 1e-5);
  v.fit_solar_system();
  EXPECT_TRUE(v.orbit_focus_id.isEmpty());
  EXPECT_FALSE(v.focus_ring);
}

TEST(world_view_selection, benches_seat_refuse_far_and_report_occupied) {
  view_host h;
  world_view& v = h.view;
  h.player->enabled = true;
  auto* bench = new node3d("Bench_3", v.exhibit);
  bench->set_position({0, 0, 7});
  v.benches.append(bench_seat{bench, QVector3D(0, 0, 8), 1.0f, nullptr});
  auto& e = v.register_pickable(bench, 0.8f, "bench_4", "Bench", "");
  e.seat = v.benches.last();
  const pickable_entry entry = v.pickables.last();

  // Seated walker 0.5 m from the approach point: occupied.
  auto* walker = new test_walker(v.exhibit, {0.5f, 0, 8});
  walker->seated = true;
  h.log.clear();
  EXPECT_FALSE(v.select_hit(entry));
  EXPECT_EQ(h.log.hovers(), QStringList{world_view::MESSAGE_BENCH_OCCUPIED});
  walker->seated = false;

  // Too far (3.1 m): silently refused.
  h.view.teleport_player({0, 0, 11.1f});
  h.log.clear();
  EXPECT_FALSE(v.select_hit(entry));
  EXPECT_TRUE(h.log.events.isEmpty());

  h.view.teleport_player({0, 0, 10});
  EXPECT_TRUE(v.select_hit(entry));
  EXPECT_TRUE(h.player->sitting);
  EXPECT_EQ(v.view_mode, 1);
  EXPECT_TRUE(v.walk_mode);
  EXPECT_TRUE(h.player->captured);  // desktop: captured again for walking
  EXPECT_EQ(h.player->global_position(), QVector3D(0, 0, 8));
}

TEST(world_view_selection, a_short_message_outlives_the_next_hover_prompts) {
  view_host h;
  world_view& v = h.view;
  h.player->face(0.0f);
  h.log.clear();
  EXPECT_FALSE(v.talk_to_nearby_professional());
  EXPECT_EQ(h.log.hovers(), QStringList{world_view::MESSAGE_NOBODY_TO_TALK});
  h.frames(60);  // one second of hub walk frames: the message stays
  EXPECT_EQ(h.log.hovers(), QStringList{world_view::MESSAGE_NOBODY_TO_TALK});
  h.frames(150);  // after the hold the hover prompt returns
  ASSERT_GT(h.log.hovers().size(), 1);
  EXPECT_TRUE(h.log.hovers().last().startsWith("Click an exhibit to enter"));
}

TEST(world_view_selection, talk_key_prefers_the_professional_looked_at) {
  view_host h;
  world_view& v = h.view;
  h.player->face(0.0f);
  auto add = [&](const QVector3D& at, const QString& id) {
    auto* w = new test_walker(v.exhibit, at);
    auto& e = v.register_pickable(w, 0.5f, id, id, "");
    e.center_offset = QVector3D(0, 1, 0);
    e.set_visitor(w);
    return w;
  };
  test_walker* beside = add({1.2f, 0, 8.5f}, "visitor_1");  // nearer, 39 degrees aside
  test_walker* ahead = add({0, 0, 7.0f}, "visitor_2");      // straight ahead at eye height
  ahead->set_position({0, 0.62f, 7.0f});
  EXPECT_TRUE(v.talk_to_nearby_professional());
  EXPECT_EQ(h.log.visitors.value(0).data(), ahead);
  // Without anyone straight ahead, the cone search finds the nearer one beside.
  delete ahead;
  h.log.clear();
  EXPECT_TRUE(v.talk_to_nearby_professional());
  EXPECT_EQ(h.log.visitors.value(0).data(), beside);
  // Out of the 3.5 m reach: nobody.
  beside->set_position({1.2f, 0, 6.0f});
  h.log.clear();
  EXPECT_FALSE(v.talk_to_nearby_professional());
  EXPECT_TRUE(h.log.visitors.isEmpty());
}

TEST(world_view_zoom, limits_and_solar_fit) {
  view_host h;
  world_view& v = h.view;
  v.show_activity("gravity");
  v.zoom_view(0.1f);
  EXPECT_FLOAT_EQ(v.goal_distance, 3.0f);
  v.zoom_view(100);
  EXPECT_FLOAT_EQ(v.goal_distance, 38.0f);
  v.show_activity("orbits");
  v.zoom_view(100);
  EXPECT_FLOAT_EQ(v.goal_distance, 180.0f);
  v.show_activity("hub");
  v.set_walk_mode(false);
  v.zoom_view(100);
  EXPECT_FLOAT_EQ(v.goal_distance, 240.0f);

  v.show_activity("orbits");
  v.set_control_size({1280, 720});
  v.fit_solar_system();
  EXPECT_FLOAT_EQ(v.goal_distance, 60.0f);
  v.set_control_size({540, 960});
  v.fit_solar_system();
  EXPECT_NEAR(v.goal_distance, 97.4f, 0.1f);
  v.set_control_size({600, 800});
  v.fit_solar_system();
  EXPECT_NEAR(v.goal_distance, 74.8f, 0.1f);

  // Recovery keeps a valid saved view and refits one lifted off the plane.
  v.goal_target = QVector3D(3, 0, 2);
  v.goal_distance = 20;
  v.recover_solar_camera();
  EXPECT_EQ(v.target, QVector3D(3, 0, 2));
  v.goal_target = QVector3D(3, 0.02f, 2);
  v.recover_solar_camera();
  EXPECT_EQ(v.goal_target, QVector3D());
  v.goal_yaw = std::nanf("");
  v.recover_solar_camera();
  EXPECT_FLOAT_EQ(v.goal_yaw, 0.0f);
}

} // namespace
