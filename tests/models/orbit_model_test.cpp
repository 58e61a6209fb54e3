/*
 * Checks circular orbits whose angles are worked out from elapsed time and a fixed period for each
 * body. The model has no adjustable parameters, so configure accepts just an empty map and the
 * clock is the one thing that varies. Tests advance it with resume and step, then compare the
 * wrapped angles with turns computed from the periods. Body data and descriptions are reached by
 * index, and an index outside the table gives an empty string.
 */
#include "models/orbit_model.h"
#include "model_test_extras.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace model_test;

namespace {
constexpr double TWO_PI = 2.0 * std::numbers::pi;
const QString FIXED = "This demonstrator uses fixed documented mean orbital parameters.";
}  // namespace

TEST(orbit_model, accepts_only_the_empty_parameter_set) {
  orbit_model m;
  EXPECT_TRUE(m.parameters.isEmpty());
  // A real quantity such as earth_period_s is refused like any other key: what counts is that the
  // map is not empty.
  for (const QVariantMap& candidate : {QVariantMap{{"speed", 2.0}}, QVariantMap{{"", QVariant()}},
                                       QVariantMap{{"earth_period_s", 1}}}) {
    EXPECT_EQ(m.validate(candidate), FIXED);
  }
  m.resume();
  m.step(1000.0);
  EXPECT_EQ(m.configure({{"x", 1}}), FIXED);
  EXPECT_EQ(m.elapsed, 1000.0);
  EXPECT_FALSE(m.paused);
  // Configuring with the empty set changes no parameter but still resets and pauses the clock.
  EXPECT_EQ(m.configure({}), "");
  EXPECT_EQ(m.elapsed, 0.0);
  EXPECT_TRUE(m.paused);
}

TEST(orbit_model, constants_and_bodies) {
  // The period is 365.256 days of 86400 s, the same 365.256 that the day measurement and Earth's
  // description show.
  EXPECT_EQ(orbit_model::EARTH_PERIOD_S, 31558118.4);
  EXPECT_EQ(orbit_model::MOON_PERIOD_S, 2360594.88);
  // Guards the fixed indices below, the highest of which is 8.
  ASSERT_EQ(orbit_model::BODIES.size(), 9u);
  EXPECT_STREQ(orbit_model::BODIES[0].name, "Mercury");
  EXPECT_EQ(orbit_model::BODIES[4].period_days, 4331.0);
  EXPECT_STREQ(orbit_model::BODIES[8].colour, "c1a99b");
  EXPECT_EQ(orbit_model::body_id(6), "uranus");
  EXPECT_EQ(orbit_model::body_id(9), "");
}

TEST(orbit_model, angles_start_aligned_and_follow_the_periods) {
  orbit_model m;
  QVariantMap meas = m.measurements();
  EXPECT_EQ(meas.value("earth_angle_rad").toDouble(), 0.0);
  EXPECT_EQ(meas.value("moon_angle_rad").toDouble(), 0.0);
  const QVariantMap planets = meas.value("planet_angles").toMap();
  // A QVariantMap returns its keys in alphabetical order, so this list differs from the order of
  // BODIES, where Mercury comes first.
  EXPECT_EQ(planets.keys(), (QStringList{"earth", "jupiter", "mars", "mercury", "neptune", "pluto",
                                         "saturn", "uranus", "venus"}));
  for (const QVariant& a : planets) EXPECT_EQ(a.toDouble(), 0.0);
  // The speed is one circumference per period: 2 * pi * 149598000000 / 31558118.4 = 29784.79 m/s.
  EXPECT_NEAR(meas.value("earth_speed_m_s").toDouble(), 29784.79, 0.01);
  EXPECT_NEAR(meas.value("moon_speed_m_s").toDouble(), 1023.16, 0.01);
  EXPECT_EQ(meas.value("earth_distance_m").toDouble(), 149598000000.0);
  EXPECT_EQ(meas.value("moon_period_s").toDouble(), orbit_model::MOON_PERIOD_S);

  m.resume();
  m.step(orbit_model::EARTH_PERIOD_S);
  meas = m.measurements();
  const double earth = meas.value("earth_angle_rad").toDouble();
  EXPECT_NEAR(earth, 0.0, 1e-9);  // one whole turn wraps back to the start
  EXPECT_NEAR(meas.value("day").toDouble(), 365.256, 1e-9);
  // The Moon has made about 13.37 turns: the wrapped angle is the fractional part.
  const double moon_turns = orbit_model::EARTH_PERIOD_S / orbit_model::MOON_PERIOD_S;
  EXPECT_NEAR(moon_turns, 13.37, 0.01);
  // Subtracting the 13 whole turns leaves about 0.369 of a turn, or 2.32 rad.
  EXPECT_NEAR(meas.value("moon_angle_rad").toDouble(), (moon_turns - 13.0) * TWO_PI, 1e-9);
  // Mercury's period is 88 days, so 365.256 days make 4.1506 turns and the remaining 0.1506 is
  // about 0.95 rad.
  EXPECT_NEAR(meas.value("planet_angles").toMap().value("mercury").toDouble(),
              std::fmod(365.256 / 88.0, 1.0) * TWO_PI, 1e-9);

  // One more day moves the bodies off the whole-year position. Angles must stay in the half-open
  // range from 0 up to, but not including, a full turn.
  m.step(orbit_model::DAY_S);
  for (const QVariant& a : m.measurements().value("planet_angles").toMap()) {
    EXPECT_GE(a.toDouble(), 0.0);
    EXPECT_LT(a.toDouble(), TWO_PI);
  }
}

