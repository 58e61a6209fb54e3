/*
 * Solves the circuit from the parameters on demand and adds up the energies as the clock advances.
 * solve is the single source of electrical values: measurements publishes its result and step
 * integrates its powers, so the display and the ledger cannot disagree. Only the three totals and
 * their rounding carries are kept between calls. A saved state passes the circuit's own checks
 * first, then the base restore, and only then replaces the totals.
 */
#include "models/circuit_model.h"

#include "models/model_checks.h"

#include <algorithm>
#include <cmath>

namespace {

// The stored text at key, or "" when it is not a text.
QString text_at(const QVariantMap& values, const QString& key) {
  const QVariant value = values.value(key);
  return model_checks::is_text(value) ? value.toString() : QString();
}

}  // namespace

const QVariantMap circuit_model::DEFAULTS = {
    {"voltage_v", 12.0},    {"r1_ohm", 6.0},        {"r2_ohm", 6.0},
    {"internal_ohm", 0.5},  {"topology", "series"}, {"switch_closed", true},
    {"r1_connected", true}, {"r2_connected", true}, {"bypass", false},
};

const QStringList circuit_model::TOPOLOGIES = {"series", "parallel"};
const QStringList circuit_model::CONNECTIONS = {"switch_closed", "r1_connected", "r2_connected",
                                                "bypass"};
const QStringList circuit_model::ENERGY_KEYS = {"source_energy_j", "load_energy_j",
                                                "internal_energy_j"};

circuit_model::circuit_model() {
  parameters = DEFAULTS;
}

QString circuit_model::validate(const QVariantMap& candidate) {
  for (const model_checks::key_limit& l : LIMITS) {
    if (!model_checks::is_finite_number(candidate.value(l.key))) {
      return QString("Invalid circuit parameter: ") + l.key;
    }
  }
  // A second pass, so a missing or non-numeric value in any key is reported before an out-of-range
  // value in an earlier one.
  for (const model_checks::key_limit& l : LIMITS) {
    if (!model_checks::in_range(candidate.value(l.key), l.low, l.high)) {
      return "Circuit parameters outside educational bounds.";
    }
  }
  const QVariant topology = candidate.value("topology");
  if (!model_checks::is_text(topology) || !TOPOLOGIES.contains(topology.toString())) {
    return "Select series or parallel topology.";
  }
  for (const QString& key : CONNECTIONS) {
    if (!model_checks::is_flag(candidate.value(key))) return "Connection values must be boolean.";
  }
  return "";
}

void circuit_model::step(double dt) {
  // The guard comes before the ledger is touched; otherwise the totals would grow while the clock
  // stood still.
  if (paused || !step_allowed(dt)) return;
  const solution before = solve();  // the powers before the clock moves
  simulation::step(dt);
  model_checks::compensated_add(source_energy_j, source_carry, before.source_power * dt);
  model_checks::compensated_add(load_energy_j, load_carry, (before.p1 + before.p2) * dt);
  model_checks::compensated_add(internal_energy_j, internal_carry, before.internal_power * dt);
}

void circuit_model::reset() {
  simulation::reset();
  source_energy_j = 0.0;
  load_energy_j = 0.0;
  internal_energy_j = 0.0;
  // The carries belong to the old totals; left in place, they would leak into the first additions
  // after the reset.
  source_carry = load_carry = internal_carry = 0.0;
}

// Picks the conduction case first, which settles req and status, then derives current, voltages
// and powers by the same formulas for all cases. An open switch outranks the bypass, and the
// bypass outranks the topology and the resistor links.
circuit_model::solution circuit_model::solve() const {
  solution s;
  s.v = model_checks::number_or_nan(parameters, "voltage_v");
  const double r = model_checks::number_or_nan(parameters, "internal_ohm");
  s.r1 = model_checks::number_or_nan(parameters, "r1_ohm");
  s.r2 = model_checks::number_or_nan(parameters, "r2_ohm");
  s.topology = text_at(parameters, "topology");
  s.switch_closed = model_checks::flag_set(parameters, "switch_closed");
  s.r1_connected = model_checks::flag_set(parameters, "r1_connected");
  s.r2_connected = model_checks::flag_set(parameters, "r2_connected");
  s.bypass = model_checks::flag_set(parameters, "bypass");
  const bool series = s.topology == "series";

  s.conducting = s.switch_closed;
  s.status = "Closed circuit";
  if (!s.switch_closed) {
    s.conducting = false;
    s.status = "Open source switch: no current";
  } else if (s.bypass) {
    // req stays 0 here, so the internal resistance alone limits the current: 12 V over 0.5 ohm
    // gives 24 A, and the terminal voltage falls to 0.
    s.conducting = true;
    s.status = "LOAD BYPASS: source internal resistance limits short-path current";
  } else if (series) {
    s.conducting = s.r1_connected && s.r2_connected;
    s.req = s.r1 + s.r2;
    if (!s.conducting) s.status = "Open series link: entire loop interrupted";
  } else {
    // Conductances add, and a disconnected branch adds none. Two 6 ohm branches give 1/3, so req
    // is 3 ohm; with one branch connected req is that resistor's own value. Both open gives 0,
    // which must not be inverted.
    const double g = (s.r1_connected ? 1.0 / s.r1 : 0.0) + (s.r2_connected ? 1.0 / s.r2 : 0.0);
    s.conducting = g > 0.0;
    s.req = s.conducting ? 1.0 / g : 0.0;
    if (!s.conducting) s.status = "Both parallel branches disconnected";
  }

  // With the defaults this is 12 / (0.5 + 12) = 0.96 A. The terminal voltage is then 11.52 V, and
  // the source's 11.52 W split into 0.4608 W inside the battery and 11.0592 W in the load.
  s.current = s.conducting ? s.v / (r + s.req) : 0.0;
  // Without current there is no internal drop, so an open circuit still shows the full source
  // voltage at the terminals while the load reads 0.
  s.terminal = s.v - s.current * r;
  s.load_voltage = s.conducting ? s.terminal : 0.0;
  // Under a bypass the branch currents keep their initial 0, so both resistors dissipate nothing
  // and all the power is internal.
  if (s.conducting && !s.bypass) {
    if (series) {
      s.i1 = s.current;
      s.i2 = s.current;
    } else {
      s.i1 = s.r1_connected ? s.load_voltage / s.r1 : 0.0;
      s.i2 = s.r2_connected ? s.load_voltage / s.r2 : 0.0;
    }
  }
  s.p1 = s.i1 * s.i1 * s.r1;
  s.p2 = s.i2 * s.i2 * s.r2;
  s.source_power = s.v * s.current;
  s.internal_power = s.current * s.current * r;
  return s;
}

