/*
 * Tests a solar panel, charge controller, battery and load, joined by energy flows in watts and
 * running totals in joules. flows() gives the momentary balance; a step integrates it, splitting
 * where the battery becomes full or empty, and adds to the PV, load and loss totals. The ledger
 * ties these together: initial energy plus PV used, minus load and losses, must equal the stored
 * energy. Most tests end on that balance, after long runs, edits in place or a trip through JSON.
 * Restoring checks a saved state in full before it touches the model.
 */
#include "models/solar_model.h"
#include "model_test_extras.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace model_test;

namespace {

const QString KIND = "Unsupported DC appliance.";
const QString MISSING = "Missing or non-finite parameter: ";
const QString FLAGS = "Connection states must be boolean.";
const QString LIMITS = "Outside this educational system's operating limits.";

// Builds a full parameter set from the defaults, so each case lists just what it changes.
QVariantMap solar(const std::vector<std::pair<QString, QVariant>>& changes) {
  return with(solar_model::DEFAULTS, changes);
}

double value(const QVariantMap& m, const char* key) {
  return m.value(key).toDouble();
}

// The ledger's remainder in joules, near zero when the stored energy agrees with the totals.
double balance(solar_model& m) {
  return value(m.measurements(), "balance_error_j");
}

}  // namespace

TEST(solar_model, validation_boundaries_and_order) {
  const QVariantMap d = solar_model::DEFAULTS;
  // The checks run in this order: load kind, numbers, flags, ranges. The map sorts its keys, which
  // puts load_w before rated_power_w, yet the row with both broken must name rated_power_w; the
  // order is the model's own. Bounds are inclusive, and a flag must be stored as a boolean, so 1
  // and "true" are refused.
  const std::vector<validation_case> cases = {
      {"defaults", d, ""},
      {"no load kind counts as lamp", without(d, "load_kind"), ""},
      {"fan", solar({{"load_kind", "fan"}}), ""},
      {"pump with extra key", solar({{"load_kind", "pump"}, {"scenario", "x"}}), ""},
      {"lower bounds",
       solar({{"irradiance_w_m2", 0},
              {"rated_power_w", 10},
              {"cell_temperature_k", 273.15},
              {"controller_efficiency", 0.5},
              {"capacity_j", 36000},
              {"initial_soc", 0},
              {"load_w", 0}}),
       ""},
      {"upper bounds",
       solar({{"irradiance_w_m2", 1200},
              {"rated_power_w", 1000.0},
              {"cell_temperature_k", 353.15},
              {"controller_efficiency", 1},
              {"capacity_j", 36000000},
              {"initial_soc", 1.0},
              {"load_w", 500}}),
       ""},
      {"heater", solar({{"load_kind", "heater"}}), KIND},
      {"kind a number", solar({{"load_kind", 1}}), KIND},
      {"kind first of all", solar({{"load_kind", "Lamp"}, {"load_w", "x"}, {"pv_connected", 1}}),
       KIND},
      {"irradiance missing", without(d, "irradiance_w_m2"), MISSING + "irradiance_w_m2"},
      {"rated flag", solar({{"rated_power_w", true}}), MISSING + "rated_power_w"},
      {"temperature text", solar({{"cell_temperature_k", "298"}}), MISSING + "cell_temperature_k"},
      {"efficiency NaN", solar({{"controller_efficiency", NaN}}),
       MISSING + "controller_efficiency"},
      {"capacity infinite", solar({{"capacity_j", INF}}), MISSING + "capacity_j"},
      {"soc missing", without(d, "initial_soc"), MISSING + "initial_soc"},
      {"load minus infinity", solar({{"load_w", -INF}}), MISSING + "load_w"},
      {"keys in order", solar({{"load_w", NaN}, {"rated_power_w", "x"}}),
       MISSING + "rated_power_w"},
      {"numbers before flags", solar({{"load_w", "x"}, {"polarity_ok", 1}}), MISSING + "load_w"},
      {"pv flag missing", without(d, "pv_connected"), FLAGS},
      {"battery flag a number", solar({{"battery_connected", 1}}), FLAGS},
      {"polarity flag a text", solar({{"polarity_ok", "true"}}), FLAGS},
      {"flags before ranges", solar({{"load_w", 900.0}, {"load_connected", QVariant()}}), FLAGS},
      {"irradiance above", solar({{"irradiance_w_m2", 1200.001}}), LIMITS},
      {"rated below", solar({{"rated_power_w", 9.99}}), LIMITS},
      {"temperature below", solar({{"cell_temperature_k", 273.14}}), LIMITS},
      {"temperature above", solar({{"cell_temperature_k", 353.16}}), LIMITS},
      {"efficiency below", solar({{"controller_efficiency", 0.49}}), LIMITS},
      {"efficiency above", solar({{"controller_efficiency", 1.01}}), LIMITS},
      {"capacity below", solar({{"capacity_j", 35999}}), LIMITS},
      {"capacity above", solar({{"capacity_j", 36000001.0}}), LIMITS},
      {"soc negative", solar({{"initial_soc", -0.01}}), LIMITS},
      {"load negative", solar({{"load_w", -1}}), LIMITS},
      {"load above", solar({{"load_w", 500.5}}), LIMITS},
  };
  solar_model m;
  expect_cases(m, cases);
}

