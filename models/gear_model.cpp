/*
 * Computes the state of a gear pair afresh on each request from the parameter map and the
 * inherited clock, so no results are stored that could go stale. The range checks keep the tooth
 * counts above zero, which the divisions in the measurements rely on. The self-check runs the same
 * measurement path on a separate default instance, so the model in use is not disturbed.
 */
#include "models/gear_model.h"

#include "models/model_checks.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

bool whole_teeth(const QVariant& value) {
  // The count arrives as a double, so 20.0 passes while 20.5 differs from its floor and is
  // refused.
  const double teeth = value.toDouble();
  return teeth == std::floor(teeth) && teeth >= 12.0 && teeth <= 80.0;
}

} // namespace

const QVariantMap gear_model::DEFAULTS = {
    {"driver_teeth", 20},       {"driven_teeth", 40},    {"omega_rad_s", std::numbers::pi},
    {"torque_nm", 2.0},         {"efficiency", 0.95},    {"assembled", true},
};

gear_model::gear_model() { parameters = DEFAULTS; }

QString gear_model::validate(const QVariantMap& candidate) {
  for (const char* key : {"driver_teeth", "driven_teeth", "omega_rad_s", "torque_nm", "efficiency"}) {
    if (!model_checks::is_finite_number(candidate.value(key))) {
      return QString("Missing or non-finite parameter: ") + key;
    }
  }
  if (!whole_teeth(candidate.value("driver_teeth")) || !whole_teeth(candidate.value("driven_teeth"))) {
    return "Tooth counts must be integers from 12 to 80.";
  }
  // The absolute value lets the driver turn either way; zero speed is accepted too, since omega is
  // never a divisor.
  if (std::fabs(candidate.value("omega_rad_s").toDouble()) > 20.0 ||
      !model_checks::in_range(candidate.value("torque_nm"), 0.0, 100.0) ||
      !model_checks::in_range(candidate.value("efficiency"), 0.0, 1.0)) {
    return "Parameter outside the educational operating range.";
  }
  if (!model_checks::is_flag(candidate.value("assembled"))) return "Assembly state must be boolean.";
  return "";
}

QVariantMap gear_model::measurements() {
  const double driver = model_checks::number_or_nan(parameters, "driver_teeth");
  const double driven = model_checks::number_or_nan(parameters, "driven_teeth");
  const double omega = model_checks::number_or_nan(parameters, "omega_rad_s");
  const double torque = model_checks::number_or_nan(parameters, "torque_nm");
  const double efficiency = model_checks::number_or_nan(parameters, "efficiency");
  const QVariant assembled = parameters.value("assembled");
  const bool connected = model_checks::is_flag(assembled) && assembled.toBool();

  // With the defaults the ratio is 40 / 20 = 2, so speed halves and torque doubles before losses:
  // 2.0 * 2 * 0.95 = 3.8 N*m.
  const double ratio = driven / driver;
  const double input_power = std::fabs(omega) * torque;
  // Efficiency is charged to torque and power but not to speed, which the teeth fix. The defaults
  // take in about 6.283 W, deliver 5.969 W and lose 0.314 W.
  const double output_power = connected ? input_power * efficiency : 0.0;
  // The minus signs give the driven gear the opposite sense of rotation. Both angles come from the
  // total elapsed time, so no error builds up from step to step.
  return {
      {"time_s", elapsed},
      {"ratio", ratio},
      {"input_rad_s", omega},
      {"output_rad_s", connected ? -omega / ratio : 0.0},
      {"input_torque_nm", torque},
      {"output_torque_nm", connected ? torque * ratio * efficiency : 0.0},
      {"input_power_w", input_power},
      {"output_power_w", output_power},
      {"loss_w", connected ? input_power - output_power : 0.0},
      {"driver_angle_rad", model_checks::wrap(omega * elapsed, TWO_PI)},
      {"driven_angle_rad", connected ? model_checks::wrap(-omega * elapsed / ratio, TWO_PI) : 0.0},
  };
}

bool gear_model::reference_case_holds(simulation& model) {
  const QVariantMap m = model.measurements();
  const double input_power = m.value("input_power_w").toDouble();
  return model_checks::approx_equal(m.value("output_rad_s").toDouble(), -std::numbers::pi / 2.0) &&
         model_checks::approx_equal(m.value("output_torque_nm").toDouble(), 3.8) &&
         model_checks::approx_equal(
             m.value("output_power_w").toDouble() + m.value("loss_w").toDouble(), input_power);
}

bool gear_model::numerical_verification() {
  gear_model fresh;
  return reference_case_holds(fresh);
}
