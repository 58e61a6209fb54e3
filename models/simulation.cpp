/*
 * Implements the clock, pausing, configuration and saved-state handling that the studio models
 * inherit. Configuration passes through validate, then stores the parameters, then resets; restore
 * goes through the same path and sets the clock last. Each wrapper calls its virtual target, so
 * overriding the target is enough.
 */
#include "models/simulation.h"

#include "models/model_checks.h"

#include <cmath>

void simulation::initialize() { reset(); }

// The text is not empty, so configure and restore refuse every candidate until a model overrides
// this.
QString simulation::validate(const QVariantMap&) {
  return "Override validation in each domain module.";
}

QString simulation::configure(const QVariantMap& candidate) {
  const QString message = validate(candidate);
  if (!message.isEmpty()) return message;
  parameters = candidate;  // Qt containers copy by value (copy-on-write)
  reset();
  return "";
}

// A step past the limit is refused whole, not shortened: at 1e12 − 1 a dt of 2 leaves the clock
// alone.
bool simulation::step_allowed(double dt) const {
  if (!std::isfinite(dt) || dt <= 0.0) return false;
  const double next = elapsed + dt;
  return std::isfinite(next) && next <= MAX_TIME_S;
}

void simulation::step(double dt) {
  if (paused || !step_allowed(dt)) return;
  elapsed += dt;
}

void simulation::reset() {
  elapsed = 0.0;
  paused = true;
}

void simulation::resume() { paused = false; }

void simulation::pause() { paused = true; }

QVariantMap simulation::measurements() { return {{"time_s", elapsed}}; }

QVariantMap simulation::serialize() {
  return {{"parameters", parameters}, {"elapsed_s", elapsed}};
}

QString simulation::restore(const QVariantMap& state) {
  const QVariant params = state.value("parameters");
  if (params.typeId() != QMetaType::QVariantMap) return "Missing parameters.";
  // A missing time becomes −1, which the range check below refuses.
  const QVariant saved = state.contains("elapsed_s") ? state.value("elapsed_s") : QVariant(-1);
  if (!model_checks::is_number(saved)) return "Invalid elapsed time.";
  const double seconds = saved.toDouble();
  if (!std::isfinite(seconds) || seconds < 0.0 || seconds > MAX_TIME_S) {
    return "Invalid elapsed time.";
  }
  const QString message = configure(params.toMap());
  if (!message.isEmpty()) return message;
  // Set after configure, whose reset zeroes the clock; the model stays paused.
  elapsed = seconds;
  return "";
}

bool simulation::numerical_verification() { return false; }

QString simulation::validate_parameters(const QVariantMap& candidate) {
  return validate(candidate);
}

void simulation::step_simulation(double dt) { step(dt); }

QVariantMap simulation::get_measurements() { return measurements(); }

QVariantMap simulation::serialize_state() { return serialize(); }

QString simulation::load_state(const QVariantMap& state) { return restore(state); }
