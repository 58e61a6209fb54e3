/*
 * Simulates a PV panel, charge controller, battery and load, and books each joule in a running
 * ledger. solve turns the present parameters and stored energy into power flows without changing
 * anything. step holds those flows constant over a segment, adds them to the totals, and solves
 * again when the battery fills or empties. The ledger must balance: PV energy minus load and
 * losses equals the change in stored energy, and restore refuses a state that breaks this. A reset
 * or an accepted configuration starts a new ledger, whereas connect_component keeps the current
 * one.
 */
#include "models/solar_model.h"

#include "models/model_checks.h"

#include <cmath>

namespace {

// Segments of one step that end where the battery becomes full or empty.
constexpr int MAX_SEGMENTS = 3;
// Time left below this is not integrated.
constexpr double SEGMENT_FLOOR_S = 1e-10;


}  // namespace

// numerical_verification runs on these values, so changing one of the numbers or switches also
// shifts the 181170 J it expects.
const QVariantMap solar_model::DEFAULTS = {
    {"irradiance_w_m2", 1000.0},
    {"rated_power_w", 200.0},
    {"cell_temperature_k", 298.15},
    {"controller_efficiency", 0.95},
    {"capacity_j", 360000.0},
    {"initial_soc", 0.5},
    {"load_w", 60.0},
    {"pv_connected", true},
    {"battery_connected", true},
    {"load_connected", true},
    {"polarity_ok", true},
    {"load_kind", "lamp"},
};

// The kind is only a label: solve takes the demand from load_w whichever appliance is named.
const QStringList solar_model::LOAD_KINDS = {"lamp", "fan", "pump"};
const QStringList solar_model::CONNECTIONS = {"pv_connected", "battery_connected", "load_connected",
                                              "polarity_ok"};
// restore requires all of these; elapsed_s is written by the base serialize, the others by this
// class.
const QStringList solar_model::SAVED_KEYS = {"energy_j",      "initial_energy_j", "pv_energy_j",
                                             "load_energy_j", "loss_energy_j",    "elapsed_s"};

solar_model::solar_model() {
  parameters = DEFAULTS;
  // Needs the parameters in place, because the starting energy comes from them.
  solar_model::reset();
}

QString solar_model::validate(const QVariantMap& candidate) {
  // A missing kind counts as a lamp, the same default that measurements reports.
  const QVariant kind = candidate.value("load_kind", QString("lamp"));
  if (!model_checks::is_text(kind) || !LOAD_KINDS.contains(kind.toString())) {
    return "Unsupported DC appliance.";
  }
  // Presence and type are checked for all keys before any range, so a missing value is named even
  // when another is out of range.
  for (const model_checks::key_limit& l : LIMITS) {
    if (!model_checks::is_finite_number(candidate.value(l.key))) {
      return QString("Missing or non-finite parameter: ") + l.key;
    }
  }
  for (const QString& key : CONNECTIONS) {
    if (!model_checks::is_flag(candidate.value(key))) return "Connection states must be boolean.";
  }
  for (const model_checks::key_limit& l : LIMITS) {
    if (!model_checks::in_range(candidate.value(l.key), l.low, l.high)) {
      return "Outside this educational system's operating limits.";
    }
  }
  return "";
}

void solar_model::reset() {
  simulation::reset();
  // With the defaults this is 360000 × 0.5 = 180000 J.
  energy_j = model_checks::number_or_nan(parameters, "capacity_j") *
             model_checks::number_or_nan(parameters, "initial_soc");
  initial_energy_j = energy_j;
  pv_energy_j = 0.0;
  load_energy_j = 0.0;
  loss_energy_j = 0.0;
  clear_carries();
}

// A carry belongs to the sum it was collected with, so it must go whenever that sum is set to a
// new value.
void solar_model::clear_carries() {
  energy_carry = 0.0;
  pv_carry = 0.0;
  load_carry = 0.0;
  loss_carry = 0.0;
}

