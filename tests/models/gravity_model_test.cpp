/*
 * Checks that a falling body stops exactly at first contact, and that bad parameters or saved
 * states are refused without side effects. Candidates go through validate and configure by way of
 * expect_cases, while motion is tested by calling resume, then step, then reading measurements. A
 * saved state is a map holding parameters and elapsed_s, and its time is judged against the
 * contact time that those parameters give. Refusals are matched by exact message; an empty message
 * means the input was accepted.
 */
#include "model_test_support.h"
#include "models/gravity_model.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace model_test;

namespace {

const QString RANGE = "Outside the educational free-fall range.";
const QString TRAJECTORY = "Saved gravity time is outside the trajectory before first contact.";

// Takes the time as a QVariant so that a row can hold text, NaN or a negative number as well as a
// real time.
QVariantMap state(const QVariantMap& parameters, const QVariant& elapsed) {
  return {{"parameters", parameters}, {"elapsed_s", elapsed}};
}

} // namespace

TEST(gravity_model, validation_table) {
  const QVariantMap d = gravity_model::DEFAULTS;
  // The limits themselves are accepted, and the other rows sit just outside one of them. The last
  // row shows the order of checks: height 50 is out of range, but the missing mass is reported, so
  // presence is settled for the four keys before ranges are compared.
  std::vector<validation_case> cases = {
      {"defaults", d, ""},
      {"lower bounds",
       with(d, {{"height_m", 1}, {"velocity_m_s", -10}, {"gravity_m_s2", 0.1}, {"mass_kg", 0.1}}),
       ""},
      {"upper bounds",
       with(d, {{"height_m", 30}, {"velocity_m_s", 10}, {"gravity_m_s2", 25}, {"mass_kg", 100}}),
       ""},
      {"height 0.99", with(d, {{"height_m", 0.99}}), RANGE},
      {"height 30.5", with(d, {{"height_m", 30.5}}), RANGE},
      {"velocity 10.01", with(d, {{"velocity_m_s", 10.01}}), RANGE},
      {"gravity 0.09", with(d, {{"gravity_m_s2", 0.09}}), RANGE},
      {"mass 101", with(d, {{"mass_kg", 101}}), RANGE},
      {"range then missing", with(without(d, "mass_kg"), {{"height_m", 50}}),
       "Invalid parameter: mass_kg"},
  };
  add_non_number_cases(cases, d, {"height_m", "velocity_m_s", "gravity_m_s2", "mass_kg"},
                       [](const QString& key) { return "Invalid parameter: " + key; });
  gravity_model model;
  expect_cases(model, cases);
}

// The defaults amount to a 10 m drop from rest at 9.81 m/s², so contact comes at sqrt(2 * 10 /
// 9.81) = 1.4278 s with velocity -sqrt(2 * 9.81 * 10) = -14.007 m/s. Clock and height are compared
// exactly, because the step must land on contact rather than near it.
TEST(gravity_model, single_long_step_stops_at_first_contact) {
  gravity_model m;
  EXPECT_NEAR(m.impact_time(), 1.4278, 1e-4);
  m.resume();
  m.step(5.0);
  EXPECT_EQ(m.elapsed, m.impact_time());
  EXPECT_TRUE(m.paused);
  QVariantMap r = m.measurements();
  EXPECT_EQ(r.value("height_m").toDouble(), 0.0);
  EXPECT_EQ(r.value("potential_j").toDouble(), 0.0);
  EXPECT_TRUE(r.value("impact").toBool());
  EXPECT_NEAR(r.value("velocity_m_s").toDouble(), -14.007, 1e-3);
  EXPECT_EQ(r.value("time_s").toDouble(), m.impact_time());
  EXPECT_DOUBLE_EQ(r.value("kinetic_j").toDouble(), 9.81 * 10.0);  // all potential became kinetic

  m.resume();
  m.step_simulation(1.0);  // the wrapper reaches the stop at contact too
  EXPECT_EQ(m.elapsed, m.impact_time());
  EXPECT_TRUE(m.paused);
}

TEST(gravity_model, flight_before_contact) {
  gravity_model m;
  ASSERT_EQ(m.configure({{"height_m", 20}, {"velocity_m_s", 5}, {"gravity_m_s2", 10}, {"mass_kg", 2}}),
            "");
  // The positive root of 20 + 5t - 5t² = 0, about 2.56 s. The two half-second steps below reach t
  // = 1, well before it, so the model keeps running.
  EXPECT_DOUBLE_EQ(m.impact_time(), (5.0 + std::sqrt(25.0 + 400.0)) / 10.0);
  m.resume();
  m.step(0.5);
  m.step(0.5);
  EXPECT_FALSE(m.paused);
  const QVariantMap r = m.measurements();
  EXPECT_DOUBLE_EQ(r.value("height_m").toDouble(), 20.0);  // up and back to the start
  EXPECT_DOUBLE_EQ(r.value("velocity_m_s").toDouble(), -5.0);
  EXPECT_DOUBLE_EQ(r.value("acceleration_m_s2").toDouble(), -10.0);
  // Energy is conserved in flight: 400 J of potential plus 25 J of kinetic energy at the start
  // must still add up to 425 J.
  EXPECT_DOUBLE_EQ(r.value("potential_j").toDouble() + r.value("kinetic_j").toDouble(),
                   2.0 * 10.0 * 20.0 + 2.0 * 25.0 / 2.0);
  EXPECT_FALSE(r.value("impact").toBool());
}