TEST(solar_model, flows_at_the_reference_point) {
  solar_model m;
  const QVariantMap f = m.flows();
  // The chain at the defaults: 200 W from the panel, less 5 % in the controller, leaves 190 W on
  // the bus. The load takes 60 W, which leaves 130 W for the battery; 90 % of that, 117 W, is
  // stored and 13 W is lost.
  EXPECT_NEAR(value(f, "available_pv_w"), 200.0, 1e-12);
  EXPECT_NEAR(value(f, "pv_used_w"), 200.0, 1e-12);
  EXPECT_NEAR(value(f, "pv_curtailed_w"), 0.0, 1e-12);
  EXPECT_NEAR(value(f, "controller_loss_w"), 10.0, 1e-12);
  EXPECT_NEAR(value(f, "battery_bus_w"), 130.0, 1e-12);
  EXPECT_NEAR(value(f, "battery_rate_w"), 117.0, 1e-12);
  EXPECT_NEAR(value(f, "battery_loss_w"), 13.0, 1e-12);
  EXPECT_EQ(value(f, "load_delivered_w"), 60.0);
  EXPECT_EQ(value(f, "load_unmet_w"), 0.0);
  EXPECT_EQ(value(f, "bus_voltage_v"), 12.0);
  EXPECT_EQ(f.value("status").toString(), "Operating");

  const QVariantMap meas = m.measurements();
  // measurements() must pass on each flow value unchanged, beside the values it adds itself.
  for (auto it = f.cbegin(); it != f.cend(); ++it)
    EXPECT_EQ(meas.value(it.key()), it.value()) << it.key().toStdString();
  // Currents are power over the 12 V bus: 60 / 12 = 5 A.
  EXPECT_EQ(value(meas, "load_current_a"), 5.0);
  EXPECT_NEAR(value(meas, "battery_current_a"), 130.0 / 12.0, 1e-12);
  EXPECT_EQ(value(meas, "soc"), 0.5);
  // Half of the default capacity of 360000 J.
  EXPECT_EQ(value(meas, "energy_j"), 180000.0);
  EXPECT_EQ(value(meas, "load_demand_w"), 60.0);
  EXPECT_EQ(meas.value("load_kind").toString(), "lamp");
  EXPECT_FALSE(meas.value("running").toBool());
  EXPECT_TRUE(meas.value("polarity_ok").toBool());
  EXPECT_EQ(value(meas, "time_s"), 0.0);
}

