// The solar playground's bench rules without a window: wires and port matching, the running
// condition and the model kept in step with the wires, part moves and turns, ratings, and the
// build as a saved design.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "inventions/invention_storage.h"
#include "inventions/solar_bench.h"
#include "inventions_test_support.h"

namespace {

// Checks the bench rules on plain solar_bench objects, without a window. Wiring calls change the
// links, and from these the bench derives the model's flags and whether the build runs; rating
// changes go to the model's parameters, while moves and turns change the poses. A design gathers
// the parameters and the layout, and applying it must give an equal bench. The table tests make a
// new bench for each case, because a change left over from one would alter the next.
constexpr double PI = std::numbers::pi;

// Expects an unwired bench: connecting a pair that is already wired takes the wire away, so a
// second call would undo the first.
void wire_all(solar_bench& b) {
  b.connect_ports("panel_out", "pv_in");
  b.connect_ports("battery_in", "battery_out");
  b.connect_ports("load_in", "load_out");
}

// Reads the model's copy of a wire flag, which can differ from the bench's own links. An absent
// key reads as false.
bool flag(const solar_bench& b, const char* key) {
  return b.model.parameters.value(key).toBool();
}

}  // namespace

TEST(solar_bench, a_fresh_bench_is_unwired_and_does_not_run) {
  solar_bench b;
  EXPECT_FALSE(b.running);
  EXPECT_TRUE(b.model.paused);
  for (const char* key : {"pv_connected", "battery_connected", "load_connected"}) {
    EXPECT_FALSE(b.links.value(key)) << key;
    EXPECT_FALSE(flag(b, key)) << key;
  }
  EXPECT_EQ(b.pose_of("panel").x, -3.0);
  EXPECT_EQ(b.pose_of("load").z, 2.0);
}

TEST(solar_bench, terminals_pair_only_as_the_three_wires_in_either_order) {
  struct pair_case {
    const char* first;
    const char* second;
    const char* link;  // "" when the pair forms no wire
  };
  // The last five rows form no wire: a terminal with itself, three pairs of terminals from
  // different wires, and a name that does not exist.
  const pair_case cases[] = {
      {"panel_out", "pv_in", "pv_connected"},
      {"pv_in", "panel_out", "pv_connected"},
      {"battery_out", "battery_in", "battery_connected"},
      {"load_in", "load_out", "load_connected"},
      {"panel_out", "panel_out", ""},
      {"panel_out", "battery_in", ""},
      {"pv_in", "battery_in", ""},
      {"load_in", "battery_out", ""},
      {"panel_out", "nowhere", ""},
  };
  for (const pair_case& c : cases) {
    solar_bench b;
    const solar_bench::link_change change = b.connect_ports(c.first, c.second);
    EXPECT_EQ(change.key, QString(c.link)) << c.first << " + " << c.second;
    int set = 0;
    // Adds each flag as 0 or 1, so a pair that sets an extra wire is caught as well as one that
    // sets none.
    for (auto it = b.links.cbegin(); it != b.links.cend(); ++it) set += it.value();
    EXPECT_EQ(set, *c.link ? 1 : 0) << c.first << " + " << c.second;
  }
  // The same pair again takes the wire away.
  solar_bench b;
  // Connected in one order and removed in the other, so both orders must lead to the same link.
  EXPECT_TRUE(b.connect_ports("pv_in", "panel_out").connected);
  const solar_bench::link_change again = b.connect_ports("panel_out", "pv_in");
  EXPECT_EQ(again.key, "pv_connected");
  EXPECT_FALSE(again.connected);
  EXPECT_FALSE(flag(b, "pv_connected"));
}

TEST(solar_bench,
     the_model_follows_the_wires_and_runs_only_when_all_three_and_the_polarity_are_right) {
  solar_bench b;
  b.connect_ports("panel_out", "pv_in");
  b.connect_ports("battery_out", "battery_in");
  EXPECT_TRUE(flag(b, "pv_connected"));
  EXPECT_TRUE(flag(b, "battery_connected"));
  // Two wires already reach the model as flags, but the build waits for the third.
  EXPECT_FALSE(b.running);
  EXPECT_TRUE(b.model.paused);
  b.connect_ports("load_out", "load_in");
  EXPECT_TRUE(b.running);
  EXPECT_FALSE(b.model.paused);
  EXPECT_TRUE(flag(b, "load_connected"));
  // The design reports the wire itself, whatever the running condition says.
  EXPECT_TRUE(b.design_parameters().value("load_connected").toBool());

  // Polarity comes with the configuration; wired in full the build still never runs.
  QVariantMap wrong = solar_model::DEFAULTS;
  // The defaults come with all three wires connected, so polarity is the one condition that fails.
  wrong.insert("polarity_ok", false);
  ASSERT_TRUE(b.apply_configuration(wrong));
  EXPECT_TRUE(b.links.value("load_connected"));
  EXPECT_FALSE(b.running);
  // The load flag has two readings here: the model's is off because the build does not run, while
  // the link and the design still say the wire is there. Taking the design's value from the model
  // would lose the wire on saving.
  EXPECT_FALSE(flag(b, "load_connected")) << "the appliance stays off";
  EXPECT_TRUE(b.design_parameters().value("load_connected").toBool());
}

