/*
 * Checks a model of two meshing gears: parameter validation, speed, torque and power readings,
 * angle wrapping, the clock, saved states and the self-check. Most tests change a copy of the
 * default parameters, configure or edit a model, and read its measurement map. Expected values
 * follow from the tooth ratio and the efficiency, with the driven gear turning against the driver.
 */
#include "model_test_support.h"
#include "models/gear_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace model_test;

namespace {

constexpr double PI = std::numbers::pi;
const QString TEETH = "Tooth counts must be integers from 12 to 80.";
const QString RANGE = "Parameter outside the educational operating range.";
const QString ASSEMBLY = "Assembly state must be boolean.";

// Takes a fresh measurement on each call, so a change to the parameters or the clock shows in the
// next reading.
double value(gear_model& m, const char* key) { return m.measurements().value(key).toDouble(); }

} // namespace

TEST(gear_model, validation_table) {
  const QVariantMap d = gear_model::DEFAULTS;
  // The expected messages fix the order of the checks: missing or non-finite numbers first, then
  // tooth counts, then ranges, then the assembly flag. A half tooth together with a NaN speed
  // therefore reports the speed.
  std::vector<validation_case> cases = {
      {"defaults", d, ""},
      {"teeth at bounds", with(d, {{"driver_teeth", 12}, {"driven_teeth", 80}}), ""},
      {"whole real teeth", with(d, {{"driver_teeth", 20.0}}), ""},
      {"driver 11", with(d, {{"driver_teeth", 11}}), TEETH},
      {"driven 81", with(d, {{"driven_teeth", 81}}), TEETH},
      {"half tooth", with(d, {{"driver_teeth", 20.5}}), TEETH},
      {"omega -20", with(d, {{"omega_rad_s", -20}}), ""},
      {"omega 20", with(d, {{"omega_rad_s", 20.0}}), ""},
      {"omega -20.01", with(d, {{"omega_rad_s", -20.01}}), RANGE},
      {"torque bounds", with(d, {{"torque_nm", 0}}), ""},
      {"torque 100", with(d, {{"torque_nm", 100}}), ""},
      {"torque 100.1", with(d, {{"torque_nm", 100.1}}), RANGE},
      {"torque negative", with(d, {{"torque_nm", -0.1}}), RANGE},
      {"efficiency 0", with(d, {{"efficiency", 0}}), ""},
      {"efficiency 1", with(d, {{"efficiency", 1}}), ""},
      {"efficiency 1.01", with(d, {{"efficiency", 1.01}}), RANGE},
      {"assembled false", with(d, {{"assembled", false}}), ""},
      {"assembled missing", without(d, "assembled"), ASSEMBLY},
      {"assembled number", with(d, {{"assembled", 1}}), ASSEMBLY},
      {"assembled text", with(d, {{"assembled", "true"}}), ASSEMBLY},
      // First failure wins.
      {"half tooth and bad omega", with(d, {{"driver_teeth", 20.5}, {"omega_rad_s", NaN}}),
       "Missing or non-finite parameter: omega_rad_s"},
      {"bad teeth and range", with(d, {{"driven_teeth", 90}, {"omega_rad_s", 30}}), TEETH},
      {"range and assembly", with(d, {{"efficiency", 2}, {"assembled", "x"}}), RANGE},
  };
  // The assembled flag is left out of this list because it is not a number and has its own
  // message.
  add_non_number_cases(cases, d,
                       {"driver_teeth", "driven_teeth", "omega_rad_s", "torque_nm", "efficiency"},
                       [](const QString& key) { return "Missing or non-finite parameter: " + key; });
  gear_model model;
  expect_cases(model, cases);
}

TEST(gear_model, default_measurements) {
  gear_model m;
  const QVariantMap r = m.measurements();
  EXPECT_DOUBLE_EQ(r.value("ratio").toDouble(), 2.0);
  EXPECT_DOUBLE_EQ(r.value("input_rad_s").toDouble(), PI);
  // The ratio of 2 halves the speed and the sign marks the opposite direction. Torque is 2 x 2 x
  // 0.95 = 3.8, so output power is 3.8 x pi / 2 = 1.9 pi and the loss is 0.1 pi.
  EXPECT_DOUBLE_EQ(r.value("output_rad_s").toDouble(), -PI / 2.0);
  EXPECT_DOUBLE_EQ(r.value("input_torque_nm").toDouble(), 2.0);
  EXPECT_DOUBLE_EQ(r.value("output_torque_nm").toDouble(), 3.8);
  EXPECT_DOUBLE_EQ(r.value("input_power_w").toDouble(), 2.0 * PI);
  EXPECT_DOUBLE_EQ(r.value("output_power_w").toDouble(), 1.9 * PI);
  // Compared with a tolerance because the loss is a small difference between two rounded powers.
  EXPECT_NEAR(r.value("loss_w").toDouble(), 0.1 * PI, 1e-12);
  EXPECT_EQ(r.value("time_s").toDouble(), 0.0);
}

