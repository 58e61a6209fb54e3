/*
 * Works out lift and drag in closed form from the current parameters at each reading, so a changed
 * parameter shows at once. validate judges a candidate map without storing it, and
 * numerical_verification compares the reading's lift with a separately written product.
 */
#include "models/aeronautics_model.h"

#include <cmath>
#include <numbers>

const QVariantMap aeronautics_model::DEFAULTS = {
    {"speed_m_s", 30.0}, {"angle_deg", 5.0},        {"area_m2", 10.0},
    {"span_m", 10.0},    {"density_kg_m3", 1.225},
};

aeronautics_model::aeronautics_model() { parameters = DEFAULTS; }

QString aeronautics_model::validate(const QVariantMap& candidate) {
  for (const model_checks::key_limit& limit : LIMITS) {
    if (!model_checks::key_in_range(candidate, limit.key, limit.low, limit.high)) {
      return QString("Invalid wing parameter: ") + limit.key;
    }
  }
  const double span = candidate.value("span_m").toDouble();
  // Each value can be in range while the pair is not: span 6 and area 30 give 36 / 30 = 1.2 and
  // are refused. The loop above has already ensured an area of at least 1, so this never divides
  // by zero.
  if (span * span / candidate.value("area_m2").toDouble() < 3.0) {
    return "Use aspect ratio ≥ 3: increase span or reduce area.";
  }
  return "";
}

QVariantMap aeronautics_model::measurements() {
  const double rho = model_checks::number_or_nan(parameters, "density_kg_m3");
  const double v = model_checks::number_or_nan(parameters, "speed_m_s");
  const double area = model_checks::number_or_nan(parameters, "area_m2");
  const double span = model_checks::number_or_nan(parameters, "span_m");
  const double alpha = model_checks::number_or_nan(parameters, "angle_deg");
  const double q = rho * v * v / 2.0;
  const double aspect = span * span / area;
  const double cl = 0.1 * alpha;
  // With the defaults q is 551.25 Pa, cl 0.5 and aspect 10, so cd is 0.02 + 0.25 / 25.13, about
  // 0.030. That gives 2756 N of lift and 165 N of drag.
  const double cd = 0.02 + cl * cl / (std::numbers::pi * 0.8 * aspect);
  return {
      {"time_s", elapsed},
      {"angle_deg", alpha},
      {"speed_m_s", v},
      {"q_pa", q},
      {"cl", cl},
      {"cd", cd},
      {"aspect", aspect},
      {"lift_n", q * area * cl},
      {"drag_n", q * area * cd},
      {"phase", model_checks::wrap(elapsed * v / 30.0, 1.0)},
  };
}

bool aeronautics_model::numerical_verification() {
  const double rho = model_checks::number_or_nan(parameters, "density_kg_m3");
  const double v = model_checks::number_or_nan(parameters, "speed_m_s");
  const double area = model_checks::number_or_nan(parameters, "area_m2");
  const double cl = 0.1 * model_checks::number_or_nan(parameters, "angle_deg");
  const double lift = measurements().value("lift_n").toDouble();
  // An infinite lift equals itself; it is still no valid reading.
  return std::isfinite(lift) && model_checks::approx_equal(lift, rho * v * v * area * cl / 2.0);
}
