// The flight rules: viewpoints, speed steps, zoom, free flight within the radius, the guided
// tour, the status line and the saved view with its clamps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "world/galaxy_flight.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

TEST(galaxy_flight, viewpoints_place_the_camera_exactly) {
  struct row {
    const char* name;
    QVector3D position;
    double yaw, pitch, distance;
  };
  const row rows[] = {
      {"Overview", {0, 100, 155}, 0.0, -0.5730, 184.46},
      {"Spiral arm", {48, 1.5f, 24}, 1.1071, -0.0279, 53.69},
      {"Core", {15, 5, 20}, 0.6435, -0.1587, 25.50},
      {"Edge-on", {0, 4, 160}, 0.0, -0.0250, 160.05},
      {"edge-on", {0, 100, 155}, 0.0, -0.5730, 184.46},  // any other name: Overview
      {"", {0, 100, 155}, 0.0, -0.5730, 184.46},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    galaxy_flight f;
    f.fov = 20;
    f.touring = true;
    f.set_destination(r.name);
    EXPECT_EQ(f.position, r.position);
    EXPECT_NEAR(f.yaw, r.yaw, 5e-5);
    EXPECT_NEAR(f.pitch, r.pitch, 5e-5);
    EXPECT_NEAR(f.distance(), r.distance, 5e-3);
    EXPECT_EQ(f.fov, 64.0);
    EXPECT_FALSE(f.touring);
    EXPECT_DOUBLE_EQ(f.zoom(), 1.0);
    EXPECT_EQ(f.viewpoint_at(0.01), QString(galaxy_flight::viewpoint_named(r.name).name));
  }
}

TEST(galaxy_flight, the_camera_looks_where_yaw_and_pitch_say) {
  galaxy_flight f;
  f.set_destination("Spiral arm");
  // Forward from (48, 1.5, 24) points at the centre.
  const QVector3D to_centre = (-f.position).normalized();
  EXPECT_NEAR(QVector3D::dotProduct(f.forward(), to_centre), 1.0f, 1e-5f);
  EXPECT_NEAR(f.right().y(), 0.0f, 1e-6f);  // no roll
}

TEST(galaxy_flight, speed_steps) {
  galaxy_flight f;
  const double slower[] = {12, 8, 5.33, 3.56, 2.37};
  for (double want : slower) {
    f.change_speed(1 / 1.5);
    EXPECT_NEAR(f.speed, want, 0.005);
  }
  for (int i = 0; i < 4; ++i) f.change_speed(1 / 1.5);
  EXPECT_DOUBLE_EQ(f.speed, 0.5);  // nine steps reach the floor
  f.speed = 18;
  const double faster[] = {27, 40.5, 60.75, 91.13, 136.69, 205.03};
  for (double want : faster) {
    f.change_speed(1.5);
    EXPECT_NEAR(f.speed, want, 0.005);
  }
  f.change_speed(1.5);
  EXPECT_DOUBLE_EQ(f.speed, 250.0);
  for (double bad : {NaN, INF, 0.0, -2.0}) {
    f.change_speed(bad);
    EXPECT_DOUBLE_EQ(f.speed, 250.0);
  }
}

TEST(galaxy_flight, zoom_refuses_bad_factors_and_clamps) {
  struct row {
    double factor;
    bool taken;
    double fov;
  };
  const row rows[] = {{NaN, false, 64}, {INF, false, 64},  {0.0, false, 64}, {-1.0, false, 64},
                      {0.8, true, 51.2}, {1.25, true, 80}, {0.01, true, 3},  {10.0, true, 90}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.factor);
    galaxy_flight f;
    f.touring = true;
    EXPECT_EQ(f.zoom_by(r.factor), r.taken);
    EXPECT_NEAR(f.fov, r.fov, 1e-9);
    EXPECT_TRUE(f.touring);  // zoom never stops the tour
  }
  // The zoom shown: 1.0 at 64 degrees, about 23.9 at 3, about 0.62 at 90.
  galaxy_flight f;
  for (auto [fov, zoom] : {std::pair{64.0, 1.0}, {3.0, 23.86}, {90.0, 0.6249}}) {
    f.fov = fov;
    EXPECT_NEAR(f.zoom(), zoom, 0.01) << fov;
  }
}

TEST(galaxy_flight, flight_moves_along_the_view_and_stays_within_the_radius) {
  galaxy_flight f;
  f.set_destination("Edge-on");  // looking almost along -z
  f.fly({0, 0, -1}, 1.0, false);  // W for a second at 18
  EXPECT_NEAR(f.position.z(), 160 - 18 * std::cos(f.pitch), 1e-3);
  f.fly({0, 0, -1}, 1.0, true);  // with Shift: four times as far
  EXPECT_NEAR(f.position.z(), 160 - 5 * 18 * std::cos(f.pitch), 1e-2);
  // E climbs along the camera's own up axis.
  const QVector3D before = f.position;
  f.fly({0, 1, 0}, 0.5, false);
  EXPECT_NEAR((f.position - before).length(), 9.0f, 1e-3f);
  // Holding S (backwards) for long: pulled back onto the 700-unit sphere.
  f.speed = 250;
  for (int i = 0; i < 600; ++i) f.fly({0, 0, 1}, 1.0 / 60, true);
  EXPECT_NEAR(f.distance(), 700.0, 1e-3);
  // A diagonal is normalised, not faster.
  galaxy_flight g;
  const QVector3D start = g.position;
  g.fly({1, 0, -1}, 1.0, false);
  EXPECT_NEAR((g.position - start).length(), 18.0f, 1e-3f);
  // No direction, or a broken frame time: nothing moves, the tour goes on.
  g.touring = true;
  const QVector3D here = g.position;
  g.fly({0, 0, 0}, 1.0, false);
  g.fly({0, 0, -1}, NaN, false);
  EXPECT_EQ(g.position, here);
  EXPECT_TRUE(g.touring);
}

