// The campus walkers' behaviour on small headless worlds: real walkers (stylised bodies) and the
// real explorer, stepped at 60 Hz.
#include <gtest/gtest.h>

#include <QtMath>
#include <cmath>

#include "engine/physics/collision_shape.h"
#include "engine/render/label3d.h"
#include "world/animated_human.h"
#include "world/campus_walker.h"
#include "world/explorer.h"
#include "world/walker_detour.h"
#include "world/walker_path_search.h"
#include "walker_fixture.h"

namespace {

float flat_distance(const QVector3D& a, const QVector3D& b) {
  return std::hypot(a.x() - b.x(), a.z() - b.z());
}

}  // namespace

TEST(campus_walker, pace_is_clamped) {
  struct row {
    float value, stored;
  };
  const row rows[] = {{2.0f, 1.6f}, {0.1f, 0.5f}, {1.3f, 1.3f}, {0.5f, 0.5f}, {1.6f, 1.6f}};
  campus_walker w;
  for (const row& r : rows) {
    w.set_pace(r.value);
    EXPECT_FLOAT_EQ(w.pace(), r.stored) << r.value;
  }
  w.set_pace(std::nanf(""));
  EXPECT_FLOAT_EQ(w.pace(), 1.6f);
}

TEST(campus_walker, body_layers_meet_the_player_and_not_other_walkers) {
  walker_fixture f;
  explorer& player = f.add_player({0, 0, -3});
  campus_walker& a = f.add_walker({{0, 0, 0}, {0, 0, -10}});
  campus_walker& b = f.add_walker({{3, 0, 0}, {3, 0, -10}});
  EXPECT_EQ(a.body().collision_layer(), 4u);  // layer value 4 (bit 2)
  EXPECT_EQ(a.body().collision_mask(), 1u);
  // A walker's trial move runs into the player but through another walker.
  EXPECT_TRUE(a.body().test_move({0, 0, -3}).collided);
  EXPECT_FALSE(a.body().test_move({3, 0, 0}).collided);
  // The player walks through walkers.
  EXPECT_FALSE(player.body().test_move({0, 0, 3}).collided);
  // Rays: solid (ground, steps, detours) and sight/picking masks pass through walkers; only a
  // mask holding the walkers' layer meets one.
  struct ray_row {
    quint32 mask;
    bool hits_walker;
  };
  for (const ray_row& r : {ray_row{1, false}, ray_row{2, false}, ray_row{3, false}, ray_row{4, true}}) {
    const ray_hit hit = f.space.intersect_ray({3, 1, 3}, {3, 1, -3}, r.mask);
    EXPECT_EQ(hit.hit && hit.collider == &b.body(), r.hits_walker) << r.mask;
  }
}

TEST(campus_walker, fewer_than_two_markers_is_inert) {
  walker_fixture f;
  for (const QList<QVector3D>& route : {QList<QVector3D>{}, QList<QVector3D>{{0, 3, 0}}}) {
    campus_walker& w = f.add_walker(route, 1.25f, {1, 3, 1});  // in the air: not even falling
    f.run(1.0);
    EXPECT_EQ(w.position_now(), QVector3D(1, 3, 1));
    EXPECT_FLOAT_EQ(w.measured_speed(), 0.0f);
  }
}

TEST(campus_walker, walks_its_loop_and_faces_where_it_goes) {
  walker_fixture f;
  campus_walker& w = f.add_walker({{0, 0, 0}, {0, 0, -5}, {5, 0, -5}});
  ASSERT_TRUE(f.run_until(10, [&] { return flat_distance(w.position_now(), {0, 0, -5}) < 0.5f; }));
  EXPECT_NEAR(std::fabs(w.figure_yaw()), float(M_PI), 0.05f);  // walks toward -z
  ASSERT_TRUE(f.run_until(1, [&] { return w.waypoint == 2; }));
  EXPECT_LT(flat_distance(w.position_now(), {0, 0, -5}), 0.35f);
  ASSERT_TRUE(f.run_until(10, [&] { return flat_distance(w.position_now(), {5, 0, -5}) < 0.5f; }));
  EXPECT_NEAR(w.figure_yaw(), float(M_PI) / 2, 0.1f);  // then toward +x
  EXPECT_NEAR(w.position_now().y(), 0.0f, 0.05f);
  ASSERT_TRUE(w.label);
  EXPECT_EQ(w.label->name(), QStringLiteral("CharacterIdentity"));
}

