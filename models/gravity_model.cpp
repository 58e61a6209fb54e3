/*
 * Follows a vertical fall by formula: the inherited step advances the clock, and height, speed and
 * energies are then derived from that time. The contact time, solved from the current parameters,
 * ties the methods together, as it stops the clock, caps the measurements and bounds a saved time.
 * Restoring tests the saved state on a separate instance first, so a refusal there leaves this
 * model as it was.
 */
#include "models/gravity_model.h"

#include "models/model_checks.h"

#include <algorithm>
#include <cmath>

const QVariantMap gravity_model::DEFAULTS = {
    {"height_m", 10.0}, {"velocity_m_s", 0.0}, {"gravity_m_s2", 9.81}, {"mass_kg", 1.0}};

gravity_model::gravity_model() { parameters = DEFAULTS; }

QString gravity_model::validate(const QVariantMap& candidate) {
  for (const char* key : {"height_m", "velocity_m_s", "gravity_m_s2", "mass_kg"}) {
    if (!model_checks::is_finite_number(candidate.value(key))) {
      return QString("Invalid parameter: ") + key;
    }
  }
  // The lower bounds on gravity and height matter to the contact time: gravity is its divisor, and
  // both keep the value under its square root positive.
  if (!model_checks::in_range(candidate.value("height_m"), 1.0, 30.0) ||
      !model_checks::in_range(candidate.value("velocity_m_s"), -10.0, 10.0) ||
      !model_checks::in_range(candidate.value("gravity_m_s2"), 0.1, 25.0) ||
      !model_checks::in_range(candidate.value("mass_kg"), 0.1, 100.0)) {
    return "Outside the educational free-fall range.";
  }
  return "";
}

double gravity_model::impact_time() const {
  const double u = model_checks::number_or_nan(parameters, "velocity_m_s");
  const double g = model_checks::number_or_nan(parameters, "gravity_m_s2");
  const double h = model_checks::number_or_nan(parameters, "height_m");
  // This is the later root of h + u*t - g*t*t/2 = 0. The square root exceeds |u|, so the result is
  // positive even for a downward start. The defaults give sqrt(196.2) / 9.81, about 1.428 s.
  return (u + std::sqrt(u * u + 2.0 * g * h)) / g;
}

void gravity_model::step(double dt) {
  simulation::step(dt);
  const double impact = impact_time();
  // A step can overshoot contact, so the clock is pulled back: from 1.4 s, a default step of 0.1 s
  // ends at about 1.428 s, not 1.5 s.
  if (elapsed >= impact) {
    elapsed = impact;
    paused = true;
  }
}

QVariantMap gravity_model::measurements() {
  const double u = model_checks::number_or_nan(parameters, "velocity_m_s");
  const double g = model_checks::number_or_nan(parameters, "gravity_m_s2");
  const double h = model_checks::number_or_nan(parameters, "height_m");
  const double m = model_checks::number_or_nan(parameters, "mass_kg");
  const double impact = impact_time();
  const bool landed = elapsed >= impact;
  const double t = std::min(elapsed, impact);
  // Since time is capped, this stays at the contact speed after landing, about -14.0 m/s for the
  // defaults, and the kinetic energy is that just before contact, not zero.
  const double v = u - g * t;
  // On the ground the ball is at height 0 exactly; the closed form would leave a rounding
  // residue of the order of 1e-15 m there.
  const double y = landed ? 0.0 : std::max(0.0, h + u * t - g * t * t / 2.0);
  return {
      {"time_s", t},
      {"height_m", y},
      {"velocity_m_s", v},
      {"gravity_m_s2", g},
      {"acceleration_m_s2", -g},
      {"potential_j", m * g * y},
      {"kinetic_j", m * v * v / 2.0},
      {"impact_time_s", impact},
      {"impact", landed},
  };
}

QString gravity_model::restore(const QVariantMap& state) {
  const QVariant saved_parameters = state.value("parameters");
  gravity_model probe;
  // A parameters entry that is not a map is treated as an empty one.
  const QString message = probe.configure(saved_parameters.typeId() == QMetaType::QVariantMap
                                              ? saved_parameters.toMap()
                                              : QVariantMap());
  if (!message.isEmpty()) return message;
  const QVariant saved_time = state.value("elapsed_s");
  // The limit must come from the probe, because this model still holds its old parameters here.
  const double impact = probe.impact_time();
  if (!model_checks::is_finite_number(saved_time) || saved_time.toDouble() < 0.0 ||
      saved_time.toDouble() > impact + 1e-9) {
    return "Saved gravity time is outside the trajectory before first contact.";
  }
  const QString base = simulation::restore(state);
  if (!base.isEmpty()) return base;
  // The tolerance above admits a time up to 1e-9 s past contact; the clock itself never
  // passes the impact time, so a restored one does not either.
  elapsed = std::min(elapsed, impact);
  return "";
}

bool gravity_model::reference_case_holds(simulation& model) {
  model.resume();
  // One second is before the default contact at about 1.428 s, so the landing stop plays no part:
  // 10 - 9.81 / 2 = 5.095 m.
  model.step(1.0);
  const QVariantMap m = model.measurements();
  return model_checks::approx_equal(m.value("height_m").toDouble(), 5.095) &&
         model_checks::approx_equal(m.value("velocity_m_s").toDouble(), -9.81);
}

bool gravity_model::numerical_verification() {
  gravity_model fresh;
  return reference_case_holds(fresh);
}