TEST(solar_model, operating_states) {
  struct row {
    const char* name;
    QVariantMap parameters;
    double available, pv_used, delivered, battery_bus, rate, bus_v;
    const char* status;
  } rows[] = {
      {"hot cells lose 20 %", solar({{"cell_temperature_k", 348.15}}), 160.0, 160.0, 60.0, 92.0,
       82.8, 12.0, "Operating"},
      {"no sunlight", solar({{"irradiance_w_m2", 0}}), 0.0, 0.0, 60.0, -60.0, -60.0 / 0.9, 12.0,
       "No sunlight; battery supplies load"},
      {"full battery curtails", solar({{"initial_soc", 1.0}}), 200.0, 60.0 / 0.95, 60.0, 0.0, 0.0,
       12.0, "Battery full: excess PV is curtailed"},
      {"empty battery at night sheds load", solar({{"initial_soc", 0}, {"irradiance_w_m2", 0}}),
       0.0, 0.0, 0.0, 0.0, 0.0, 0.0, "Battery empty: unmet load is shed"},
      {"empty battery, weak sun", solar({{"initial_soc", 0}, {"irradiance_w_m2", 200}}), 40.0, 40.0,
       38.0, 0.0, 0.0, 12.0, "Battery empty: unmet load is shed"},
      {"PV disconnected", solar({{"pv_connected", false}}), 200.0, 0.0, 60.0, -60.0, -60.0 / 0.9,
       12.0, "PV disconnected; battery supplies load"},
      {"battery disconnected", solar({{"battery_connected", false}}), 200.0, 0.0, 0.0, 0.0, 0.0,
       0.0, "BATTERY DISCONNECTED: regulated bus disabled"},
      {"polarity wrong", solar({{"polarity_ok", false}, {"battery_connected", false}}), 200.0, 0.0,
       0.0, 0.0, 0.0, 0.0, "POLARITY FAULT: ideal controller protection tripped"},
      {"load disconnected charges everything", solar({{"load_connected", false}}), 200.0, 200.0,
       0.0, 190.0, 171.0, 12.0, "Operating"},
  };
  for (const row& r : rows) {
    solar_model m;
    ASSERT_EQ(m.configure(r.parameters), "") << r.name;
    const QVariantMap f = m.flows();
    EXPECT_NEAR(value(f, "available_pv_w"), r.available, 1e-9) << r.name;
    EXPECT_NEAR(value(f, "pv_used_w"), r.pv_used, 1e-9) << r.name;
    EXPECT_NEAR(value(f, "load_delivered_w"), r.delivered, 1e-9) << r.name;
    EXPECT_NEAR(value(f, "battery_bus_w"), r.battery_bus, 1e-9) << r.name;
    EXPECT_NEAR(value(f, "battery_rate_w"), r.rate, 1e-9) << r.name;
    EXPECT_EQ(value(f, "bus_voltage_v"), r.bus_v) << r.name;
    EXPECT_EQ(f.value("status").toString(), r.status) << r.name;
    // Curtailed power is what the panel could give but nobody takes. With the panel disconnected,
    // available power stays at 200 W and the whole of it counts as curtailed.
    EXPECT_NEAR(value(f, "pv_curtailed_w"), r.available - r.pv_used, 1e-9) << r.name;
  }
}

TEST(solar_model, polarity_fault_integrates_only_the_clock) {
  solar_model m;
  m.configure(solar({{"polarity_ok", false}}));
  m.resume();
  m.step(100.0);
  const QVariantMap meas = m.measurements();
  EXPECT_EQ(m.elapsed, 100.0);
  EXPECT_EQ(m.energy_j, 180000.0);
  // Zero for the sum means zero for each total, as none of them can be negative.
  EXPECT_EQ(m.pv_energy_j + m.load_energy_j + m.loss_energy_j, 0.0);
  EXPECT_EQ(value(meas, "load_demand_w"), 60.0);  // the appliance's rating, whatever the wiring
  // With the bus tripped, the demand is still shown but not counted as unmet.
  EXPECT_EQ(value(meas, "load_unmet_w"), 0.0);
}