TEST(orbit_model, body_descriptions) {
  EXPECT_EQ(orbit_model::body_description(2),
            "Planet orbiting the Sun\n"
            "Mean distance from Sun: 149.598 million km\n"
            "Orbital period: 365.256 Earth days (1.00 years)\n"
            "Circular teaching orbit; symbolic size and compressed spacing. Positions are not "
            "current sky positions.");
  const QString pluto = orbit_model::body_description(8);
  EXPECT_TRUE(pluto.startsWith("Dwarf planet in the Kuiper Belt\n")) << pluto.toStdString();
  EXPECT_TRUE(pluto.contains("Mean distance from Sun: 5906.400 million km"));
  // 90560 days divided by about 365.25 days a year gives 247.94.
  EXPECT_TRUE(pluto.contains("Orbital period: 90560.000 Earth days (247.94 years)"));
  EXPECT_TRUE(orbit_model::body_description(0).startsWith("Planet orbiting the Sun\n"));
  EXPECT_EQ(orbit_model::body_description(-1), "");
  EXPECT_EQ(orbit_model::body_description(9), "");
}

TEST(orbit_model, clock_rules) {
  orbit_model m;
  expect_clock_rules(m);
}

TEST(orbit_model, saved_state_round_trips_through_json_and_refusals_change_nothing) {
  orbit_model source;
  source.resume();
  source.step(123456.789);
  const QVariantMap state = through_json(source.serialize_state());
  orbit_model target;
  EXPECT_EQ(target.load_state(state), "");
  // 123456.789 has no exact binary form, so a save that dropped digits would change the last bits,
  // which a comparison with a tolerance would miss.
  EXPECT_TRUE(same_bits(target.elapsed, 123456.789));
  EXPECT_EQ(target.measurements(), source.measurements());

  // Running again at a non-zero time, so each refused load below has a clock and a running flag
  // that it could wrongly change.
  target.resume();
  EXPECT_EQ(target.load_state(with(state, {{"parameters", QVariantMap{{"x", 1}}}})), FIXED);
  EXPECT_EQ(target.load_state(with(state, {{"elapsed_s", MAX_TIME_S + 1e4}})),
            "Invalid elapsed time.");
  EXPECT_EQ(target.load_state(without(state, "parameters")), "Missing parameters.");
  EXPECT_EQ(target.elapsed, 123456.789);
  EXPECT_FALSE(target.paused);
  EXPECT_TRUE(target.parameters.isEmpty());
}

TEST(orbit_model, self_check_quarter_turn) {
  orbit_model m;
  EXPECT_TRUE(m.numerical_verification());
  EXPECT_EQ(m.elapsed, 0.0);  // checks a fresh instance, not this one
  orbit_model fresh;
  // The reference case advances the model it receives by a quarter of Earth's period and expects
  // pi/2, which holds only for a model starting at angle 0.
  EXPECT_TRUE(orbit_model::reference_case_holds(fresh));
  orbit_model advanced;
  advanced.elapsed = orbit_model::EARTH_PERIOD_S / 4.0;  // a quarter more reaches pi, not pi/2
  EXPECT_FALSE(orbit_model::reference_case_holds(advanced));
}
