/*
 * Computes where the tip of a two-link planar arm lies from two joint angles and two link lengths.
 * measurements() reads the parameters afresh and does the geometry, and numerical_verification()
 * tests that result against the arm's greatest possible reach.
 */
#include "models/robotics_model.h"

#include "models/model_checks.h"

#include <cmath>
#include <numbers>

const QVariantMap robotics_model::DEFAULTS = {
    {"shoulder_deg", 25.0}, {"elbow_deg", 35.0}, {"link_1_m", 0.85}, {"link_2_m", 0.7}};

robotics_model::robotics_model() { parameters = DEFAULTS; }

QString robotics_model::validate(const QVariantMap& candidate) {
  // Types and finiteness are settled for the four keys before any range is tested, so a missing
  // length is reported ahead of an angle that is out of range.
  for (const char* key : {"shoulder_deg", "elbow_deg", "link_1_m", "link_2_m"}) {
    if (!model_checks::is_finite_number(candidate.value(key))) {
      return "Enter finite values for both joint angles and link lengths.";
    }
  }
  if (!model_checks::in_range(candidate.value("shoulder_deg"), -90.0, 90.0) ||
      !model_checks::in_range(candidate.value("elbow_deg"), -135.0, 135.0)) {
    return "Joint angles are outside the teaching model's range.";
  }
  if (!model_checks::in_range(candidate.value("link_1_m"), 0.2, 1.5) ||
      !model_checks::in_range(candidate.value("link_2_m"), 0.2, 1.5)) {
    return "Link lengths must be between 0.2 m and 1.5 m.";
  }
  return "";
}

QVariantMap robotics_model::measurements() {
  const double shoulder_deg = model_checks::number_or_nan(parameters, "shoulder_deg");
  const double elbow_deg = model_checks::number_or_nan(parameters, "elbow_deg");
  const double l1 = model_checks::number_or_nan(parameters, "link_1_m");
  const double l2 = model_checks::number_or_nan(parameters, "link_2_m");
  const double s = shoulder_deg * std::numbers::pi / 180.0;
  const double e = elbow_deg * std::numbers::pi / 180.0;
  // Angles are measured from the y axis towards positive x, so sine gives x and cosine gives y.
  // The elbow angle is relative to the first link, hence s + e. With the defaults the links point
  // at 25 and 60 degrees, which puts the tip near (0.965, 1.120) with a reach of about 1.479 m.
  const double x = l1 * std::sin(s) + l2 * std::sin(s + e);
  const double y = l1 * std::cos(s) + l2 * std::cos(s + e);
  return {
      {"time_s", elapsed},
      {"shoulder_rad", s},
      {"elbow_rad", e},
      {"shoulder_deg", shoulder_deg},
      {"elbow_deg", elbow_deg},
      {"end_x_m", x},
      {"end_y_m", y},
      {"reach_m", std::sqrt(x * x + y * y)},
  };
}

bool robotics_model::numerical_verification() {
  const QVariantMap m = measurements();
  const double x = m.value("end_x_m").toDouble();
  const double y = m.value("end_y_m").toDouble();
  const double total = model_checks::number_or_nan(parameters, "link_1_m") +
                       model_checks::number_or_nan(parameters, "link_2_m");
  // The tip cannot lie farther out than both links laid end to end, 1.55 m for the defaults. A
  // straight arm, with the elbow at 0, meets that limit exactly, so the small margin absorbs
  // rounding. A wrongly typed parameter makes x and y NaN and fails the finite tests.
  return std::isfinite(x) && std::isfinite(y) && m.value("reach_m").toDouble() <= total + 1e-8;
}