QVariantMap circuit_model::measurements() {
  const solution s = solve();
  return {
      {"time_s", elapsed},
      {"status", s.status},
      {"conducting", s.conducting},
      {"topology", s.topology},
      {"source_voltage_v", s.v},
      {"terminal_voltage_v", s.terminal},
      {"load_voltage_v", s.load_voltage},
      {"equivalent_ohm", s.req},
      {"current_a", s.current},
      {"i1_a", s.i1},
      {"i2_a", s.i2},
      {"v1_v", s.i1 * s.r1},
      {"v2_v", s.i2 * s.r2},
      {"p1_w", s.p1},
      {"p2_w", s.p2},
      {"source_power_w", s.source_power},
      {"internal_power_w", s.internal_power},
      {"load_power_w", s.p1 + s.p2},
      {"power_error_w", s.source_power - s.internal_power - s.p1 - s.p2},
      {"source_energy_j", source_energy_j},
      {"load_energy_j", load_energy_j},
      {"internal_energy_j", internal_energy_j},
      {"energy_error_j", source_energy_j - load_energy_j - internal_energy_j},
      {"switch_closed", s.switch_closed},
      {"r1_connected", s.r1_connected},
      {"r2_connected", s.r2_connected},
      {"bypass", s.bypass},
  };
}

QVariantMap circuit_model::serialize() {
  QVariantMap state = simulation::serialize();
  state.insert("source_energy_j", source_energy_j);
  state.insert("load_energy_j", load_energy_j);
  state.insert("internal_energy_j", internal_energy_j);
  return state;
}

QString circuit_model::restore(const QVariantMap& state) {
  const QVariant saved_parameters = state.value("parameters");
  if (saved_parameters.typeId() != QMetaType::QVariantMap) return "Missing circuit parameters.";
  // The checks from here to the base restore only read, so a refusal by any of them leaves the
  // running model as it was.
  const QString message = validate(saved_parameters.toMap());
  if (!message.isEmpty()) return message;
  for (const QString& key : ENERGY_KEYS) {
    if (!model_checks::in_range(state.value(key), 0.0, MAX_SAVED_ENERGY_J)) {
      return "Invalid saved circuit energy.";
    }
  }
  const double source = state.value("source_energy_j").toDouble();
  const double load = state.value("load_energy_j").toDouble();
  const double internal = state.value("internal_energy_j").toDouble();
  // The relative part takes over once the source total passes 1e7 J; below that the allowance is a
  // flat 0.001 J.
  if (std::fabs(source - load - internal) > std::max(0.001, source * 1e-10)) {
    return "Circuit energy ledger is inconsistent.";
  }
  const QString base = simulation::restore(state);
  if (!base.isEmpty()) return base;
  source_energy_j = source;
  load_energy_j = load;
  internal_energy_j = internal;
  // The carries are not part of a saved state, so the restored totals start with none.
  source_carry = load_carry = internal_carry = 0.0;
  return "";
}

bool circuit_model::reference_case_holds(simulation& model) {
  const QVariantMap m = model.measurements();
  const QVariant current = m.value("current_a");
  const QVariant error = m.value("power_error_w");
  // Both values must be present as numbers: a missing power_error_w would convert to 0 and pass
  // the balance test unnoticed.
  return model_checks::is_finite_number(current) && model_checks::is_finite_number(error) &&
         model_checks::approx_equal(current.toDouble(), 0.96) &&
         std::fabs(error.toDouble()) < 1e-10;
}

bool circuit_model::numerical_verification() {
  // A new instance keeps the player's parameters and ledger out of the check, and the check out of
  // them.
  circuit_model fresh;
  return reference_case_holds(fresh);
}

void circuit_model::set_connection(const QString& key, bool value) {
  if (!CONNECTIONS.contains(key)) return;
  parameters.insert(key, value);
  pause();
}