TEST(campus_walker, occupied_stop_is_skipped_on_one_level_only) {
  struct row {
    const char* name;
    float floor_y;         // where walker and player stand (markers carry y 0 throughout)
    float next_marker_y;   // the marker after the occupied one
    float player_above;    // the player stands this much above the walker's level
    bool skipped;
  };
  const row rows[] = {
      {"player on the marker", 0, 0, 0, true},
      {"next marker on another level", 0, 1.2f, 0, false},
      {"mountain: markers at y 0, people at 14", 14, 0, 0, true},
      {"player on a platform above", 0, 0, 3, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    walker_fixture f;
    if (r.floor_y > 0) f.wall({0, r.floor_y - 0.5f, 0}, {60, 1, 60});
    if (r.player_above > 0) f.wall({0.3f, r.floor_y + r.player_above - 0.05f, -6}, {1, 0.1f, 1});
    f.add_player({0.3f, r.floor_y + r.player_above + 0.05f, -6});
    campus_walker& w = f.add_walker({{0, 0, 0}, {0, 0, -6}, {0, r.next_marker_y, -12}}, 1.25f,
                                    {0, r.floor_y + 0.05f, 0});
    // The rule looks within 1.6 m of the marker: just inside, the stop is skipped or not.
    ASSERT_TRUE(f.run_until(10, [&] { return flat_distance(w.position_now(), {0, 0, -6}) < 1.55f; }));
    EXPECT_EQ(w.waypoint == 2, r.skipped);
  }
}

TEST(campus_walker, seat_stop_rests_eight_seconds_once_before_the_route_changes) {
  walker_fixture f;
  const QList<QVector3D> tour = {{0, 0, 0}, {0, 0, -4}, {0, 0, -8}};
  campus_walker& w = f.add_walker(tour);
  w.route_options = {tour, tour};
  w.seat_stops.insert(1, QVector3D(0, -0.39f, -1.1f));
  ASSERT_TRUE(f.run_until(10, [&] { return w.sitting; }));
  EXPECT_FLOAT_EQ(w.position_now().x(), 0.0f);  // on the marker
  EXPECT_FLOAT_EQ(w.position_now().z(), -4.0f);
  f.run(7.5);
  EXPECT_TRUE(w.sitting);
  EXPECT_NEAR(w.figure_yaw(), 0.0f, 0.05f);  // the seat faces +z
  ASSERT_TRUE(w.human && w.human->visual);
  EXPECT_NEAR(w.human->visual->world_position().z(), -4.0f - 1.1f, 0.1f);  // on the bench
  f.run(0.6);
  EXPECT_FALSE(w.sitting);
  EXPECT_EQ(w.waypoint, 2);
  // Back at marker 0 it takes the next option and forgets its seat stops: it passes marker 1
  // without sitting again.
  ASSERT_TRUE(f.run_until(20, [&] { return w.route_option() == 1; }));
  EXPECT_TRUE(w.seat_stops.isEmpty());
  int sat = 0;
  for (int i = 0; i < 20 * 60; ++i) {
    f.step();
    if (w.sitting) ++sat;
  }
  EXPECT_EQ(sat, 0);
}

TEST(campus_walker, another_route_option_forgets_seats_detour_and_search) {
  walker_fixture f;
  const QList<QVector3D> a = {{0, 0, 0}, {0, 0, -4}}, b = {{0, 0, 0}, {4, 0, 0}};
  campus_walker& w = f.add_walker(a);
  w.route_options = {a, b};
  w.seat_stops.insert(1, {});
  w.detour = {{1, 0, 1}};
  w.pending_detour = walker_path_search::request_path(w, {0, 0, -4});
  const auto search = w.pending_detour;
  w.set_route_option(0);  // the same option: nothing forgotten
  EXPECT_FALSE(w.seat_stops.isEmpty());
  EXPECT_EQ(w.detour.size(), 1);
  w.set_route_option(1);
  EXPECT_EQ(w.route, b);
  EXPECT_TRUE(w.seat_stops.isEmpty());
  EXPECT_TRUE(w.detour.isEmpty());
  EXPECT_FALSE(w.pending_detour);
  EXPECT_TRUE(search->finished());
  w.set_route_option(5);  // no such option: ignored
  EXPECT_EQ(w.route_option(), 1);
}

TEST(campus_walker, overtakes_a_slower_walker_and_follows_an_equal_one) {
  struct row {
    const char* name;
    float follower_pace;
    bool overtakes;
  };
  for (const row& r : {row{"faster", 1.6f, true}, row{"as fast", 1.15f, false}}) {
    SCOPED_TRACE(r.name);
    walker_fixture f;
    const QList<QVector3D> lane = {{0, 0, 10}, {0, 0, -80}};
    campus_walker& leader = f.add_walker(lane, 1.15f, {0, 0, -0.9f});
    campus_walker& follower = f.add_walker(lane, r.follower_pace, {0, 0, 0});
    float closest = 1e9f;
    bool chose_side = false;
    for (int i = 0; i < 15 * 60; ++i) {
      f.step();
      closest = std::min(closest, flat_distance(leader.position_now(), follower.position_now()));
      chose_side = chose_side || follower.passing_visitor == &leader;
    }
    EXPECT_EQ(follower.position_now().z() < leader.position_now().z(), r.overtakes);
    EXPECT_EQ(chose_side, r.overtakes);
    EXPECT_GT(closest, 0.55f);
    if (!r.overtakes) {
      EXPECT_LT(flat_distance(leader.position_now(), follower.position_now()), 1.5f);
    }
  }
}

TEST(campus_walker, a_stall_flips_the_passing_side_and_turns_for_a_while) {
  walker_fixture f;
  // Boxed in: no heading can take a step.
  f.wall({0, 1, -0.65f}, {2, 2, 0.2f});
  f.wall({0, 1, 0.65f}, {2, 2, 0.2f});
  f.wall({-0.65f, 1, 0}, {0.2f, 2, 2});
  f.wall({0.65f, 1, 0}, {0.2f, 2, 2});
  campus_walker& w = f.add_walker({{0, 0, 0}, {0, 0, -10}});
  ASSERT_EQ(w.passing_side, 1);
  double waited = 0;
  ASSERT_TRUE(f.run_until(3, [&] {
    waited += walker_fixture::STEP;
    return w.recovery_for > 0;
  }));
  EXPECT_NEAR(waited, 1.4, 0.05);
  EXPECT_EQ(w.passing_side, -1);
  EXPECT_NEAR(w.recovery_for, 0.9, 1e-6);
  f.run(1.0);
  EXPECT_DOUBLE_EQ(w.recovery_for, 0.0);
}

TEST(campus_walker, passes_the_player_at_the_museum_door_on_the_far_half) {
  struct row {
    const char* name;
    float door_z;    // where the walk crosses (11: the museum door line)
    float player_x;
    bool passes_left;  // x < 0
  };
  const row rows[] = {
      {"door, player right of centre", 11, 0.5f, true},
      {"door, player left of centre", 11, -0.5f, false},
      {"open lawn, player right of centre", 30, 0.5f, false},  // the free side is the right
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    walker_fixture f;
    f.add_player({r.player_x, 0, r.door_z});
    campus_walker& w = f.add_walker({{0, 0, r.door_z + 5}, {0, 0, r.door_z - 6}});
    float x_at_player = 0;
    ASSERT_TRUE(f.run_until(12, [&] {
      if (std::fabs(w.position_now().z() - r.door_z) < 0.1f) x_at_player = w.position_now().x();
      return w.position_now().z() < r.door_z - 1;
    }));
    EXPECT_EQ(x_at_player < 0, r.passes_left) << x_at_player;
    EXPECT_GT(std::fabs(x_at_player - r.player_x), 0.5f);
  }
}

TEST(campus_walker, greeting_approaches_and_ends_beyond_reach_talking_stays) {
  struct row {
    const char* name;
    bool talking;
    float player_z;    // where the player stands (the walker starts at z 0)
    float later_z;     // where the player goes after 3 s
    bool still_social;
  };
  const row rows[] = {
      {"greeting, player stays", false, -2.5f, -2.5f, true},
      {"greeting, player walks away", false, -2.5f, -6.0f, false},
      {"talking, player far", true, -5.0f, -8.0f, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    walker_fixture f;
    explorer& player = f.add_player({0, 0, r.player_z});
    campus_walker& w = f.add_walker({{0, 0, 0}, {10, 0, 0}});
    if (r.talking) {
      w.talking = true;
      w.social_player = &player;
    } else {
      w.begin_greeting(&player);
    }
    float fastest = 0;
    for (int i = 0; i < 3 * 60; ++i) {
      f.step();
      fastest = std::max(fastest, w.measured_speed());
    }
    if (r.talking) {
      EXPECT_LT(flat_distance(w.position_now(), {0, 0, 0}), 0.05f);  // stands where it was
    } else {
      EXPECT_NEAR(flat_distance(w.position_now(), player.position_now()), 1.4f, 0.1f);
      EXPECT_LE(fastest, 0.8f + 1e-3f);
      EXPECT_GT(w.human->greeting_phase, 2.4);  // waved
    }
    player.place_at({0, 0, r.later_z});
    f.run(0.5);
    EXPECT_EQ(w.social_player != nullptr, r.still_social);
    EXPECT_EQ(w.greeting || w.talking, r.still_social);
  }
}

TEST(campus_walker, greeting_a_seated_player_goes_to_the_seated_body) {
  walker_fixture f;
  explorer& player = f.add_player({0, 0, -4});
  player.sit_at({0, 0, -4}, 0.0f);  // the body is drawn 1.1 m behind, at z -5.1
  player.frame_process(1.0);
  // 2.3 m from the seated body but 3.4 m from the approach point: measured from the approach
  // point the greeting would end at once.
  campus_walker& w = f.add_walker({{0, 0, -7.4f}, {10, 0, -7.4f}}, 1.25f, {0, 0, -7.4f});
  w.begin_greeting(&player);
  f.run(6);
  const QVector3D body = player.seated_body_position();
  EXPECT_NEAR(body.z(), -5.1f, 0.1f);
  EXPECT_TRUE(w.greeting);
  EXPECT_NEAR(flat_distance(w.position_now(), body), 1.4f, 0.15f);
}

TEST(campus_walker, no_progress_asks_for_a_detour_out_of_a_pocket) {
  walker_fixture f;
  // A pocket open toward the walker between it and its marker.
  f.wall({0, 1, -3}, {3, 2, 0.2f});
  f.wall({-1.5f, 1, -2}, {0.2f, 2, 2});
  f.wall({1.5f, 1, -2}, {0.2f, 2, 2});
  campus_walker& w = f.add_walker({{0, 0, 0}, {0, 0, -6}});
  bool searched = false, followed = false;
  ASSERT_TRUE(f.run_until(40, [&] {
    searched = searched || w.pending_detour != nullptr;
    followed = followed || !w.detour.isEmpty();
    return w.waypoint != 1;
  }));
  EXPECT_TRUE(searched);
  EXPECT_TRUE(followed);
}

TEST(campus_walker, a_freed_walker_cancels_its_search) {
  walker_fixture f;
  campus_walker& w = f.add_walker({{0, 0, 0}, {0, 0, -6}});
  w.pending_detour = walker_path_search::request_path(w, {0, 0, -6});
  const std::shared_ptr<walker_detour> search = w.pending_detour;
  f.walkers.removeOne(&w);
  delete &w;
  EXPECT_TRUE(search->finished());
  EXPECT_TRUE(search->path().isEmpty());
  ++f.frame;
  walker_path_search::advance_queries();
  EXPECT_EQ(walker_path_search::queued(), 0);
}