TEST(solar_model, step_splits_where_the_battery_empties) {
  solar_model m;
  // 360 J at 60/0.9 W lasts 5.4 s.
  ASSERT_EQ(
      m.configure(solar({{"irradiance_w_m2", 0}, {"capacity_j", 36000}, {"initial_soc", 0.01}})),
      "");
  m.resume();
  m.step(10.0);
  const QVariantMap meas = m.measurements();
  EXPECT_EQ(m.energy_j, 0.0);
  EXPECT_EQ(m.elapsed, 10.0);
  EXPECT_EQ(meas.value("status").toString(), "Battery empty: unmet load is shed");
  EXPECT_EQ(value(meas, "load_unmet_w"), 60.0);
  // The load is served for 5.4 s of the 10 s step: 324 J delivered and 36 J lost in discharge add
  // up to the 360 J that were stored. Using the starting flow for the whole step would deliver 600
  // J.
  EXPECT_NEAR(m.load_energy_j, 60.0 * 5.4, 1e-9);
  EXPECT_NEAR(m.loss_energy_j, 36.0, 1e-9);
  EXPECT_NEAR(value(meas, "balance_error_j"), 0.0, 1e-9);
}

TEST(solar_model, step_splits_where_the_battery_fills) {
  solar_model m;
  // 585 J short of full at 117 W: full after 5 s, then the surplus is curtailed.
  ASSERT_EQ(
      m.configure(solar({{"capacity_j", 36000}, {"initial_soc", (36000.0 - 585.0) / 36000.0}})),
      "");
  m.resume();
  m.step(10.0);
  const QVariantMap meas = m.measurements();
  EXPECT_EQ(m.energy_j, 36000.0);
  EXPECT_EQ(m.elapsed, 10.0);
  EXPECT_EQ(meas.value("status").toString(), "Battery full: excess PV is curtailed");
  EXPECT_NEAR(value(meas, "pv_used_w"), 60.0 / 0.95, 1e-9);
  // The panel gives 200 W for 5 s and then just the 63.2 W that the load needs through the
  // controller, about 1316 J in total. The load itself sees no change at the split.
  EXPECT_NEAR(m.pv_energy_j, 200.0 * 5.0 + 60.0 / 0.95 * 5.0, 1e-6);
  EXPECT_NEAR(m.load_energy_j, 600.0, 1e-9);
  EXPECT_NEAR(value(meas, "balance_error_j"), 0.0, 1e-9);
}

TEST(solar_model, a_segment_boundary_leaves_the_battery_exactly_full_or_empty) {
  // Across many starting charges and step lengths the battery lands on the bound itself, not
  // an ulp beside it, and the step is integrated to its end.
  for (int i = 1; i < 300; ++i) {
    // Charges run from 0.3721 to 0.9979, below the limit of 1. The steps are long enough to reach
    // the bound each time: the emptiest charging battery needs about 1460 s of its 3007 s step.
    const double soc = 0.37 + i * 0.0021;
    const double dt = 3000.0 + i * 7.3;
    solar_model charging;
    ASSERT_EQ(charging.configure(
                  solar({{"capacity_j", 361234.5}, {"initial_soc", soc}, {"load_w", 17.3}})),
              "");
    charging.resume();
    charging.step(dt);
    solar_model draining;
    ASSERT_EQ(draining.configure(solar({{"irradiance_w_m2", 0},
                                        {"capacity_j", 36123.4},
                                        {"initial_soc", soc * 0.2},
                                        {"load_w", 97.1}})),
              "");
    draining.resume();
    draining.step(dt / 10.0);
    // Compared exactly on purpose. A remainder of one rounding error would leave the battery short
    // of the bound and let the status and flows of the wrong state apply.
    ASSERT_EQ(charging.energy_j, 361234.5) << i;
    ASSERT_EQ(draining.energy_j, 0.0) << i;
    ASSERT_EQ(charging.elapsed, dt) << i;
    ASSERT_EQ(draining.elapsed, dt / 10.0) << i;
    ASSERT_NEAR(balance(charging), 0.0, 1e-6) << i;
    ASSERT_NEAR(balance(draining), 0.0, 1e-6) << i;
  }
}