TEST(solar_bench, every_wiring_change_restarts_the_run_and_auto_power_does_not) {
  solar_bench b;
  wire_all(b);
  b.model.step(120.0);
  ASSERT_GT(b.model.elapsed, 119.0);
  // The stored energy must have moved away from its start, or the check after the restart would
  // prove nothing.
  ASSERT_NE(b.model.energy_j, b.model.initial_energy_j);

  // auto_power (opening a closed build) goes on from where the run stopped.
  b.model.pause();
  // Puts the bench by hand into the state of a closed build, wires intact but stopped. auto_power
  // has to work out the running state from the wires again.
  b.running = false;
  b.auto_power();
  EXPECT_TRUE(b.running);
  EXPECT_FALSE(b.model.paused);
  EXPECT_GT(b.model.elapsed, 119.0);

  b.disconnect_part("panel");
  EXPECT_EQ(b.model.elapsed, 0.0);
  EXPECT_EQ(b.model.energy_j, b.model.initial_energy_j);
  EXPECT_FALSE(b.running);
  // The clock already stands at zero after the last restart, so it is set by hand to make another
  // restart visible.
  b.model.elapsed = 5;
  // Disconnecting with nothing selected (or nothing to take away) restarts too.
  b.disconnect_part("");
  EXPECT_EQ(b.model.elapsed, 0.0);
}

TEST(solar_bench, disconnecting_a_part_takes_away_its_own_wires) {
  solar_bench b;
  wire_all(b);
  b.disconnect_part("battery");
  EXPECT_TRUE(b.links.value("pv_connected"));
  EXPECT_FALSE(b.links.value("battery_connected"));
  EXPECT_TRUE(b.links.value("load_connected"));
  // The battery's wire is already gone. The controller is the other end of the two that remain, so
  // both go with it.
  b.disconnect_part("controller");
  for (auto it = b.links.cbegin(); it != b.links.cend(); ++it)
    EXPECT_FALSE(it.value()) << it.key().toStdString();
}

TEST(solar_bench, moves_snap_to_the_grid_stay_on_the_bench_and_keep_the_gap) {
  struct move_case {
    const char* part;
    double x, z;
    bool moved;
    double to_x, to_z;
  };
  // Places snap to 0.25 m first and are clamped afterwards: -2.9 snaps to -3.0 and is then held at
  // -2.8, whereas clamping first would give -2.75. The gap is measured from the snapped place, so
  // 1.4 becomes 1.5 and is allowed. Parts keep 1.4 m from each other, or 2.0 m where the panel is
  // involved: at (-1, 1) the load is √(2² + 1²) = 2.24 m from the panel at (-3, 0). A refused row
  // lists the part's starting place.
  const move_case cases[] = {
      {"battery", 3.1, -0.9, true, 3.0, -1.0},
      {"battery", 3.125, -1.0, true, 3.25, -1.0},  // halves go up
      {"battery", 4.9, -1.0, true, 4.5, -1.0},     // clamped in x
      {"battery", 3.0, -2.9, true, 3.0, -2.8},     // clamped in depth (no grid place)
      {"load", 1.0, 2.9, true, 1.0, 2.8},
      {"battery", 1.4, -1.0, true, 1.5, -1.0},      // 1.5 m from the controller: allowed
      {"battery", 1.25, -1.0, false, 3.0, -1.0},    // 1.25 m: closer than 1.4
      {"load", -1.25, 0.5, false, 1.0, 2.0},        // 1.80 m from the panel: closer than 2.0
      {"load", -1.0, 1.0, true, -1.0, 1.0},         // 2.24 m from the panel
      {"controller", -3.0, 0.0, false, 0.0, -1.0},  // onto the panel
  };
  for (const move_case& c : cases) {
    solar_bench b;
    // The height of 7 is there to be ignored; x and z alone decide the move.
    EXPECT_EQ(b.move_part(c.part, QVector3D(float(c.x), 7.0f, float(c.z))), c.moved)
        << c.part << " " << c.x << "," << c.z;
    EXPECT_NEAR(b.pose_of(c.part).x, c.to_x, 1e-9) << c.part << " " << c.x;
    EXPECT_NEAR(b.pose_of(c.part).z, c.to_z, 1e-9) << c.part << " " << c.z;
  }
  solar_bench b;
  // A name that is not a part is refused like a forbidden move.
  EXPECT_FALSE(b.move_part("table", QVector3D()));
}