// Reads parameters afresh and uses energy_j as it stands, so the result holds only until the
// battery reaches full or empty.
solar_model::flow_values solar_model::solve() const {
  const auto number = model_checks::number_or_nan;
  const auto flag = model_checks::flag_set;
  const double irradiance = number(parameters, "irradiance_w_m2");
  const double efficiency = number(parameters, "controller_efficiency");
  const double capacity = number(parameters, "capacity_j");
  const bool pv = flag(parameters, "pv_connected");
  const bool battery = flag(parameters, "battery_connected");
  const bool load = flag(parameters, "load_connected");
  const bool polarity = flag(parameters, "polarity_ok");
  const double e = energy_j;

  flow_values f;
  const double raw = number(parameters, "rated_power_w") * irradiance / 1000.0 *
                     (1.0 + TEMPERATURE_COEFFICIENT * (number(parameters, "cell_temperature_k") -
                                                       REFERENCE_TEMPERATURE_K));
  f.available = raw < 0.0 ? 0.0 : raw;  // keeps a NaN from a bad in-place value visible
  // Without a correctly connected battery the bus is off: supply and demand are both zero, even in
  // full sun.
  const bool active = battery && polarity;

  if (!polarity) {
    f.status = "POLARITY FAULT: ideal controller protection tripped";
  } else if (!battery) {
    f.status = "BATTERY DISCONNECTED: regulated bus disabled";
  } else if (!pv) {
    f.status = "PV disconnected; battery supplies load";
  } else if (irradiance == 0.0) {
    f.status = "No sunlight; battery supplies load";
  } else {
    f.status = "Operating";
  }

  const double supply = active && pv ? f.available * efficiency : 0.0;
  f.demand = active && load ? number(parameters, "load_w") : 0.0;
  f.delivered = f.demand;
  double charge = 0.0;
  double discharge = 0.0;
  // Equal supply and demand land here with a charge of zero, so neither the curtailed nor the shed
  // status appears.
  if (supply >= f.demand) {
    // The margin treats a battery within a hair of full as full, so it is not charged in ever
    // smaller amounts.
    if (e < capacity - ENERGY_EPSILON_J) {
      charge = supply - f.demand;
    } else if (active && supply > f.demand) {
      f.status = "Battery full: excess PV is curtailed";
    }
  } else if (e > ENERGY_EPSILON_J) {
    // The battery covers just the shortfall. With no sun and a 60 W load it gives 60 W to the bus
    // but drains at 60 / 0.9 ≈ 66.7 W.
    discharge = f.demand - supply;
  } else {
    f.delivered = supply;
    // Only on a live bus, so that a polarity or disconnection message is not overwritten.
    if (active) f.status = "Battery empty: unmet load is shed";
  }

  const double bus_use = f.delivered + charge - discharge;
  // Works back from what the bus takes to what the panel must give: 60 + 130 = 190 W on the bus
  // needs 190 / 0.95 = 200 W, and 10 W is lost in the controller. When discharging, the battery's
  // share cancels out and only the PV part remains.
  f.pv_used = bus_use == 0.0 ? 0.0 : bus_use / efficiency;
  f.controller_loss = f.pv_used - bus_use;
  f.battery_rate = charge * CHARGE_EFFICIENCY - discharge / DISCHARGE_EFFICIENCY;
  f.battery_loss =
      charge * (1.0 - CHARGE_EFFICIENCY) + discharge * (1.0 / DISCHARGE_EFFICIENCY - 1.0);
  f.battery_bus = charge - discharge;
  // An empty battery still leaves the bus live while the panel supplies it.
  f.bus_voltage = active && (e > ENERGY_EPSILON_J || supply > ENERGY_EPSILON_J) ? VOLTAGE_V : 0.0;
  return f;
}

