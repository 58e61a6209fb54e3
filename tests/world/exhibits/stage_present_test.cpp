// present(): tables of measurements mapped onto the expected node state of every exhibit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "test_stage_host.h"
#include "world/exhibit_presenter.h"
#include "world/mechanics_stages.h"
#include "world/robot_cell_stage.h"
#include "world/sky_stages.h"
#include "world/solar_stage.h"

namespace {
constexpr double PI = std::numbers::pi;

// The stage files its moving nodes in `h.moving` under a key; this turns such an entry back into a
// node.
node3d* part(test_stage_host& h, const QString& key) { return h.node_of(h.moving.value(key)); }
QString text_of(test_stage_host& h, const QString& key) {
  auto* l = qobject_cast<label3d*>(part(h, key));
  return l ? l->text() : QString("<none>");
}
// The roll angle (about z) of a rotation that only rolls.
double roll_of(const node3d* n) {
  // Turns the x axis and reads its angle, which comes out between -π and π. An angle that keeps
  // growing therefore wraps, and differences between two results may need 2π added.
  const QVector3D x = n->rotation().rotatedVector({1, 0, 0});
  return std::atan2(x.y(), x.x());
}
::testing::AssertionResult near(const QVector3D& got, const QVector3D& want, float tol = 1e-4f) {
  // Compares the straight-line distance, not each axis on its own. Returning an AssertionResult
  // makes a failing EXPECT_TRUE print both points.
  if ((got - want).length() <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.x() << ", " << got.y() << ", " << got.z()
                                       << ") want (" << want.x() << ", " << want.y() << ", "
                                       << want.z() << ")";
}
// The arm's parts sit in a map of their own inside `h.moving`.
QVector3D arm_point(test_stage_host& h, const char* key) {
  return h.node_of(h.moving.value("robot_arm").toMap().value(key))->position();
}
}  // namespace

// The bar's height scale is the size of the lift over 3000, held between 0.01 and 1.5. Its centre
// moves from 1.2 by half of that in the direction of the lift.
TEST(exhibit_present, wing_lift_bar_forces_and_tracers) {
  struct row {
    double lift, speed;
    float bar_scale, bar_y;
    const char* caption;
  };
  // 1500 N gives scale 0.5 and centre 1.2 + 0.25. 4500 N and 9000 N both stop at 1.5. -3000 N
  // gives scale 1 and centre 1.2 - 0.5, so the bar hangs downward. Zero lift keeps a thin bar of
  // 0.01 with its centre exactly at 1.2.
  const row rows[] = {{0, 30, 0.01f, 1.2f, "Lift +0 N\nDrag 12 N"},
                      {1500, 30, 0.5f, 1.45f, "Lift +1500 N\nDrag 12 N"},
                      {4500, 30, 1.5f, 1.95f, "Lift +4500 N\nDrag 12 N"},
                      {9000, 30, 1.5f, 1.95f, "Lift +9000 N\nDrag 12 N"},
                      {-3000, 0, 1.0f, 0.7f, "Lift -3000 N\nDrag 12 N"}};
  // One host serves all rows, so each call has to overwrite what the row before it left behind.
  test_stage_host h;
  h.show("aeronautics");
  for (const row& r : rows) {
    SCOPED_TRACE(r.lift);
    exhibit_presenter::present(h, {{"angle_deg", 10.0}, {"lift_n", r.lift}, {"drag_n", 12.0},
                                   {"speed_m_s", r.speed}, {"phase", 0.25}});
    EXPECT_NEAR(part(h, "lift_bar")->scale().y(), r.bar_scale, 1e-5);
    EXPECT_NEAR(part(h, "lift_bar")->position().y(), r.bar_y, 1e-5);
    EXPECT_EQ(text_of(h, "force_text"), r.caption);
    // A positive wing angle is a negative turn about z, so 10 degrees shows as -10.
    EXPECT_NEAR(roll_of(part(h, "wing")), -10 * PI / 180, 1e-5);
    const QVariantList tracers = h.moving.value("tracers").toList();
    ASSERT_EQ(tracers.size(), 18);
    for (const QVariant& t : tracers) EXPECT_EQ(h.node_of(t)->is_visible(), r.speed > 0);
    // Tracer 1 at phase 0.25 + 0.17: x = -4 + 8 * 0.42, row 1 of 3, column 1 of 5.
    EXPECT_TRUE(near(h.node_of(tracers[1])->position(), {-4 + 8 * 0.42f, 1.5f, -1}));
  }
}

// Water level, rain and runoff each follow a reading of their own.
TEST(exhibit_present, rainfall_level_caption_rain_and_runoff) {
  struct row {
    double soil, rain, runoff, phase;
    float level;
    const char* caption;
  };
  // The last row has no rain and no runoff, yet the caption keeps the 1.25 m³ already collected:
  // the caption shows the amount, the dot shows the rate.
  const row rows[] = {{0.0, 30, 0, 0.5, 0.01f, "Soil 0.0%\nRunoff collected 0.00 m³"},
                      {0.5, 30, 15, 0.5, 0.5f, "Soil 50.0%\nRunoff collected 1.25 m³"},
                      {1.0, 0, 0, 0.0, 1.0f, "Soil 100.0%\nRunoff collected 1.25 m³"}};
  test_stage_host h;
  h.show("earth_science");
  for (const row& r : rows) {
    SCOPED_TRACE(r.soil);
    exhibit_presenter::present(h, {{"soil_fraction", r.soil}, {"runoff_m3", r.soil > 0 ? 1.25 : 0.0},
                                   {"rain_rate", r.rain}, {"runoff_rate", r.runoff},
                                   {"phase", r.phase}});
    // Dry soil still gets a level of 0.01, so the scale never reaches zero.
    EXPECT_NEAR(part(h, "water")->scale().y(), r.level, 1e-6);
    // The centre rises by half the scale, which keeps the bottom of a shape one unit high at
    // -0.25. At level 0.5 the centre is at 0.
    EXPECT_NEAR(part(h, "water")->position().y(), -0.25 + 0.5 * r.level, 1e-6);
    EXPECT_EQ(text_of(h, "force_text"), QString::fromUtf8(r.caption));
    for (const QVariant& t : h.moving.value("tracers").toList())
      EXPECT_EQ(h.node_of(t)->is_visible(), r.rain > 0);
    EXPECT_EQ(part(h, "runoff_dot")->is_visible(), r.runoff > 0);
    // Only the middle row has runoff, so the expected place is the one for phase 0.5.
    if (r.runoff > 0) {
      EXPECT_TRUE(near(part(h, "runoff_dot")->position(), {1.55f, 0.625f, 0}));
    }
  }
}

// The presenter leaves the turning to the host, so the test checks only that the host was called.
TEST(exhibit_present, gears_turn_through_the_host) {
  test_stage_host h;
  h.show("gears");
  exhibit_presenter::present(h, {{"driver_angle_rad", 1.0}, {"driven_angle_rad", -0.5}});
  EXPECT_TRUE(h.calls.contains("display_gears"));
}

// The ball's centre is at 0.3 plus height times scale. Without a fit the scale is 0.5, so 10 m
// gives 5.3. Fitted to 30 m it is 5/30, so 30 m gives 5.3 and 15 m gives 2.8.
TEST(exhibit_present, gravity_ball_height_and_arrow) {
  struct row {
    double fit_height;  // < 0: not fitted
    double height;
    float y;
  };
  const row rows[] = {{-1, 10, 5.3f}, {-1, 0, 0.3f}, {30, 30, 5.3f}, {30, 15, 2.8f}};
  for (const row& r : rows) {
    test_stage_host h;
    h.show("gravity");
    // Has to come before `present`, which uses the scale that the fit stores.
    if (r.fit_height > 0) mechanics_stages::fit_gravity(h, r.fit_height, 0, 9.81);
    exhibit_presenter::present(h, {{"height_m", r.height}});
    EXPECT_TRUE(near(part(h, "ball")->position(), {0, r.y, 0}));
    // The arrow stays 0.6 to the side of the ball and at the same height.
    EXPECT_TRUE(near(part(h, "gravity_arrow")->position(), {0.6f, r.y, 0}));
  }
}

// A body at angle t on radius r stands at (r cos t, 0, -r sin t), which is counter-clockwise seen
// from above.
TEST(exhibit_present, orbits_move_frames_and_the_moon) {
  test_stage_host h;
  h.show("orbits");
  const QVariantMap angles = {{"mercury", 0.0},      {"venus", PI / 2}, {"earth", PI},
                              {"mars", 3 * PI / 2},  {"jupiter", 0.1},  {"saturn", 0.2},
                              {"uranus", 0.3},       {"neptune", 0.4},  {"pluto", 0.5}};
  exhibit_presenter::present(h, {{"planet_angles", angles}, {"moon_angle_rad", PI / 2}});
  const QVariantMap planets = h.moving.value("planets").toMap();
  // Quarter turns make the formula easy to read off: 0 lies on +x, π/2 on -z, π on -x and 3π/2 on
  // +z, each at the planet's own radius.
  EXPECT_TRUE(near(h.node_of(planets.value("mercury"))->position(), {2.0f, 0, 0}));
  EXPECT_TRUE(near(h.node_of(planets.value("venus"))->position(), {0, 0, -3.2f}));
  EXPECT_TRUE(near(h.node_of(planets.value("earth"))->position(), {-4.8f, 0, 0}));
  EXPECT_TRUE(near(h.node_of(planets.value("mars"))->position(), {0, 0, 6.5f}));
  // For an angle off the axes the expected place comes from the stage's own function, so presenter
  // and stage must agree on radius and direction.
  EXPECT_TRUE(near(h.node_of(planets.value("pluto"))->position(),
                   sky_stages::orbit_position(16.5f, 0.5)));
  // The Moon's place is in the Earth's frame: counter-clockwise a quarter turn, on -z.
  EXPECT_TRUE(near(part(h, "moon")->position(), {0, 0, -0.85f}));
  // The world position is the plain sum of the Earth's place and the Moon's local one. This holds
  // only while the Earth's frame is moved without being turned.
  EXPECT_TRUE(near(part(h, "moon")->world_position(), {-4.8f, 0, -0.85f}));
}

// Works out each tracer's place along its route independently and compares, then checks the
// ventricles' beat.
TEST(exhibit_present, heart_tracers_and_ventricle_pulse) {
  test_stage_host h;
  h.show("heart");
  ASSERT_EQ(h.paths.size(), 6);
  exhibit_presenter::present(h, {{"cycle_phase", 0.0}});
  for (int i = 0; i < 6; ++i) {
    const QVariantMap path = h.paths[i].toMap();
    const QVariantList pts = path.value("points").toList();
    // Walk 0.13 i of the route's length from its first point.
    double d = 0.13 * i * path.value("length").toDouble();
    // Starts at the last point, which stands if rounding leaves a remainder beyond the final
    // segment.
    QVector3D want = pts.last().value<QVector3D>();
    for (int k = 1; k < pts.size(); ++k) {
      const QVector3D a = pts[k - 1].value<QVector3D>(), b = pts[k].value<QVector3D>();
      const double len = (b - a).length();
      // The target lies in the first segment at least as long as the distance still to go; until
      // then each segment's length is taken off that distance.
      if (len >= d) {
        want = a + (b - a) * float(d / len);
        break;
      }
      d -= len;
    }
    EXPECT_TRUE(near(h.node_of(path.value("particle"))->position(), want)) << i;
  }
  EXPECT_TRUE(near(part(h, "rv")->scale(), {0.9f, 1.5f, 0.8f}));
  exhibit_presenter::present(h, {{"cycle_phase", 0.25}});
  // At phase 0.25 the ventricles are squeezed to 0.94 of their resting size on all three axes, for
  // example 0.9 to 0.846. The atrium checked next keeps its own size.
  EXPECT_TRUE(near(part(h, "lv")->scale(), QVector3D(0.9f, 1.5f, 0.8f) * 0.94f));
  EXPECT_TRUE(near(part(h, "la")->scale(), {0.9f, 1.1f, 0.8f}));
  // Route 1 (right atrium to ventricle, 1.8 long) at phase 0.25 + 0.13: 0.684 down from (-1, 0.9).
  exhibit_presenter::present(h, {{"cycle_phase", 0.25}});
  // 0.38 of the length 1.8 is 0.684, so the tracer is at y 0.9 - 0.684 = 0.216.
  EXPECT_TRUE(near(h.node_of(h.paths[1].toMap().value("particle"))->position(),
                   {-1, 0.9f - 0.38f * 1.8f, 0}));
}

// Water climbs from -0.9 to 1.5 over one phase, sugar goes down the same span and oxygen drifts
// outward from x 1.0 to 2.5.
TEST(exhibit_present, plant_tracers_and_meter) {
  struct row {
    double rate, phase;
    const char* limiting;
    const char* meter;
  };
  const row rows[] = {{1.0, 0.5, "light, water, co2", "Relative rate 100% · limiting: light, water, co2"},
                      {0.25, 0.0, "water", "Relative rate 25% · limiting: water"},
                      {0.0, 0.75, "light", "Relative rate 0% · limiting: light"}};
  test_stage_host h;
  h.show("plants");
  for (const row& r : rows) {
    exhibit_presenter::present(h, {{"rate", r.rate}, {"phase", r.phase}, {"limiting", r.limiting}});
    EXPECT_EQ(text_of(h, "plant_meter"), QString::fromUtf8(r.meter));
    // The three tracers are shown only while the plant is working.
    for (const char* k : {"water", "sugar", "oxygen"}) EXPECT_EQ(part(h, k)->is_visible(), r.rate > 0);
    // Positions are checked at rate zero as well. The last row moves from phase 0 to 0.75 while
    // the tracers are hidden, so the water must still be brought to -0.9 + 1.8 = 0.9.
    EXPECT_TRUE(near(part(h, "water")->position(), {-0.16f, float(-0.9 + 2.4 * r.phase), 0.15f}));
    EXPECT_TRUE(near(part(h, "sugar")->position(), {0.16f, float(1.5 - 2.4 * r.phase), 0.15f}));
    EXPECT_TRUE(near(part(h, "oxygen")->position(), {float(1.0 + 1.5 * r.phase), 1.8f, 0}));
  }
}

// Checks the arm's joints, the opening of the fingers and where the parcel is drawn.
TEST(exhibit_present, robot_arm_pose_grip_and_parcel) {
  test_stage_host h;
  h.show("robotics");
  // The link lengths are taken from the model's parameters, not from the readings, so they are set
  // before the first call.
  h.model_parameters = {{"link_1_m", 0.85}, {"link_2_m", 0.7}};
  // Straight up: the gripper at 0.82 + L1 + L2; fingers open 0.2 m each side.
  exhibit_presenter::present(h, {{"shoulder_rad", 0.0}, {"elbow_rad", 0.0}});
  EXPECT_TRUE(near(arm_point(h, "gripper"), {0, 0.82f + 1.55f, 0}));
  // The fingertips sit 0.14 below the gripper point.
  EXPECT_TRUE(near(arm_point(h, "finger_right"), {0.2f, 0.82f + 1.55f - 0.14f, 0}));
  // With no demo readings at all the parcel rests at the infeed.
  EXPECT_TRUE(near(part(h, "robotics_parcel")->position(), {-1.05f, 0.58f, 0}));
  // Shoulder -90 degrees: horizontal toward the infeed (-x).
  exhibit_presenter::present(h, {{"shoulder_rad", -PI / 2}, {"elbow_rad", 0.0}});
  // With the arm horizontal the gripper drops to the shoulder's height of 0.82.
  EXPECT_TRUE(near(arm_point(h, "gripper"), {-1.55f, 0.82f, 0}));
  EXPECT_TRUE(near(arm_point(h, "elbow"), {-0.85f, 0.82f, 0}));
  // A 1.5 m upper arm is drawn 1.5 m long; the gripper where the readings put the end point.
  h.model_parameters = {{"link_1_m", 1.5}, {"link_2_m", 0.7}};
  const double s = 0.4, e = 0.6;
  exhibit_presenter::present(h, {{"shoulder_rad", s}, {"elbow_rad", e}});
  node3d* upper = h.node_of(h.moving.value("robot_arm").toMap().value("upper_arm"));
  // The upper arm's shape is 0.85 long and is stretched to the link's length: 1.5 / 0.85 is a
  // scale of about 1.765.
  EXPECT_NEAR(upper->scale().y() * 0.85f, 1.5f, 1e-5);
  // Angles are measured from upright and the elbow's adds to the shoulder's, so the second link
  // points along s + e = 1.0. The end comes to about (1.173, 2.580).
  const QVector3D end(float(1.5 * std::sin(s) + 0.7 * std::sin(s + e)),
                      float(0.82 + 1.5 * std::cos(s) + 0.7 * std::cos(s + e)), 0);
  EXPECT_TRUE(near(arm_point(h, "gripper"), end));
  // A positive shoulder angle leans toward +x, which is a negative turn about z.
  EXPECT_NEAR(roll_of(upper), -s, 1e-5);

  struct demo {
    bool running;
    int stage;
    bool carrying, delivered;
    float spacing;
    // Names the expected place of the parcel: the infeed, the gripper or the bin.
    const char* where;
  };
  // The fingers are 0.07 from the centre when closed and 0.2 when open. Stage 1 closes them before
  // anything is carried and stage 5 has them open again. With the demo stopped, stage 2 leaves
  // them open, but a carried parcel still keeps them closed.
  const demo demos[] = {{true, 0, false, false, 0.2f, "infeed"}, {true, 1, false, false, 0.07f, "infeed"},
                        {true, 3, true, false, 0.07f, "gripper"}, {true, 5, false, true, 0.2f, "bin"},
                        {false, 2, false, false, 0.2f, "infeed"}, {false, 0, true, false, 0.07f, "gripper"}};
  for (const demo& d : demos) {
    SCOPED_TRACE(d.stage);
    exhibit_presenter::present(h, {{"shoulder_rad", s}, {"elbow_rad", e}, {"demo_running", d.running},
                                   {"demo_stage", d.stage}, {"demo_carrying", d.carrying},
                                   {"demo_delivered", d.delivered}});
    // Finger positions are in exhibit coordinates, so the gripper's x is taken off to get the
    // spacing.
    EXPECT_NEAR(arm_point(h, "finger_right").x() - end.x(), d.spacing, 1e-5);
    const QVector3D parcel = part(h, "robotics_parcel")->position();
    if (QString(d.where) == "infeed") {
      EXPECT_TRUE(near(parcel, {-1.05f, 0.58f, 0}));
    }
    if (QString(d.where) == "bin") {
      EXPECT_TRUE(near(parcel, {1.15f, 0.34f, 0}));
    }
    if (QString(d.where) == "gripper") {
      // A carried parcel hangs 0.14 below the gripper, level with the fingertips.
      EXPECT_TRUE(near(parcel, end + QVector3D(0, -0.14f, 0)));
    }
    EXPECT_TRUE(part(h, "robotics_parcel")->is_visible());
  }
}

// Runs one set of readings through full delivery, no delivery and a disconnected wire, changing
// only the values each step is about.
TEST(exhibit_present, solar_appliances_captions_and_flow_dots) {
  test_stage_host h;
  h.show("solar");
  QVariantMap v = {{"load_delivered_w", 60.0}, {"load_demand_w", 60.0}, {"running", true},
                   {"load_kind", "lamp"},      {"soc", 0.5},            {"battery_bus_w", -40.0},
                   {"available_pv_w", 21.0},   {"pv_used_w", 20.0},     {"bus_voltage_v", 12.0},
                   {"load_current_a", 5.0},    {"pv_connected", true},  {"battery_connected", true},
                   {"load_connected", true}};
  // The clock is part of the stage's state in `h.moving`, not a reading, so the test sets it by
  // hand; the flow dots take their place from it.
  h.moving.insert("solar_clock", 0.5);
  exhibit_presenter::present(h, v);
  // Only the appliance named by `load_kind` is visible.
  EXPECT_TRUE(part(h, "lamp")->is_visible());
  EXPECT_FALSE(part(h, "fan")->is_visible());
  EXPECT_FALSE(part(h, "pump")->is_visible());
  // 60 W delivered of 60 W asked for is a fraction of 1: lit material, full size and a light
  // energy of 2.
  EXPECT_EQ(qobject_cast<mesh_instance*>(part(h, "lamp"))->material_override, h.mat("f2d17d", true));
  EXPECT_NEAR(part(h, "lamp")->scale().x(), 1.0f, 1e-6);
  EXPECT_FLOAT_EQ(qobject_cast<point_light*>(part(h, "lamp_light"))->energy, 2.0f);
  EXPECT_EQ(text_of(h, "load_caption"), QString::fromUtf8("LAMP · 60 / 60 W"));
  // Negative battery power means the battery supplies the bus; the caption says so in words and
  // prints the amount without its sign.
  EXPECT_EQ(text_of(h, "battery_caption"), "BATTERY 50.0%\nSUPPLYING 40.0 W");
  EXPECT_EQ(text_of(h, "pv_caption"), "PV 21.0 W\nUSED 20.0 W");
  EXPECT_EQ(text_of(h, "meter"), "12.0 V\n5.00 A");
  EXPECT_NEAR(part(h, "battery_fill")->scale().y(), 0.5f, 1e-6);
  EXPECT_TRUE(h.moving.value("solar_running").toBool());
  // Discharging: battery dots blue, running from the battery (b) toward the controller (a).
  const QVariantList routes = h.moving.value("solar_routes").toList();
  const QVariantMap battery = routes[1].toMap();
  auto* dot0 = qobject_cast<mesh_instance*>(h.node_of(battery.value("dots").toList()[0]));
  EXPECT_EQ(dot0->material_override, h.mat("79d9ff", true));
  const QVector3D a = battery.value("a").value<QVector3D>(), b = battery.value("b").value<QVector3D>();
  // A dot covers 0.65 of its route per clock second. At clock 0.5 that is 0.325, and the reversed
  // flow makes it 0.675 of the way from `a` to `b`. The dot floats 0.1 above the line.
  const double phase = 1.0 - std::fmod(0.65 * 0.5, 1.0);
  EXPECT_TRUE(near(dot0->position(), a + (b - a) * float(phase) + QVector3D(0, 0.1f, 0)));
  auto* pv_dot = qobject_cast<mesh_instance*>(h.node_of(routes[0].toMap().value("dots").toList()[0]));
  // The panel's dots have a different colour from those of a supplying battery.
  EXPECT_EQ(pv_dot->material_override, h.mat("f2d17d", true));

  // Full battery, no load: the load route's dots vanish; charging caption.
  v["load_delivered_w"] = 0.0;
  v["load_demand_w"] = 0.0;
  // A flow of exactly zero is captioned as charging with 0.0 W; supplying needs a negative value.
  v["battery_bus_w"] = 0.0;
  v["soc"] = 0.0;
  exhibit_presenter::present(h, v);
  // `routes` was read before this call and can still be used, because presenting moves and hides
  // the existing dots instead of making new ones.
  for (const QVariant& d : routes[2].toMap().value("dots").toList())
    EXPECT_FALSE(h.node_of(d)->is_visible());
  // Zero demand: delivered fraction 0, lamp dark at 0.85, no division by zero.
  EXPECT_EQ(qobject_cast<mesh_instance*>(part(h, "lamp"))->material_override, h.mat("617079"));
  EXPECT_NEAR(part(h, "lamp")->scale().x(), 0.85f, 1e-6);
  EXPECT_EQ(text_of(h, "battery_caption"), "BATTERY 0.0%\nCHARGING 0.0 W");
  // At zero charge the fill keeps a height scale of 0.02 instead of vanishing.
  EXPECT_NEAR(part(h, "battery_fill")->scale().y(), 0.02f, 1e-6);
  // A disconnected wire hides its wire and its dots.
  v["pv_connected"] = false;
  exhibit_presenter::present(h, v);
  // Wires are filed under the name of the reading that connects them.
  EXPECT_FALSE(h.node_of(h.moving.value("wires").toMap().value("pv_connected"))->is_visible());
  // The used panel power is still 20 W here, so it is the missing connection alone that hides the
  // dots.
  EXPECT_FALSE(pv_dot->is_visible());
}

// The fan's angle and the pump's phase are kept in `h.moving` and advanced by elapsed clock time
// times the delivered fraction, rather than worked out from the clock alone.
TEST(exhibit_present, solar_fan_and_pump_integrate_so_power_changes_do_not_jump) {
  test_stage_host h;
  h.show("solar");
  QVariantMap v = {{"load_delivered_w", 30.0}, {"load_demand_w", 30.0}, {"running", true},
                   {"load_kind", "fan"}};
  // One second at full power, then the power halves: the angle keeps going from where it was.
  for (int i = 1; i <= 10; ++i) {
    // Ten steps of 0.1 s at full power turn the fan by 8 rad per second, 8 rad in all. The stored
    // angle is kept below one full turn, hence 8 - 2π, about 1.717.
    h.moving.insert("solar_clock", 0.1 * i);
    exhibit_presenter::present(h, v);
  }
  EXPECT_NEAR(h.moving.value("solar_fan_angle").toDouble(), 8.0 - 2 * PI, 1e-9);
  const double before = roll_of(part(h, "fan_rotor"));
  // The demand stays at 30, so the delivered fraction becomes one half.
  v["load_delivered_w"] = 15.0;
  h.moving.insert("solar_clock", 1.1);
  exhibit_presenter::present(h, v);
  const double after = roll_of(part(h, "fan_rotor"));
  double step = after - before;
  while (step < -PI) step += 2 * PI;
  // Half speed for 0.1 s adds 0.4 rad. An angle worked out as clock times current speed would
  // instead fall from 8 to 4.4 at this moment.
  EXPECT_NEAR(step, 0.1 * 0.5 * 8.0, 1e-5);
  EXPECT_TRUE(part(h, "fan")->is_visible());
  EXPECT_FALSE(part(h, "water_drop")->is_visible());
  // The pump's marker moves by the same rule and is shown only while powered.
  v["load_kind"] = "pump";
  v["load_delivered_w"] = 120.0;
  v["load_demand_w"] = 120.0;
  const double phase0 = h.moving.value("solar_pump_phase").toDouble();
  // 0.2 s after the last call. At full power the marker makes one round per second, so the phase
  // grows by 0.2 and wraps at 1.
  h.moving.insert("solar_clock", 1.3);
  exhibit_presenter::present(h, v);
  EXPECT_NEAR(h.moving.value("solar_pump_phase").toDouble(), std::fmod(phase0 + 0.2, 1.0), 1e-9);
  EXPECT_TRUE(part(h, "water_drop")->is_visible());
  // A clock that went back (a rebuilt stage) moves nothing.
  const double angle = h.moving.value("solar_fan_angle").toDouble();
  // From 1.3 back to 0.2 the elapsed time would be negative; the stored angle must not run
  // backward with it.
  h.moving.insert("solar_clock", 0.2);
  exhibit_presenter::present(h, v);
  EXPECT_DOUBLE_EQ(h.moving.value("solar_fan_angle").toDouble(), angle);
}

// Each row is a circuit state: closed in series, switch open, and the second resistor taken out
// with a bypass in its place.
TEST(exhibit_present, circuit_meter_switch_resistors_bypass) {
  struct row {
    bool closed;
    double volts, amps, i1, i2;
    bool r1c, r2c, bypass;
    const char* meter;
  };
  const row rows[] = {{true, 11.52, 0.96, 0.96, 0.96, true, true, false, "11.52 V\n0.960 A"},
                      {false, 12.0, 0.0, 0, 0, true, true, false, "12.00 V\n0.000 A"},
                      {true, 11.1, 1.8, 1.8, 0, true, false, true, "11.10 V\n1.800 A"}};
  test_stage_host h;
  h.show("circuit");
  for (const row& r : rows) {
    exhibit_presenter::present(h, {{"terminal_voltage_v", r.volts}, {"current_a", r.amps},
                                   {"switch_closed", r.closed}, {"i1_a", r.i1}, {"i2_a", r.i2},
                                   {"r1_connected", r.r1c}, {"r2_connected", r.r2c},
                                   {"bypass", r.bypass}});
    EXPECT_EQ(text_of(h, "meter"), r.meter);
    // An open switch is tilted by 0.6 rad; a closed one lies flat.
    EXPECT_NEAR(roll_of(part(h, "switch")), r.closed ? 0.0 : -0.6, 1e-5);
    auto* r1 = qobject_cast<mesh_instance*>(part(h, "r1"));
    auto* r2 = qobject_cast<mesh_instance*>(part(h, "r2"));
    // The colour follows the current and the height below follows the connection. With the switch
    // open both resistors are dull yet stay in place at 0.1; in the bypass row the second is dull
    // and also lifted to 0.85.
    EXPECT_EQ(r1->material_override, h.mat(r.i1 > 0 ? "e8b96f" : "8b8274"));
    EXPECT_EQ(r2->material_override, h.mat(r.i2 > 0 ? "e8b96f" : "8b8274"));
    EXPECT_FLOAT_EQ(r1->position().y(), r.r1c ? 0.1f : 0.85f);
    EXPECT_FLOAT_EQ(r2->position().y(), r.r2c ? 0.1f : 0.85f);
    EXPECT_EQ(part(h, "bypass")->is_visible(), r.bypass);
  }
}

// Compares the local transforms of the whole exhibit before and after a call, for two activities
// without moving parts.
TEST(exhibit_present, nothing_moves_in_the_molecule_studio_or_the_hub_or_after_a_clear) {
  for (const char* id : {"molecules", "hub"}) {
    test_stage_host h;
    h.show(id);
    QList<QMatrix4x4> before;
    // A std::function, so that the lambda can call itself by name. It always appends to `before`
    // and visits nodes in the same order each time, which makes the two lists comparable entry by
    // entry.
    std::function<void(node3d*)> walk = [&](node3d* n) {
      before.append(n->local_transform());
      for (node3d* c : n->children()) walk(c);
    };
    walk(h.exhibit);
    // The readings belong to other studios, so they must have no effect here.
    exhibit_presenter::present(h, {{"height_m", 3.0}, {"cycle_phase", 0.4}, {"rate", 0.5}});
    QList<QMatrix4x4> after;
    // Moves the first record into `after` and leaves `before` empty for the second walk. The names
    // are then the wrong way round, which an equality check does not mind.
    before.swap(after);
    walk(h.exhibit);
    EXPECT_EQ(before, after) << id;
  }
  // Presenting after the stage's nodes are gone does nothing (no crash).
  for (const char* id : {"solar", "circuit", "robotics", "heart", "orbits", "gravity", "plants",
                         "aeronautics", "earth_science"}) {
    test_stage_host h;
    h.show(id);
    // Copied before the clear and put back after it, so the presenter meets entries whose nodes no
    // longer exist.
    const QVariantMap keep = h.moving;
    const QVariantList keep_paths = h.paths;
    h.clear_exhibit();
    h.moving = keep;
    h.paths = keep_paths;
    // Names the studio again, so that the presenter goes on to look up that studio's parts.
    h.activity = id;
    exhibit_presenter::present(h, {{"height_m", 1.0}, {"load_kind", "fan"}, {"cycle_phase", 0.2}});
  }
}

// Builds the props by hand, under the keys and with the sizes the presenter works with, then
// changes light, water and CO₂.
TEST(exhibit_present, biology_lab_props_follow_the_model_inputs) {
  // The lab's props as its builder lays them out (only what present touches).
  test_stage_host h;
  h.activity = "biology_lab";
  node3d* ex = h.exhibit;
  h.moving.insert("light_lamp", h.node_value(h.cylinder(ex, {-2.65f, 2.25f, -2.4f}, 0.28f, 0.12f, "efc477")));
  // 1.25 high and centred at 1.5, so its lower end is at 0.875. The tank below is 0.46 high around
  // 1.16, with its base at 0.93. The checks further down use both numbers.
  h.moving.insert("light_beam", h.node_value(h.box(ex, {-2.65f, 1.5f, -2.4f}, {0.16f, 1.25f, 0.16f}, "efc477")));
  h.moving.insert("water_tank", h.node_value(h.cylinder(ex, {-1.45f, 1.16f, -2.4f}, 0.2f, 0.46f, "35566b")));
  // The atoms hang under one node, so the molecule can be shown or hidden as a whole.
  auto* co2 = new node3d("co2", ex);
  h.moving.insert("co2_molecule", h.node_value(co2));
  h.moving.insert("co2_oxygen_atoms", QVariantList{h.node_value(h.sphere(co2, {-0.42f, 0, 0}, 0.16f, "e8797e")),
                                                   h.node_value(h.sphere(co2, {0.42f, 0, 0}, 0.16f, "e8797e"))});
  for (const char* k : {"water", "sugar", "oxygen"}) h.moving.insert(k, h.node_value(h.sphere(ex, {}, 0.075f, "79d9ff")));
  h.moving.insert("lab_rate", h.node_value(h.caption(ex, "", {0, 3.35f, -2.4f})));
  h.moving.insert("lab_inputs", h.node_value(h.caption(ex, "", {0, 3.02f, -2.4f})));

  struct row {
    double light, water, co2, rate, phase;
    const char* limiting;
    const char* rate_text;
    const char* inputs_text;
  };
  const row rows[] = {
      {1, 0.25, 1, 0.25, 0.5, "water", "RELATIVE RATE · 25%\nLIMITING · WATER",
       "MODEL INPUTS · LIGHT 100%   WATER 25%   CO₂ 100%"},
      {1, 1, 1, 1, 0.25, "light, water, co2", "RELATIVE RATE · 100%\nLIMITING · LIGHT, WATER, CO2",
       "MODEL INPUTS · LIGHT 100%   WATER 100%   CO₂ 100%"},
      {0, 1, 0, 0, 0.0, "light, co2", "RELATIVE RATE · 0%\nLIMITING · LIGHT, CO2",
       "MODEL INPUTS · LIGHT 0%   WATER 100%   CO₂ 0%"}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.rate_text);
    // The three inputs are model parameters, while rate, phase and limiting factor are readings;
    // the presenter combines both.
    h.model_parameters = {{"light", r.light}, {"water", r.water}, {"co2", r.co2}};
    exhibit_presenter::present(h, {{"rate", r.rate}, {"phase", r.phase}, {"limiting", r.limiting}});
    // The limiting factors are printed in capitals as the model writes them, so this caption says
    // CO2 where the inputs caption has CO₂.
    EXPECT_EQ(text_of(h, "lab_rate"), QString::fromUtf8(r.rate_text));
    EXPECT_EQ(text_of(h, "lab_inputs"), QString::fromUtf8(r.inputs_text));
    // The beam shrinks with the light but not below 0.02, which keeps its scale above zero. In the
    // dark row it is 0.02 high, centred at 0.885, and hidden.
    const float beam_h = float(std::max(0.02, 1.25 * r.light));
    EXPECT_NEAR(part(h, "light_beam")->scale().y() * 1.25f, beam_h, 1e-5);
    EXPECT_NEAR(part(h, "light_beam")->position().y(), 0.875f + beam_h / 2, 1e-5);
    EXPECT_EQ(part(h, "light_beam")->is_visible(), r.light > 0);
    // The lamp keeps its colour; only the glow is switched with the light.
    EXPECT_EQ(qobject_cast<mesh_instance*>(part(h, "light_lamp"))->material_override,
              h.mat("efc477", r.light > 0));
    const float tank_h = float(std::max(0.03, 0.46 * r.water));
    // The tank's level shrinks toward its base: at water 0.25 it is 0.115 high, a scale of 0.25,
    // with its centre at 0.9875.
    EXPECT_NEAR(part(h, "water_tank")->scale().y() * 0.46f, tank_h, 1e-5);
    EXPECT_NEAR(part(h, "water_tank")->position().y(), 0.93f + tank_h / 2, 1e-5);
    EXPECT_EQ(co2->is_visible(), r.co2 > 0);
    for (const char* k : {"water", "sugar", "oxygen"}) EXPECT_EQ(part(h, k)->is_visible(), r.rate > 0);
    // In the lab the sugar has a track of its own, from y 3.1 down to 1.8; at phase 0.5 it is at
    // 2.45.
    EXPECT_TRUE(near(part(h, "sugar")->position(), {0.2f, float(3.1 - 1.3 * r.phase), -2.4f}));
  }
}