TEST(gear_model, separated_gears_keep_input_and_zero_every_output) {
  gear_model m;
  ASSERT_EQ(m.configure(with(gear_model::DEFAULTS, {{"assembled", false}})), "");
  m.resume();
  m.step(0.25);
  const QVariantMap r = m.measurements();
  for (const char* key :
       {"output_rad_s", "output_torque_nm", "output_power_w", "loss_w", "driven_angle_rad"}) {
    // Loss is zero here although input power is not, so loss must not be taken as input minus
    // output when the gears are apart.
    EXPECT_EQ(r.value(key).toDouble(), 0.0) << key;
  }
  EXPECT_DOUBLE_EQ(r.value("input_power_w").toDouble(), 2.0 * PI);
  EXPECT_DOUBLE_EQ(r.value("driver_angle_rad").toDouble(), PI / 4.0);
}

TEST(gear_model, angles_wrap_keeping_the_sign_of_the_rotation) {
  gear_model m;
  m.resume();
  m.step(3.0);  // driver 3 pi -> pi; driven -3 pi / 2 stays negative
  // Whole turns are removed without forcing the angle to be positive: 3 pi becomes pi, while -1.5
  // pi is less than a full turn and stays as it is.
  EXPECT_NEAR(value(m, "driver_angle_rad"), PI, 1e-12);
  EXPECT_NEAR(value(m, "driven_angle_rad"), -1.5 * PI, 1e-12);

  m.parameters["omega_rad_s"] = -PI;  // written in place: read afresh
  // The clock still stands at 3 seconds, so reversing the speed mirrors both angles instead of
  // continuing from the old ones.
  EXPECT_NEAR(value(m, "driver_angle_rad"), -PI, 1e-12);
  EXPECT_NEAR(value(m, "driven_angle_rad"), 1.5 * PI, 1e-12);
  EXPECT_NEAR(value(m, "output_rad_s"), PI / 2.0, 1e-12);
}

TEST(gear_model, clock_and_json_round_trip) {
  gear_model m;
  ASSERT_EQ(m.configure(with(gear_model::DEFAULTS, {{"driver_teeth", 24}, {"omega_rad_s", -7.25}})),
            "");
  m.resume();
  m.elapsed = MAX_TIME_S - 1.0;
  // The step would end one second past the maximum. It is dropped whole, so the clock keeps its
  // old value and is not moved up to the limit.
  m.step(2.0);
  EXPECT_EQ(m.elapsed, MAX_TIME_S - 1.0);
  m.elapsed = 12.345;
  const QVariantMap saved = through_json(m.serialize());
  // Whole numbers come back from JSON as integers, and must still pass as numbers.
  EXPECT_EQ(saved.value("parameters").toMap().value("driver_teeth").typeId(), QMetaType::LongLong);

  gear_model restored;
  EXPECT_EQ(restored.restore(saved), "");
  // The saved model was running, but the restored one must be paused.
  EXPECT_TRUE(restored.paused);
  EXPECT_EQ(restored.elapsed, 12.345);
  EXPECT_EQ(restored.measurements(), m.measurements());

  // A refused state leaves the model as it was.
  QVariantMap bad = saved;
  bad["parameters"] = with(saved.value("parameters").toMap(), {{"driven_teeth", 90}});
  // Set running first, so that a refused load which still paused the model would be caught.
  restored.resume();
  EXPECT_EQ(restored.load_state(bad), TEETH);
  EXPECT_EQ(restored.elapsed, 12.345);
  EXPECT_FALSE(restored.paused);
  EXPECT_EQ(restored.parameters.value("driver_teeth").toInt(), 24);
}

TEST(gear_model, self_check_uses_a_fresh_default_model) {
  gear_model m;
  EXPECT_TRUE(m.numerical_verification());
  // This function judges the model it is given, which passes here because its parameters are still
  // the defaults.
  EXPECT_TRUE(gear_model::reference_case_holds(m));

  gear_model altered;
  // With 60 driven teeth the ratio is 3 instead of 2, so the reference figures no longer fit.
  ASSERT_EQ(altered.configure(with(gear_model::DEFAULTS, {{"driven_teeth", 60}})), "");
  EXPECT_FALSE(gear_model::reference_case_holds(altered));
  altered.parameters["efficiency"] = 0.9;
  // Puts the ratio back to 2, which leaves the efficiency as the one difference: 2 x 2 x 0.9 =
  // 3.6.
  altered.parameters["driven_teeth"] = 40;
  EXPECT_FALSE(gear_model::reference_case_holds(altered));  // torque 3.6 instead of 3.8
  EXPECT_TRUE(altered.numerical_verification());            // the instance's own values do not count
}