TEST(solar_model, ledger_balances_over_a_varied_run) {
  solar_model m;
  m.resume();
  const char* kinds[] = {"lamp", "fan", "pump"};
  const double loads[] = {60.0, 30.0, 120.0};
  for (int i = 0; i < 3000; ++i) {
    // Blocks of 100 steps: one dark, then two with sunlight that changes at each step between 0
    // and 1050 W/m². Writing into the map changes the flows without a reset, so the totals carry
    // on across the changes.
    m.parameters["irradiance_w_m2"] = (i / 100) % 3 == 0 ? 0.0 : 150.0 * (i % 8);
    m.parameters["load_kind"] = kinds[i % 3];
    m.parameters["load_w"] = loads[(i / 7) % 3];
    m.step_simulation(5.0 + (i % 13));
    ASSERT_GE(m.energy_j, 0.0);
    // The default capacity, which no step may exceed.
    ASSERT_LE(m.energy_j, 360000.0);
  }
  EXPECT_NEAR(balance(m), 0.0, 1e-6);
  EXPECT_GT(m.load_energy_j, 0.0);
}

TEST(solar_model, a_long_run_of_small_steps_keeps_the_ledger_balanced) {
  // Two hundred thousand frame-sized steps at the studio's top speed add up totals near 1e8 J;
  // plain running sums drift by milli-joules over such a run, compensated ones do not.
  solar_model m;
  ASSERT_EQ(m.configure(solar({{"irradiance_w_m2", 1200},
                               {"cell_temperature_k", 273.15},
                               {"capacity_j", 36000000},
                               {"initial_soc", 0.999},
                               {"load_w", 173.3}})),
            "");
  m.resume();
  for (int i = 0; i < 200000; ++i) m.step_simulation(2.0);
  EXPECT_EQ(m.energy_j, 36000000.0);
  // Soon after the start the battery is full, and the panel then supplies just 173.3 / 0.95 =
  // 182.4 W. Over 400000 s that makes about 7.3e7 J, so this check shows that the run did reach
  // large totals.
  EXPECT_GT(m.pv_energy_j, 7e7);
  EXPECT_NEAR(balance(m), 0.0, 1e-6);
  solar_model restored;
  EXPECT_EQ(restored.load_state(through_json(m.serialize_state())), "");
  // The loss total must come back from the saved state bit for bit, even at this size.
  EXPECT_TRUE(same_bits(restored.loss_energy_j, m.loss_energy_j));
}

TEST(solar_model, lowering_capacity_in_place_keeps_the_ledger_balanced) {
  solar_model m;
  m.resume();
  m.step(10.0);
  m.parameters["capacity_j"] = 100000.0;  // a smaller battery while 181,170 J are stored
  m.step(1.0);
  // The 81170 J that no longer fit are removed in this step. They must still be accounted for in
  // the ledger, or the balance below would be off by that amount.
  EXPECT_EQ(m.energy_j, 100000.0);
  EXPECT_NEAR(balance(m), 0.0, 1e-6);
  EXPECT_EQ(m.measurements().value("status").toString(), "Battery full: excess PV is curtailed");
}

TEST(solar_model, clock_rules) {
  solar_model m;
  expect_clock_rules(m);
  solar_model paused;
  paused.step(10.0);
  // A paused model must leave the battery alone too, not just the clock.
  EXPECT_EQ(paused.energy_j, 180000.0);
}

