#pragma once
// The contract every studio model follows.
//
// A model is a plain reference-counted object (held by std::shared_ptr): it has no timer, frame
// callback or thread of its own. Its owner hands it parameters, advances its clock explicitly and
// asks it for measurements. Parameters, measurements and saved states are QVariantMaps.
//
// Operations that can refuse return a text: "" means accepted, anything else is a sentence fit
// to show the player. Nothing throws.
//
// All operations are virtual and late-bound: `configure` reaches the most derived `validate` and
// `reset`, and each wrapper (`validate_parameters`, `step_simulation`, ...) reaches the most
// derived target. Callers use both the primary operations and the wrappers.
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// Upper bound of every model clock, in model seconds. A step that would pass it is ignored and
// a restore beyond it is refused.
inline constexpr double MAX_TIME_S = 1e12;

class simulation {
 public:
  simulation() = default;
  virtual ~simulation() = default;
  simulation(const simulation&) = delete;
  simulation& operator=(const simulation&) = delete;

  // The model's current inputs, keyed by its DEFAULTS keys. Replaced as a whole only by
  // `configure`; other code may write single keys in place, so models read it afresh on every
  // call and cache nothing derived from it.
  QVariantMap parameters;
  // Model seconds since the last reset.
  double elapsed = 0.0;
  // True means the clock does not advance. True at creation.
  bool paused = true;

  // Calls reset().
  virtual void initialize();
  // Checks a candidate parameter dictionary; returns the first failing message or "".
  virtual QString validate(const QVariantMap& candidate);
  // Validates; when accepted stores a deep copy of the candidate and resets. Returns the
  // validation text. A refused candidate changes nothing.
  virtual QString configure(const QVariantMap& candidate);
  // Advances the clock by dt when running, dt is finite and > 0 and the clock stays within
  // MAX_TIME_S; otherwise does nothing at all.
  virtual void step(double dt);
  // elapsed = 0, paused = true.
  virtual void reset();
  virtual void resume();
  virtual void pause();
  // {"time_s": elapsed} plus the model's own values; computed on demand.
  virtual QVariantMap measurements();
  // {"parameters": copy, "elapsed_s": elapsed} plus the model's own extras.
  virtual QVariantMap serialize();
  // Takes a saved state back; returns "" or why it was refused (the model is then unchanged).
  virtual QString restore(const QVariantMap& state);
  // The model's self-check against its documented reference relation.
  virtual bool numerical_verification();

  virtual QString validate_parameters(const QVariantMap& candidate);
  virtual void step_simulation(double dt);
  virtual QVariantMap get_measurements();
  virtual QVariantMap serialize_state();
  virtual QString load_state(const QVariantMap& state);

 protected:
  // True when a step of dt from the current clock is allowed (ignoring the paused flag).
  bool step_allowed(double dt) const;
};

using simulation_ptr = std::shared_ptr<simulation>;
