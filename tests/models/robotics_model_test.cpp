/*
 * Checks the two-link arm model: validation messages, end positions, saved state and self-check.
 * The tests write straight into the public parameters map between readings, so measurements() and
 * numerical_verification() must work from the map as it stands at the call. Validation gives one
 * message per candidate, testing for finite numbers first, then joints, then links.
 */
#include "model_test_support.h"
#include "models/robotics_model.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace model_test;

namespace {

const QString FINITE = "Enter finite values for both joint angles and link lengths.";
const QString JOINTS = "Joint angles are outside the teaching model's range.";
const QString LINKS = "Link lengths must be between 0.2 m and 1.5 m.";

} // namespace

TEST(robotics_model, validation_table) {
  const QVariantMap d = robotics_model::DEFAULTS;
  // An empty message means the candidate is accepted. Rows sit on the inclusive bounds and just
  // past them, and the last two break two rules at once to pin down which message wins.
  std::vector<validation_case> cases = {
      {"defaults", d, ""},
      {"joint lower bounds", with(d, {{"shoulder_deg", -90}, {"elbow_deg", -135}}), ""},
      {"joint upper bounds", with(d, {{"shoulder_deg", 90}, {"elbow_deg", 135}}), ""},
      {"link bounds", with(d, {{"link_1_m", 0.2}, {"link_2_m", 1.5}}), ""},
      {"shoulder 90.5", with(d, {{"shoulder_deg", 90.5}}), JOINTS},
      {"elbow -136", with(d, {{"elbow_deg", -136}}), JOINTS},
      {"link 0.19", with(d, {{"link_1_m", 0.19}}), LINKS},
      {"link 1.51", with(d, {{"link_2_m", 1.51}}), LINKS},
      {"joints before links", with(d, {{"shoulder_deg", 100}, {"link_1_m", 3}}), JOINTS},
      {"finite before joints", with(d, {{"shoulder_deg", 100}, {"link_2_m", INF}}), FINITE},
  };
  // One message serves the four keys, so the callback ignores the key it is given.
  add_non_number_cases(cases, d, {"shoulder_deg", "elbow_deg", "link_1_m", "link_2_m"},
                       [](const QString&) { return FINITE; });
  robotics_model model;
  expect_cases(model, cases);
}

TEST(robotics_model, forward_kinematics) {
  robotics_model m;
  QVariantMap r = m.measurements();
  // Angles run from the vertical and the elbow angle adds to the shoulder's: x = 0.85 sin 25° +
  // 0.7 sin 60° = 0.9654 and y = 0.85 cos 25° + 0.7 cos 60° = 1.1204.
  EXPECT_NEAR(r.value("end_x_m").toDouble(), 0.9654, 1e-4);
  EXPECT_NEAR(r.value("end_y_m").toDouble(), 1.1204, 1e-4);
  EXPECT_NEAR(r.value("reach_m").toDouble(), 1.4789, 1e-4);
  EXPECT_DOUBLE_EQ(r.value("shoulder_rad").toDouble(), 25.0 * M_PI / 180.0);
  EXPECT_EQ(r.value("elbow_deg").toDouble(), 35.0);

  // The studio moves the joints in place; the next reading follows.
  m.parameters["shoulder_deg"] = 0;
  m.parameters["elbow_deg"] = 0;
  r = m.measurements();
  EXPECT_NEAR(r.value("end_x_m").toDouble(), 0.0, 1e-15);
  EXPECT_DOUBLE_EQ(r.value("end_y_m").toDouble(), 1.55);

  // The angles cancel for the second link: the first lies flat and gives x = 0.85, the second
  // points straight up and gives y = 0.7.
  m.parameters["shoulder_deg"] = 90.0;
  m.parameters["elbow_deg"] = -90.0;
  r = m.measurements();
  EXPECT_DOUBLE_EQ(r.value("end_x_m").toDouble(), 0.85);
  EXPECT_DOUBLE_EQ(r.value("end_y_m").toDouble(), 0.7);
}

TEST(robotics_model, clock_and_json_round_trip) {
  robotics_model m;
  ASSERT_EQ(m.configure(with(robotics_model::DEFAULTS, {{"shoulder_deg", -12}, {"link_2_m", 1.125}})),
            "");
  m.resume();
  // One second below the limit, so the next step lands exactly on it; restore() must accept that
  // bound too.
  m.elapsed = MAX_TIME_S - 1.0;
  m.step(1.0);
  EXPECT_EQ(m.elapsed, MAX_TIME_S);
  const QVariantMap saved = through_json(m.serialize());
  robotics_model restored;
  EXPECT_EQ(restored.restore(saved), "");
  EXPECT_EQ(restored.elapsed, MAX_TIME_S);
  EXPECT_EQ(restored.measurements(), m.measurements());

  QVariantMap bad = saved;
  // Qt would convert the text "35" to a number, so this refusal depends on checking the stored
  // type.
  bad["parameters"] = with(saved.value("parameters").toMap(), {{"elbow_deg", "35"}});
  robotics_model other;
  EXPECT_EQ(other.restore(bad), FINITE);
  EXPECT_EQ(other.parameters, robotics_model::DEFAULTS);
}

TEST(robotics_model, self_check_reads_the_current_parameters) {
  robotics_model m;
  EXPECT_TRUE(m.numerical_verification());
  m.parameters["shoulder_deg"] = -90;
  m.parameters["elbow_deg"] = 135;
  EXPECT_TRUE(m.numerical_verification());
  m.parameters["elbow_deg"] = NaN;
  EXPECT_FALSE(m.numerical_verification());
  m.parameters["elbow_deg"] = 10;
  m.parameters["link_1_m"] = "0.85";  // a text written in place is not a length
  EXPECT_FALSE(m.numerical_verification());
  EXPECT_TRUE(std::isnan(m.measurements().value("reach_m").toDouble()));
}