QVariantMap solar_model::flows() {
  const flow_values f = solve();
  return {
      {"available_pv_w", f.available},
      {"pv_used_w", f.pv_used},
      {"pv_curtailed_w", f.available - f.pv_used},
      {"load_delivered_w", f.delivered},
      {"load_unmet_w", f.demand - f.delivered},
      {"controller_loss_w", f.controller_loss},
      {"battery_loss_w", f.battery_loss},
      {"battery_rate_w", f.battery_rate},
      {"battery_bus_w", f.battery_bus},
      {"bus_voltage_v", f.bus_voltage},
      {"status", f.status},
  };
}

void solar_model::step(double dt) {
  if (paused || !step_allowed(dt)) return;
  const double end = elapsed + dt;
  double remaining = dt;
  // Flows change at a boundary, so dt is cut there. With 117 J of room, a charge rate of 117 W and
  // dt = 10 s, the first segment lasts 1 s. The second solve finds the battery full, and the other
  // 9 s run at rate 0 with the panel cut back to the load.
  for (int segment = 0; segment < MAX_SEGMENTS && remaining > SEGMENT_FLOOR_S; ++segment) {
    const double capacity = model_checks::number_or_nan(parameters, "capacity_j");
    // A capacity lowered in place below the stored energy: the excess cannot be kept, and it
    // is booked as a loss so that the ledger still balances.
    if (energy_j > capacity) {
      model_checks::compensated_add(loss_energy_j, loss_carry, energy_j - capacity);
      energy_j = capacity;
      // The stored value was just assigned, so the old rounding remainder no longer applies to it.
      energy_carry = 0.0;
    }
    const flow_values f = solve();
    const double rate = f.battery_rate;
    double interval = remaining;
    enum class boundary { none, full, empty } reached = boundary::none;
    if (rate > 0.0) {
      const double to_full = (capacity - energy_j) / rate;
      if (to_full <= interval) {
        interval = to_full;
        reached = boundary::full;
      }
    } else if (rate < 0.0) {
      const double to_empty = -energy_j / rate;
      if (to_empty <= interval) {
        interval = to_empty;
        reached = boundary::empty;
      }
    }
    // A segment cut at a boundary ends with the battery exactly full or empty: energy plus rate
    // times the computed interval can land an ulp beside the bound, and a full or empty battery
    // must read as exactly that (soc 1 or 0, energy_j equal to the capacity or 0).
    if (reached == boundary::none) model_checks::compensated_add(energy_j, energy_carry, rate * interval);
    if (reached == boundary::full || energy_j > capacity) {
      energy_j = capacity;
      energy_carry = 0.0;
    } else if (reached == boundary::empty || energy_j < 0.0) {
      energy_j = 0.0;
      energy_carry = 0.0;
    }
    // Uses the flows solved before the energy changed, since those held throughout the segment.
    model_checks::compensated_add(pv_energy_j, pv_carry, f.pv_used * interval);
    model_checks::compensated_add(load_energy_j, load_carry, f.delivered * interval);
    model_checks::compensated_add(loss_energy_j, loss_carry, (f.controller_loss + f.battery_loss) * interval);
    if (reached == boundary::none) {
      elapsed = end;  // the whole rest of dt: the clock lands where the base step would put it
      remaining = 0.0;
    } else {
      elapsed += interval;
      remaining -= interval;
    }
  }
}