TEST(solar_bench, quarter_turns_wrap_to_minus_pi_and_turn_the_terminals) {
  solar_bench b;
  // Half a turn is written as -π and not π, so the yaw stays in the range from -π up to but not
  // including π. The fifth turn starts the circle again.
  const double expected[] = {PI / 2, -PI, -PI / 2, 0.0, PI / 2};
  // Taken before any turn: the terminal sits 1.25 m to the +x side of the panel's centre at x =
  // -3.
  const QVector3D before = b.terminal_position("panel_out");
  EXPECT_NEAR(before.x(), -3.0 + 1.25, 1e-6);
  for (const double yaw : expected) {
    b.rotate("panel");
    EXPECT_DOUBLE_EQ(b.pose_of("panel").yaw, yaw);
  }
  // A quarter turn (counter-clockwise from above) carries the +x terminal to -z.
  const QVector3D turned = b.terminal_position("panel_out");
  EXPECT_NEAR(turned.x(), -3.0, 1e-5);
  EXPECT_NEAR(turned.z(), -1.25, 1e-5);
  EXPECT_NEAR(turned.y(), 0.55, 1e-6);
}

TEST(solar_bench, ratings_step_from_where_they_are_clamp_and_restart) {
  struct rating_case {
    const char* part;
    const char* key;
    double start;
    int direction;
    double result;
  };
  // Steps add to the current value and do not round it: 95 W becomes 105, not 100. Each part has
  // its own step: 10 W, 5 W, 36000 J and 0.01. The load is clamped to at least 5 W, so from 0 W
  // even a step down ends at 5.
  const rating_case cases[] = {
      {"panel", "rated_power_w", 95.0, 1, 105.0},
      {"panel", "rated_power_w", 1000.0, 1, 1000.0},
      {"panel", "rated_power_w", 10.0, -1, 10.0},
      {"load", "load_w", 0.0, 1, 5.0},
      {"load", "load_w", 0.0, -1, 5.0},
      {"load", "load_w", 500.0, 1, 500.0},
      {"battery", "capacity_j", 360000.0, 1, 396000.0},
      {"battery", "capacity_j", 36000.0, -1, 36000.0},
      {"controller", "controller_efficiency", 0.95, 1, 0.96},
      {"controller", "controller_efficiency", 1.0, 1, 1.0},
  };
  for (const rating_case& c : cases) {
    solar_bench b;
    QVariantMap p = solar_model::DEFAULTS;
    p.insert(c.key, c.start);
    // The defaults come wired: the build runs.
    ASSERT_TRUE(b.apply_configuration(p)) << c.key;
    ASSERT_TRUE(b.running);
    // Moves the clock away from zero, so that the restart caused by the rating can be seen.
    b.model.step(30.0);
    // The answer is changed even when the clamp leaves the value as it was.
    EXPECT_EQ(b.change_rating(c.part, c.direction, {}), solar_bench::rating_change::changed);
    EXPECT_NEAR(b.model.parameters.value(c.key).toDouble(), c.result, 1e-9)
        << c.part << " " << c.start;
    EXPECT_EQ(b.model.elapsed, 0.0) << "restarted, also when the clamp kept the value";
    EXPECT_FALSE(b.model.paused) << "a running build goes on running";
  }
}

TEST(solar_bench, a_mission_fixed_rating_is_refused_and_the_run_goes_on) {
  solar_bench b;
  wire_all(b);
  b.model.step(12.0);
  // Holds load_w, the key that the load's rating would change. The panel's key is not in it, so
  // the panel remains adjustable.
  const QVariantMap fixed = {{"load_w", 60.0}, {"load_kind", "pump"}};
  EXPECT_EQ(b.change_rating("load", 1, fixed), solar_bench::rating_change::fixed);
  EXPECT_EQ(b.model.parameters.value("load_w").toDouble(), 60.0);
  // A refusal has to come before the restart, or the player would lose the run without getting a
  // new rating.
  EXPECT_DOUBLE_EQ(b.model.elapsed, 12.0);
  // Another part is still free to change.
  EXPECT_EQ(b.change_rating("panel", 1, fixed), solar_bench::rating_change::changed);
  EXPECT_EQ(b.change_rating("", 1, fixed), solar_bench::rating_change::none);
}