TEST(galaxy_flight, the_tour_circles_from_the_cameras_bearing) {
  galaxy_flight f;
  f.set_destination("Edge-on");  // bearing 0
  f.toggle_tour();
  ASSERT_TRUE(f.touring);
  EXPECT_DOUBLE_EQ(f.tour_angle, 0.0);
  f.advance_tour(1.0 / 60);
  EXPECT_NEAR(f.position.x(), 155 * std::sin(0.045 / 60), 1e-3);
  EXPECT_NEAR(f.position.y(), 65.0, 0.1);
  EXPECT_NEAR(f.position.z(), 155.0, 0.01);
  EXPECT_NEAR(QVector3D::dotProduct(f.forward(), (-f.position).normalized()), 1.0f, 1e-5f);
  // One lap in about 139.6 s.
  for (int i = 0; i < 139 * 60; ++i) f.advance_tour(1.0 / 60);
  EXPECT_NEAR(f.tour_angle, 6.28, 0.03);
  // W stops the tour and flies on from there.
  const QVector3D at = f.position;
  f.fly({0, 0, -1}, 0.1, false);
  EXPECT_FALSE(f.touring);
  EXPECT_GT((f.position - at).length(), 1.0f);
  f.advance_tour(10.0);
  EXPECT_NEAR((f.position - at).length(), 1.8f, 1e-3f);  // the tour no longer moves it
  // The bearing of a camera off the z axis.
  galaxy_flight g;
  g.set_destination("Spiral arm");
  g.toggle_tour();
  EXPECT_NEAR(g.tour_angle, std::atan2(48.0, 24.0), 1e-6);
  g.toggle_tour();
  EXPECT_FALSE(g.touring);
}

TEST(galaxy_flight, looking_turns_and_limits_the_pitch) {
  galaxy_flight f;
  f.touring = true;
  f.look_by({100, 0});
  EXPECT_FALSE(f.touring);
  EXPECT_NEAR(f.yaw, -0.3, 1e-9);
  f.look_by({0, -10000});
  EXPECT_DOUBLE_EQ(f.pitch, 1.5);
  f.look_by({0, 20000});
  EXPECT_DOUBLE_EQ(f.pitch, -1.5);
  const double yaw = f.yaw;
  f.look_by({NaN, 3});
  EXPECT_DOUBLE_EQ(f.yaw, yaw);
}

TEST(galaxy_flight, swipes_move_up_and_sideways) {
  galaxy_flight f;
  f.set_destination("Edge-on");
  f.touring = true;
  f.swipe_vertical(100);  // 100 px × 18 × 0.006 = 10.8 units up
  EXPECT_NEAR(f.position.y(), 14.8f, 1e-3f);
  EXPECT_FALSE(f.touring);
  f.swipe_horizontal(-50);  // 5.4 units to the left (yaw 0: along -x)
  EXPECT_NEAR(f.position.x(), -5.4f, 1e-3f);
  f.speed = 250;
  for (int i = 0; i < 100; ++i) f.swipe_vertical(500);
  EXPECT_NEAR(f.distance(), 700.0, 1e-3);
}

TEST(galaxy_flight, status_lines) {
  galaxy_flight f;
  EXPECT_EQ(f.status_line("Ring galaxy", false),
            QStringLiteral("Ring galaxy \u00b7 Zoom 1.0\u00d7 \u00b7 Distance 184.5 units \u00b7 "
                           "Speed 18.0 units/s \u00b7 FREE EXPLORATION"));
  EXPECT_EQ(f.status_line("Ring galaxy", true),
            QStringLiteral("1.0\u00d7 zoom \u00b7 18 units/s \u00b7 Free flight"));
  f.toggle_tour();
  f.fov = 3;
  f.speed = 205.03;
  EXPECT_TRUE(f.status_line("x", false).endsWith(QStringLiteral("Speed 205.0 units/s \u00b7 GUIDED FLIGHT")));
  EXPECT_EQ(f.status_line("x", true), QStringLiteral("23.9\u00d7 zoom \u00b7 205 units/s \u00b7 Tour"));
}

TEST(galaxy_flight, a_view_state_round_trip_keeps_everything) {
  galaxy_flight a;
  a.set_destination("Core");
  a.speed = 42;
  a.fov = 33;
  a.toggle_tour();
  galaxy_flight b;
  b.apply_view_state(a.view_state());
  EXPECT_EQ(b.position, a.position);
  EXPECT_DOUBLE_EQ(b.yaw, a.yaw);
  EXPECT_DOUBLE_EQ(b.pitch, a.pitch);
  EXPECT_DOUBLE_EQ(b.fov, a.fov);
  EXPECT_DOUBLE_EQ(b.speed, a.speed);
  EXPECT_EQ(b.touring, a.touring);
  EXPECT_DOUBLE_EQ(b.tour_angle, a.tour_angle);
  // Without a position the camera stays where it is.
  galaxy_flight c;
  c.apply_view_state({{"yaw", 0.5}});
  EXPECT_EQ(c.position, QVector3D(0, 100, 155));
  EXPECT_DOUBLE_EQ(c.yaw, 0.5);
}

}  // namespace