TEST(gravity_model, clock_bound_and_contact) {
  gravity_model m;
  m.resume();
  m.step(MAX_TIME_S + 1.0);  // would pass the bound: ignored entirely
  EXPECT_EQ(m.elapsed, 0.0);
  EXPECT_FALSE(m.paused);
  m.step(MAX_TIME_S);  // allowed, then stopped at contact
  EXPECT_EQ(m.elapsed, m.impact_time());
  EXPECT_TRUE(m.paused);

  // Paused or not, a clock past contact (after parameters were written in place) is pulled back.
  m.parameters["height_m"] = 1.0;
  // With the height now 1 m, contact moves from 1.4278 s to about 0.45 s. The model is paused
  // here, so the step adds no time, yet it must still clamp the clock.
  m.step(0.1);
  EXPECT_EQ(m.elapsed, m.impact_time());
}

TEST(gravity_model, restore_checks_the_trajectory_first) {
  const QVariantMap d = gravity_model::DEFAULTS;
  gravity_model reference;
  const double impact = reference.impact_time();
  // The tolerance past contact lies between two probes: 2e-9 s is refused here and 5e-10 s is
  // accepted further down. Text such as "1" is refused even though it could be converted, and
  // absent or malformed parameters are reported as the first missing key.
  struct row {
    const char* name;
    QVariantMap saved;
    QString message;
  } rows[] = {
      {"past contact", state(d, 1.5), TRAJECTORY},
      {"just past tolerance", state(d, impact + 2e-9), TRAJECTORY},
      {"negative", state(d, -0.5), TRAJECTORY},
      {"text", state(d, "1"), TRAJECTORY},
      {"nan", state(d, NaN), TRAJECTORY},
      {"missing time", {{"parameters", d}}, TRAJECTORY},
      {"no parameters", {{"elapsed_s", 1.0}}, "Invalid parameter: height_m"},
      {"parameters not a record", state(QVariantMap(), 1.0), "Invalid parameter: height_m"},
      {"parameters a text", {{"parameters", "x"}, {"elapsed_s", 1.0}}, "Invalid parameter: height_m"},
      {"bad parameters", state(with(d, {{"height_m", 40}}), 1.0), RANGE},
  };
  for (const row& r : rows) {
    // Starts running at 0.25 s so that a refusal which reset the clock, paused the model or
    // replaced its parameters would show.
    gravity_model m;
    m.resume();
    m.step(0.25);
    EXPECT_EQ(m.load_state(r.saved), r.message) << r.name;
    EXPECT_EQ(m.elapsed, 0.25) << r.name;
    EXPECT_FALSE(m.paused) << r.name;
    EXPECT_EQ(m.parameters, d) << r.name;
  }

  gravity_model m;
  // 1.4278 lies slightly below the unrounded contact time of about 1.42784 s, so the body is still
  // in the air.
  EXPECT_EQ(m.restore(state(d, 1.4278)), "");
  EXPECT_EQ(m.elapsed, 1.4278);
  EXPECT_FALSE(m.measurements().value("impact").toBool());
  // Within the tolerance past contact: accepted, and the clock ends exactly at contact.
  EXPECT_EQ(m.restore(state(d, impact + 5e-10)), "");
  EXPECT_EQ(m.elapsed, impact);
  EXPECT_TRUE(m.paused);
}

TEST(gravity_model, landed_state_survives_json_exactly) {
  gravity_model m;
  ASSERT_EQ(m.configure({{"height_m", 17.3}, {"velocity_m_s", -2}, {"gravity_m_s2", 3.7}, {"mass_kg", 4}}),
            "");
  m.resume();
  // Contact comes at about 2.57 s, so this step lands and the clock holds a computed value with no
  // short decimal form. A save that rounded it, or the height and gravity it depends on, could put
  // the restored body beside contact instead of on it.
  m.step(100.0);
  const QVariantMap saved = through_json(m.serialize_state());
  gravity_model restored;
  EXPECT_EQ(restored.load_state(saved), "");
  EXPECT_EQ(restored.elapsed, m.elapsed);
  EXPECT_EQ(restored.measurements(), m.measurements());
  EXPECT_TRUE(restored.measurements().value("impact").toBool());
}

TEST(gravity_model, self_check_uses_a_fresh_default_model) {
  gravity_model m;
  EXPECT_TRUE(m.numerical_verification());
  EXPECT_EQ(m.elapsed, 0.0);  // the instance itself is not stepped

  gravity_model moon;
  ASSERT_EQ(moon.configure(with(gravity_model::DEFAULTS, {{"gravity_m_s2", 1.62}})), "");
  // reference_case_holds judges the model it is handed, so weaker gravity with its later contact
  // must fail. Without this, a check that passes for any model would go unnoticed.
  EXPECT_FALSE(gravity_model::reference_case_holds(moon));
  gravity_model fresh;
  EXPECT_TRUE(gravity_model::reference_case_holds(fresh));
}
