#include "models/circuit_model.h"

#include "models/model_checks.h"

#include <algorithm>
#include <cmath>

namespace {

// A connection flag as stored; anything but a stored flag counts as not set.
bool flag_set(const QVariantMap& values, const QString& key) {
  const QVariant value = values.value(key);
  return model_checks::is_flag(value) && value.toBool();
}

// The stored text at key, or "" when it is not a text.
QString text_at(const QVariantMap& values, const QString& key) {
  const QVariant value = values.value(key);
  return model_checks::is_text(value) ? value.toString() : QString();
}

} // namespace

const QVariantMap circuit_model::DEFAULTS = {
    {"voltage_v", 12.0},      {"r1_ohm", 6.0},        {"r2_ohm", 6.0},
    {"internal_ohm", 0.5},    {"topology", "series"}, {"switch_closed", true},
    {"r1_connected", true},   {"r2_connected", true}, {"bypass", false},
};

const QStringList circuit_model::TOPOLOGIES = {"series", "parallel"};
const QStringList circuit_model::CONNECTIONS = {"switch_closed", "r1_connected", "r2_connected",
                                                "bypass"};
const QStringList circuit_model::ENERGY_KEYS = {"source_energy_j", "load_energy_j",
                                                "internal_energy_j"};

circuit_model::circuit_model() { parameters = DEFAULTS; }

QString circuit_model::validate(const QVariantMap& candidate) {
  for (const model_checks::key_limit& l : LIMITS) {
    if (!model_checks::is_finite_number(candidate.value(l.key))) {
      return QString("Invalid circuit parameter: ") + l.key;
    }
  }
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
  if (paused || !step_allowed(dt)) return;
  const QVariantMap before = measurements();
  simulation::step(dt);
  source_energy_j += before.value("source_power_w").toDouble() * dt;
  load_energy_j += before.value("load_power_w").toDouble() * dt;
  internal_energy_j += before.value("internal_power_w").toDouble() * dt;
}

void circuit_model::reset() {
  simulation::reset();
  source_energy_j = 0.0;
  load_energy_j = 0.0;
  internal_energy_j = 0.0;
}

QVariantMap circuit_model::measurements() {
  const auto number = model_checks::number_or_nan;
  const auto flag = flag_set;
  const double v = number(parameters, "voltage_v");
  const double r = number(parameters, "internal_ohm");
  const double r1 = number(parameters, "r1_ohm");
  const double r2 = number(parameters, "r2_ohm");
  const QString topology = text_at(parameters, "topology");
  const bool switch_closed = flag(parameters, "switch_closed");
  const bool r1_connected = flag(parameters, "r1_connected");
  const bool r2_connected = flag(parameters, "r2_connected");
  const bool bypass = flag(parameters, "bypass");

  bool conducting = switch_closed;
  double req = 0.0;
  QString status = "Closed circuit";
  if (!switch_closed) {
    conducting = false;
    status = "Open source switch: no current";
  } else if (bypass) {
    conducting = true;
    status = "LOAD BYPASS: source internal resistance limits short-path current";
  } else if (topology == "series") {
    conducting = r1_connected && r2_connected;
    req = r1 + r2;
    if (!conducting) status = "Open series link: entire loop interrupted";
  } else {
    const double g = (r1_connected ? 1.0 / r1 : 0.0) + (r2_connected ? 1.0 / r2 : 0.0);
    conducting = g > 0.0;
    req = conducting ? 1.0 / g : 0.0;
    if (!conducting) status = "Both parallel branches disconnected";
  }

  const double current = conducting ? v / (r + req) : 0.0;
  const double terminal = v - current * r;
  const double load_voltage = conducting ? terminal : 0.0;
  double i1 = 0.0;
  double i2 = 0.0;
  if (conducting && !bypass) {
    if (topology == "series") {
      i1 = current;
      i2 = current;
    } else {
      i1 = r1_connected ? load_voltage / r1 : 0.0;
      i2 = r2_connected ? load_voltage / r2 : 0.0;
    }
  }
  const double p1 = i1 * i1 * r1;
  const double p2 = i2 * i2 * r2;
  const double source_power = v * current;
  const double internal_power = current * current * r;

  return {
      {"time_s", elapsed},
      {"status", status},
      {"conducting", conducting},
      {"topology", topology},
      {"source_voltage_v", v},
      {"terminal_voltage_v", terminal},
      {"load_voltage_v", load_voltage},
      {"equivalent_ohm", req},
      {"current_a", current},
      {"i1_a", i1},
      {"i2_a", i2},
      {"v1_v", i1 * r1},
      {"v2_v", i2 * r2},
      {"p1_w", p1},
      {"p2_w", p2},
      {"source_power_w", source_power},
      {"internal_power_w", internal_power},
      {"load_power_w", p1 + p2},
      {"power_error_w", source_power - internal_power - p1 - p2},
      {"source_energy_j", source_energy_j},
      {"load_energy_j", load_energy_j},
      {"internal_energy_j", internal_energy_j},
      {"energy_error_j", source_energy_j - load_energy_j - internal_energy_j},
      {"switch_closed", switch_closed},
      {"r1_connected", r1_connected},
      {"r2_connected", r2_connected},
      {"bypass", bypass},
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
  if (std::fabs(source - load - internal) > std::max(0.001, source * 1e-10)) {
    return "Circuit energy ledger is inconsistent.";
  }
  const QString base = simulation::restore(state);
  if (!base.isEmpty()) return base;
  source_energy_j = source;
  load_energy_j = load;
  internal_energy_j = internal;
  return "";
}

bool circuit_model::reference_case_holds(simulation& model) {
  const QVariantMap m = model.measurements();
  const QVariant current = m.value("current_a");
  const QVariant error = m.value("power_error_w");
  return model_checks::is_finite_number(current) && model_checks::is_finite_number(error) &&
         model_checks::approx_equal(current.toDouble(), 0.96) &&
         std::fabs(error.toDouble()) < 1e-10;
}

bool circuit_model::numerical_verification() {
  circuit_model fresh;
  return reference_case_holds(fresh);
}

void circuit_model::set_connection(const QString& key, bool value) {
  if (!CONNECTIONS.contains(key)) return;
  parameters.insert(key, value);
  pause();
}