TEST(solar_model, connections_pause_and_keep_the_stores) {
  solar_model m;
  m.resume();
  m.step(4.0);
  const QVariantMap before = m.serialize();
  // These keys are not connections, so the calls must do nothing, not even pause. A flag written
  // to load_w would make the parameters invalid.
  m.connect_component("load_w", false);
  m.connect_component("load_kind", true);
  EXPECT_FALSE(m.paused);
  EXPECT_EQ(m.serialize(), before);

  // A real connection change pauses the model but does not reset it: stored energy, totals and
  // clock stay, and the flows follow the new wiring at once.
  m.connect_component("pv_connected", false);
  EXPECT_TRUE(m.paused);
  EXPECT_EQ(m.parameters.value("pv_connected"), QVariant(false));
  EXPECT_EQ(m.energy_j, before.value("energy_j").toDouble());
  EXPECT_EQ(m.pv_energy_j, before.value("pv_energy_j").toDouble());
  EXPECT_EQ(m.elapsed, 4.0);
  EXPECT_EQ(m.measurements().value("status").toString(), "PV disconnected; battery supplies load");
  EXPECT_FALSE(m.measurements().value("pv_connected").toBool());

  // A missing load kind reads as a lamp, in line with validation, which accepts it.
  m.parameters.remove("load_kind");
  EXPECT_EQ(m.measurements().value("load_kind").toString(), "lamp");
  // Reset goes back to the starting charge and clears the totals, unlike a change of connection.
  m.reset();
  EXPECT_EQ(m.energy_j, 180000.0);
  EXPECT_EQ(m.initial_energy_j, 180000.0);
  EXPECT_EQ(m.pv_energy_j, 0.0);
  EXPECT_EQ(m.elapsed, 0.0);
}

TEST(solar_model, saved_state_round_trips_through_json_exactly) {
  solar_model source;
  source.configure(solar({{"irradiance_w_m2", 731.3},
                          {"load_w", 173.7},
                          {"initial_soc", 0.0123},
                          {"load_kind", "pump"}}));
  source.resume();
  // Uneven step lengths give totals with long fractions. The battery starts with 4428 J and drains
  // at about 38.6 W, so it runs empty after roughly 115 s of the 458 s and the saved totals
  // include a split step.
  for (int i = 0; i < 50; ++i) source.step(0.1 + i * 0.37);
  const QVariantMap state = through_json(source.serialize_state());
  solar_model target;
  target.resume();
  ASSERT_EQ(target.load_state(state), "");
  EXPECT_TRUE(same_bits(target.energy_j, source.energy_j));
  EXPECT_TRUE(same_bits(target.initial_energy_j, source.initial_energy_j));
  EXPECT_TRUE(same_bits(target.pv_energy_j, source.pv_energy_j));
  EXPECT_TRUE(same_bits(target.load_energy_j, source.load_energy_j));
  EXPECT_TRUE(same_bits(target.loss_energy_j, source.loss_energy_j));
  EXPECT_TRUE(same_bits(target.elapsed, source.elapsed));
  EXPECT_TRUE(target.paused);
  // measurements() reports whether the model is running, and the restored one is paused; without
  // this line the maps would differ.
  source.pause();
  EXPECT_EQ(target.measurements(), source.measurements());

  // Integral values come back as JSON integers and still restore.
  solar_model fresh;
  const QVariantMap integral = through_json(fresh.serialize());
  // A double with a whole value loses its type in JSON, so restoring must accept integers as well
  // as reals.
  EXPECT_EQ(integral.value("energy_j").typeId(), QMetaType::LongLong);
  EXPECT_EQ(target.restore(integral), "");
  EXPECT_EQ(target.energy_j, 180000.0);
}