QVariantMap solar_model::measurements() {
  const QVariantMap f = flows();
  QVariantMap m = f;
  const double delivered = f.value("load_delivered_w").toDouble();
  const double capacity = model_checks::number_or_nan(parameters, "capacity_j");
  m.insert("time_s", elapsed);
  m.insert("running", !paused);
  m.insert("load_kind", parameters.value("load_kind", QString("lamp")));
  // The configured load, not the current draw: with the load disconnected this still reads 60 W
  // while delivered and unmet power are both 0.
  m.insert("load_demand_w", model_checks::number_or_nan(parameters, "load_w"));
  m.insert("energy_j", energy_j);
  m.insert("soc", energy_j / capacity);
  m.insert("load_current_a", delivered / VOLTAGE_V);
  m.insert("battery_current_a", f.value("battery_bus_w").toDouble() / VOLTAGE_V);
  m.insert("pv_energy_j", pv_energy_j);
  m.insert("load_energy_j", load_energy_j);
  m.insert("loss_energy_j", loss_energy_j);
  // After the 10 s reference run: 2000 J from the panel, minus 600 J for the load and 230 J of
  // losses, equals the 1170 J gained, so the error is near zero.
  m.insert("balance_error_j",
           pv_energy_j - load_energy_j - loss_energy_j - (energy_j - initial_energy_j));
  for (const QString& key : CONNECTIONS) m.insert(key, model_checks::flag_set(parameters, key));
  return m;
}

QVariantMap solar_model::serialize() {
  QVariantMap state = simulation::serialize();
  state.insert("energy_j", energy_j);
  state.insert("initial_energy_j", initial_energy_j);
  state.insert("pv_energy_j", pv_energy_j);
  state.insert("load_energy_j", load_energy_j);
  state.insert("loss_energy_j", loss_energy_j);
  return state;
}

QString solar_model::restore(const QVariantMap& state) {
  const QVariant saved_parameters = state.value("parameters");
  if (saved_parameters.typeId() != QMetaType::QVariantMap) return "Missing solar parameters.";
  // Tries the parameters on a separate model, so a refusal at any check below leaves this one as
  // it was.
  solar_model probe;
  const QString message = probe.configure(saved_parameters.toMap());
  if (!message.isEmpty()) return message;
  for (const QString& key : SAVED_KEYS) {
    if (!model_checks::in_range(state.value(key), 0.0, MAX_SAVED_VALUE)) {
      return "Invalid saved solar state: " + key;
    }
  }
  const double energy = state.value("energy_j").toDouble();
  const double initial = state.value("initial_energy_j").toDouble();
  const double pv = state.value("pv_energy_j").toDouble();
  const double load = state.value("load_energy_j").toDouble();
  const double loss = state.value("loss_energy_j").toDouble();
  const double capacity = saved_parameters.toMap().value("capacity_j").toDouble();
  if (energy > capacity || initial > capacity) return "Saved battery energy exceeds capacity.";
  if (std::fabs(pv - load - loss - (energy - initial)) > BALANCE_TOLERANCE_J) {
    return "Saved energy ledger does not balance.";
  }
  // Must come before the ledger is assigned: it configures this model, and the reset inside would
  // overwrite the restored energies.
  const QString base = simulation::restore(state);
  if (!base.isEmpty()) return base;
  energy_j = energy;
  initial_energy_j = initial;
  pv_energy_j = pv;
  load_energy_j = load;
  loss_energy_j = loss;
  clear_carries();
  return "";
}

// Expects a freshly built model and advances it by 10 s; resume comes first because models start
// paused and a paused step does nothing.
bool solar_model::reference_case_holds(simulation& model) {
  model.resume();
  model.step(10.0);
  const QVariantMap m = model.measurements();
  const QVariant energy = m.value("energy_j");
  const QVariant balance = m.value("balance_error_j");
  return model_checks::is_finite_number(energy) && model_checks::is_finite_number(balance) &&
         model_checks::approx_equal(energy.toDouble(), 181170.0) &&
         std::fabs(balance.toDouble()) < 1e-6;
}

bool solar_model::numerical_verification() {
  // A separate instance keeps the model in use from moving, and keeps its edited parameters out of
  // the check.
  solar_model fresh;
  return reference_case_holds(fresh);
}

// Writes the switch in place instead of calling configure, so time, charge and ledger continue
// from where they were. The next solve sees the new connection, and the clock stays stopped until
// resumed. Unknown keys are ignored without pausing.
void solar_model::connect_component(const QString& key, bool connected) {
  if (!CONNECTIONS.contains(key)) return;
  parameters.insert(key, connected);
  pause();
}
