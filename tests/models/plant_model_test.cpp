/*
 * Checks a plant whose growth rate is set by its scarcest resource and whose animation phase
 * follows from that rate and the clock. Inputs arrive through configure, through a restored state,
 * or by writing to parameters directly, and measurements reads them afresh each time. Direct
 * writes skip validation, so the tests also cover values that validate would refuse. Unlike the
 * gravity, heart and orbit self-checks, the one here depends on the instance's current parameters.
 */
#include "models/plant_model.h"
#include "model_test_extras.h"

#include <gtest/gtest.h>

using namespace model_test;

TEST(plant_model, validation_boundaries_and_order) {
  const QVariantMap d = plant_model::DEFAULTS;
  const QString range = "Resource fractions must be between 0 and 1.";
  // Resources are checked one at a time in the order light, water, co2, each for presence and then
  // for range. Light at 1.2 is therefore reported before missing water, and missing water before
  // co2 at 5. NaN and infinity count as numbers out of range, while text and flags count as
  // missing, so add_non_number_cases with its single message per key would not fit.
  const std::vector<validation_case> cases = {
      {"defaults", d, ""},
      {"lower bounds", {{"light", 0.0}, {"water", 0}, {"co2", 0.0}}, ""},
      {"upper bounds as integers", {{"light", 1}, {"water", 1}, {"co2", 1}}, ""},
      {"extra key", with(d, {{"note", "kept"}}), ""},
      {"light missing", without(d, "light"), "Missing resource: light"},
      {"water missing", without(d, "water"), "Missing resource: water"},
      {"co2 missing", without(d, "co2"), "Missing resource: co2"},
      {"light out of range before water missing", without(with(d, {{"light", 1.2}}), "water"),
       range},
      {"light valid, water missing, co2 out of range", with(without(d, "water"), {{"co2", 5.0}}),
       "Missing resource: water"},
      {"text", with(d, {{"water", "0.5"}}), "Missing resource: water"},
      {"flag", with(d, {{"light", true}}), "Missing resource: light"},
      {"NaN", with(d, {{"co2", NaN}}), range},
      {"infinity", with(d, {{"light", INF}}), range},
      {"below 0", with(d, {{"water", -1e-9}}), range},
      {"above 1", with(d, {{"co2", 1.0000001}}), range},
  };
  plant_model m;
  expect_cases(m, cases);
}

TEST(plant_model, scarcest_resource_sets_the_rate) {
  struct row {
    double light, water, co2;
    double rate;
    // Ties are listed in the fixed order light, water, co2. A gap of 4e-6 at 0.5 still counts as a
    // tie and one of 2e-5 does not, but the rate is the true minimum either way.
    const char* limiting;
  } rows[] = {
      {1.0, 1.0, 1.0, 1.0, "light, water, co2"}, {0.4, 0.4, 0.9, 0.4, "light, water"},
      {0.3, 0.8, 0.3, 0.3, "light, co2"},        {0.9, 0.7, 0.2, 0.2, "co2"},
      {0.5, 0.500004, 0.9, 0.5, "light, water"},  // within the approximate-equality tolerance
      {0.5, 0.50002, 0.9, 0.5, "light"},
  };
  for (const row& r : rows) {
    plant_model m;
    ASSERT_EQ(m.configure({{"light", r.light}, {"water", r.water}, {"co2", r.co2}}), "");
    const QVariantMap meas = m.measurements();
    EXPECT_EQ(meas.value("rate").toDouble(), r.rate) << r.limiting;
    EXPECT_EQ(meas.value("limiting").toString(), r.limiting);
    EXPECT_FALSE(meas.contains("light"));  // the inputs are not measurements
  }
}

TEST(plant_model, phase_follows_the_rate_and_in_place_inputs_count) {
  plant_model m;
  m.resume();
  m.step(7.5);  // 7.5 * 1.0 * 0.2 = 1.5 -> 0.5
  EXPECT_NEAR(m.measurements().value("phase").toDouble(), 0.5, 1e-12);
  EXPECT_EQ(m.measurements().value("time_s").toDouble(), 7.5);

  // The biology lab writes its inputs in place, without configure.
  m.parameters["water"] = 0.0;
  EXPECT_EQ(m.measurements().value("rate").toDouble(), 0.0);
  EXPECT_EQ(m.measurements().value("limiting").toString(), "water");
  // The phase is recomputed from the total elapsed time and the current rate, not accumulated.
  // With water at 0 it drops from 0.5 to 7.5 * 0 * 0.2 = 0 at once, and further steps leave it
  // there.
  const QVariant frozen = m.measurements().value("phase");
  m.step(3.0);
  EXPECT_EQ(m.measurements().value("phase"), frozen);
  EXPECT_EQ(frozen.toDouble(), 0.0);

  m.parameters["light"] = "bright";  // not a number: the rate is unusable, not a silent 0
  // isnan is needed because NaN compares unequal even to itself, so EXPECT_EQ could not pass.
  EXPECT_TRUE(std::isnan(m.measurements().value("rate").toDouble()));
}

TEST(plant_model, clock_rules) {
  plant_model m;
  expect_clock_rules(m);
}

TEST(plant_model, saved_state_round_trips_through_json_and_refusals_change_nothing) {
  plant_model source;
  source.configure({{"light", 0.25}, {"water", 1}, {"co2", 0.6}});
  source.resume();
  source.step(3.5);
  const QVariantMap state = through_json(source.serialize());
  // Confirms that the round trip really yields an integer type, so that the restore below
  // exercises that case and not just doubles.
  EXPECT_EQ(state.value("parameters").toMap().value("water").typeId(), QMetaType::LongLong);

  plant_model target;
  EXPECT_EQ(target.restore(state), "");  // a JSON integer is a number
  EXPECT_EQ(target.measurements(), source.measurements());
  EXPECT_TRUE(target.paused);

  target.resume();
  // Moves the clock from the restored 3.5 s to 4.5 s, so a refused load that fell back to the
  // saved time would show.
  target.step(1.0);
  struct row {
    const char* name;
    QVariantMap state;
    QString message;
  } rows[] = {
      {"no parameters", {{"elapsed_s", 1.0}}, "Missing parameters."},
      {"bad elapsed", with(state, {{"elapsed_s", "4"}}), "Invalid elapsed time."},
      {"bad resource",
       with(state, {{"parameters", QVariantMap{{"light", 2.0}, {"water", 1.0}, {"co2", 1.0}}}}),
       "Resource fractions must be between 0 and 1."},
  };
  // One target serves the three rows, since each refusal must leave it exactly as it was for the
  // next.
  for (const row& r : rows) {
    EXPECT_EQ(target.load_state(r.state), r.message) << r.name;
    EXPECT_EQ(target.elapsed, 4.5) << r.name;
    EXPECT_FALSE(target.paused) << r.name;
    EXPECT_EQ(target.parameters.value("light").toDouble(), 0.25) << r.name;
  }
}

TEST(plant_model, self_check_uses_the_current_parameters) {
  plant_model m;
  EXPECT_TRUE(m.numerical_verification());
  m.configure({{"light", 0.7}, {"water", 0.35}, {"co2", 0.9}});
  EXPECT_TRUE(m.numerical_verification());
  // Text, NaN and an absent key are each written past validate, and the self-check must answer
  // false for them instead of treating the resource as 0.
  m.parameters["co2"] = "none";
  EXPECT_FALSE(m.numerical_verification());
  m.parameters["co2"] = NaN;
  EXPECT_FALSE(m.numerical_verification());
  m.parameters.remove("co2");
  EXPECT_FALSE(plant_model::reference_case_holds(m));
}