TEST(solar_bench, the_selected_part_line_names_the_rating_in_its_own_units) {
  solar_bench b;
  // The model stores joules and the line shows watt-hours: 360000 J / 3600 = 100 Wh.
  EXPECT_EQ(
      b.describe("battery"),
      QString::fromUtf8("Battery selected · 100.00 Wh capacity. Drag to move; rotate or change "
                        "rating. Rating changes restart the test."));
  EXPECT_TRUE(b.describe("panel").startsWith(
      QString::fromUtf8("Solar panel selected · 200.00 W panel rating.")));
  EXPECT_TRUE(b.describe("controller")
                  .startsWith(QString::fromUtf8("Controller selected · 0.95 efficiency.")));
  QVariantMap fan = solar_model::DEFAULTS;
  // The load's name comes from load_kind, both in this line and in the caption, so it changes with
  // the configuration.
  fan.insert("load_kind", "fan");
  b.apply_configuration(fan);
  EXPECT_TRUE(
      b.describe("load").startsWith(QString::fromUtf8("Fan selected · 60.00 W power demand.")));
  EXPECT_EQ(b.load_caption(), "Fan");
  fan.insert("load_kind", "pump");
  b.apply_configuration(fan);
  EXPECT_EQ(b.load_caption(), "Water pump");
  EXPECT_EQ(b.describe("nothing"), "");
}

TEST(solar_bench, an_invalid_configuration_changes_nothing_and_reset_restores_the_start) {
  solar_bench b;
  wire_all(b);
  b.move_part("battery", QVector3D(4, 0, 2));
  b.rotate("panel");
  QVariantMap too_big = solar_model::DEFAULTS;
  // Above the 500 W at which the load's rating is clamped. A configuration is refused and not
  // clamped, and the wires and the running state survive.
  too_big.insert("load_w", 600.0);
  EXPECT_FALSE(b.apply_configuration(too_big));
  EXPECT_EQ(b.model.parameters.value("load_w").toDouble(), 60.0);
  EXPECT_TRUE(b.running);

  b.reset();
  EXPECT_FALSE(b.running);
  // The defaults describe a wired build but a reset bench is unwired, so the three flags have to
  // be turned off before comparing.
  QVariantMap expected = solar_model::DEFAULTS;
  for (const char* key : {"pv_connected", "battery_connected", "load_connected"})
    expected.insert(key, false);
  EXPECT_EQ(b.model.parameters, expected);
  for (const solar_bench::part_row& p : solar_bench::PARTS) {
    EXPECT_EQ(b.pose_of(p.id).x, p.start_x);
    EXPECT_EQ(b.pose_of(p.id).z, p.start_z);
    EXPECT_EQ(b.pose_of(p.id).yaw, 0.0);
  }
}

TEST(solar_bench, a_build_comes_back_from_its_design_with_places_turns_and_wires) {
  solar_bench b;
  wire_all(b);
  // Leaves two wires connected and one not, so the copy must bring back both states and must not
  // run.
  b.disconnect_part("load");
  b.move_part("battery", QVector3D(4.0f, 0, 2.0f));
  b.rotate("controller");
  b.change_rating("panel", 1, {});
  const QVariantMap design = b.design("Shed light");
  // The design must also pass the check for a stored file of designs, not just be readable by the
  // bench.
  EXPECT_EQ(invention_storage::validate({{"version", 1}, {"designs", QVariantList{design}}}), "");
  // A place is stored as x, z and yaw; the height is not part of it.
  EXPECT_EQ(design.value("layout").toMap().value("battery").toList(),
            (QVariantList{4.0, 2.0, 0.0}));

  solar_bench back;
  ASSERT_EQ(back.apply_design(design), "");
  EXPECT_EQ(back.design_parameters(), b.design_parameters());
  EXPECT_EQ(back.layout(), b.layout());
  EXPECT_FALSE(back.running);

  // One part off the bench refuses the whole design; the bench stays as it was.
  QVariantMap off = design;
  QVariantMap layout = off.value("layout").toMap();
  // x = 5.0 is beyond the 4.5 m edge. move_part would clamp it, but a design with such a place is
  // refused.
  layout.insert("load", QVariantList{5.0, 0.0, 0.0});
  off.insert("layout", layout);
  solar_bench untouched;
  // Puts the load at x = 2, which is neither its start of 1 nor the design's 5, so both a reset
  // and a partly applied design would show.
  untouched.move_part("load", QVector3D(2, 0, 2));
  EXPECT_NE(untouched.apply_design(off), "");
  EXPECT_EQ(untouched.pose_of("load").x, 2.0);
  // The design has this wire connected. It must still be off, so the layout has to be checked
  // before any wire is taken over.
  EXPECT_FALSE(untouched.links.value("pv_connected"));
}