TEST(solar_model, restore_refusals_leave_everything_untouched) {
  solar_model saved;
  saved.resume();
  saved.step(10.0);
  // After 10 s: 2000 J from the panel, 600 J to the load, 230 J lost and 181170 J stored, starting
  // from 180000 J. The rows below each spoil a copy of this state.
  const QVariantMap good = saved.serialize();
  const double e = good.value("energy_j").toDouble();
  struct row {
    const char* name;
    QVariantMap state;
    QString message;
  } rows[] = {
      {"no parameters", without(good, "parameters"), "Missing solar parameters."},
      {"parameters a text", with(good, {{"parameters", "x"}}), "Missing solar parameters."},
      {"bad parameters", with(good, {{"parameters", solar({{"load_kind", "heater"}})}}), KIND},
      {"parameters before values",
       with(without(good, "energy_j"), {{"parameters", solar({{"load_w", 900}})}}), LIMITS},
      {"energy missing", without(good, "energy_j"), "Invalid saved solar state: energy_j"},
      {"initial negative", with(good, {{"initial_energy_j", -1.0}}),
       "Invalid saved solar state: initial_energy_j"},
      {"pv text", with(good, {{"pv_energy_j", "2000"}}), "Invalid saved solar state: pv_energy_j"},
      {"load NaN", with(good, {{"load_energy_j", NaN}}),
       "Invalid saved solar state: load_energy_j"},
      {"loss infinite", with(good, {{"loss_energy_j", INF}}),
       "Invalid saved solar state: loss_energy_j"},
      {"elapsed flag", with(good, {{"elapsed_s", true}}), "Invalid saved solar state: elapsed_s"},
      {"elapsed missing", without(good, "elapsed_s"), "Invalid saved solar state: elapsed_s"},
      {"elapsed above 1e14", with(good, {{"elapsed_s", 2e14}}),
       "Invalid saved solar state: elapsed_s"},
      {"values in order", with(good, {{"loss_energy_j", -1.0}, {"initial_energy_j", "x"}}),
       "Invalid saved solar state: initial_energy_j"},
      {"energy above capacity",
       with(good, {{"energy_j", 360000.5}, {"pv_energy_j", 2000.0 + 180000.5 - 1170.0}}),
       "Saved battery energy exceeds capacity."},
      {"initial above capacity", with(good, {{"initial_energy_j", 400000.0}}),
       "Saved battery energy exceeds capacity."},
      {"ledger off by 0.02 J", with(good, {{"energy_j", e + 0.02}}),
       "Saved energy ledger does not balance."},
      {"elapsed beyond the clock bound", with(good, {{"elapsed_s", 5e12}}),
       "Invalid elapsed time."},
  };
  for (const row& r : rows) {
    solar_model m;
    // The target differs from the saved state in load, clock and totals, and is running, so a
    // partly applied restore would show in the comparison.
    m.configure(solar({{"load_w", 30.0}}));
    m.resume();
    m.step(3.0);
    const QVariantMap before = m.serialize();
    EXPECT_EQ(m.load_state(r.state), r.message) << r.name;
    EXPECT_EQ(m.serialize(), before) << r.name;
    EXPECT_FALSE(m.paused) << r.name;
  }

  solar_model m;
  // The ledger may be off by a small amount: 0.005 J is accepted and the value kept as saved,
  // while 0.02 J was refused above.
  EXPECT_EQ(m.restore(with(good, {{"energy_j", e + 0.005}})), "");  // within 0.01 J
  EXPECT_EQ(m.energy_j, e + 0.005);
  EXPECT_EQ(m.restore(without(good, "parameters")), "Missing solar parameters.");
}

TEST(solar_model, self_check_reference_run) {
  solar_model m;
  m.configure(solar({{"load_w", 100.0}}));
  EXPECT_TRUE(m.numerical_verification());  // a fresh default model, not this one
  EXPECT_EQ(m.elapsed, 0.0);
  // The reference case uses the model it is given. A 100 W load stores (190 - 100) x 0.9 = 81 W,
  // which gives 180810 J after 10 s instead of 181170 J, so the check fails.
  EXPECT_FALSE(solar_model::reference_case_holds(m));

  solar_model fresh;
  EXPECT_TRUE(solar_model::reference_case_holds(fresh));
  EXPECT_NEAR(fresh.energy_j, 181170.0, 1e-6);
  // The check steps the model passed to it by 10 s and leaves it there, so it should not be given
  // a model whose state is still needed.
  EXPECT_EQ(fresh.elapsed, 10.0);
}
