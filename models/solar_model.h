#pragma once
// A photovoltaic system: a PV panel feeding an ideal charge controller on a 12 V DC bus, a
// battery with charge and discharge efficiencies, and one DC appliance (lamp, fan or pump).
//
// `flows` gives the power flows for the current parameters and battery energy. `step`
// integrates them in segments that end exactly when the battery becomes full or empty (the
// battery then holds exactly `capacity_j` or 0), so the next segment uses the flows of the full
// or empty battery. An energy ledger (PV in, load out, losses) balances against the change of
// stored energy: `balance_error_j` stays at rounding level, also over long runs (the totals are
// summed with compensation for rounding).
//
// The studio host, the playground and missions write keys such as `load_kind`, `load_w` and
// `load_connected` in place; the model reads its parameters afresh on every call.
#include "models/model_checks.h"
#include "models/simulation.h"

#include <QStringList>

#include <array>

class solar_model : public simulation {
 public:
  // irradiance_w_m2 1000, rated_power_w 200, cell_temperature_k 298.15,
  // controller_efficiency 0.95, capacity_j 360000, initial_soc 0.5, load_w 60,
  // pv_connected, battery_connected, load_connected, polarity_ok true, load_kind "lamp".
  static const QVariantMap DEFAULTS;

  // The numeric parameters in validation order.
  static constexpr std::array<model_checks::key_limit, 7> LIMITS = {{
      {"irradiance_w_m2", 0.0, 1200.0},
      {"rated_power_w", 10.0, 1000.0},
      {"cell_temperature_k", 273.15, 353.15},
      {"controller_efficiency", 0.5, 1.0},
      {"capacity_j", 36000.0, 36000000.0},
      {"initial_soc", 0.0, 1.0},
      {"load_w", 0.0, 500.0},
  }};
  static const QStringList LOAD_KINDS;  // "lamp", "fan", "pump"
  // pv_connected, battery_connected, load_connected, polarity_ok
  static const QStringList CONNECTIONS;
  // The saved values the restore checks, in order (elapsed_s last).
  static const QStringList SAVED_KEYS;

  static constexpr double VOLTAGE_V = 12.0;
  static constexpr double CHARGE_EFFICIENCY = 0.9;
  static constexpr double DISCHARGE_EFFICIENCY = 0.9;
  static constexpr double TEMPERATURE_COEFFICIENT = -0.004;  // per K above 298.15 K
  static constexpr double REFERENCE_TEMPERATURE_K = 298.15;
  // Battery energy within this of full or empty counts as full or empty.
  static constexpr double ENERGY_EPSILON_J = 1e-7;
  // Upper bound of a saved energy or time value.
  static constexpr double MAX_SAVED_VALUE = 1e14;
  // Largest ledger imbalance a saved state may carry, in J.
  static constexpr double BALANCE_TOLERANCE_J = 0.01;

  // Battery energy in J, and its value at the last reset.
  double energy_j = 180000.0;
  double initial_energy_j = 180000.0;
  // The ledger in J: PV energy taken by the controller, energy delivered to the appliance,
  // controller and battery losses.
  double pv_energy_j = 0.0;
  double load_energy_j = 0.0;
  double loss_energy_j = 0.0;

  solar_model();

  // First failure in this order: load_kind (absent counts as "lamp") not in LOAD_KINDS ->
  // "Unsupported DC appliance."; a numeric key missing, not a number or not finite -> "Missing
  // or non-finite parameter: <key>"; a connection flag missing or not a flag -> "Connection
  // states must be boolean."; a number outside LIMITS -> "Outside this educational system's
  // operating limits.".
  QString validate(const QVariantMap& candidate) override;
  // Clock 0, paused, battery at capacity_j * initial_soc (also the initial energy), ledger 0.
  void reset() override;
  // Ignored under the base step's conditions. Otherwise integrates dt in at most three
  // segments, each ending where the battery becomes full or empty.
  void step(double dt) override;
  // The flows merged with time_s, running, load_kind, load_demand_w (= load_w), energy_j, soc,
  // load_current_a, battery_current_a, the ledger, balance_error_j and the connection flags.
  QVariantMap measurements() override;
  // The base state plus energy_j, initial_energy_j, pv_energy_j, load_energy_j, loss_energy_j.
  QVariantMap serialize() override;
  // Refuses, before the base restore: parameters not a dictionary ("Missing solar
  // parameters."), parameters a fresh solar model refuses (its message), a saved value missing,
  // not a finite number, negative or above MAX_SAVED_VALUE ("Invalid saved solar state:
  // <key>"), a battery energy above the saved capacity ("Saved battery energy exceeds
  // capacity."), a ledger off by more than BALANCE_TOLERANCE_J ("Saved energy ledger does not
  // balance."). After a successful base restore the five saved values are put back.
  QString restore(const QVariantMap& state) override;
  // A fresh default model stepped by 10 s holds about 181,170 J and balances.
  bool numerical_verification() override;

  // For one of CONNECTIONS: writes the flag into parameters without validation and pauses;
  // battery, clock and ledger stay. Any other key changes nothing.
  void connect_component(const QString& key, bool connected);

  // The instantaneous flows for the current parameters and battery energy; changes nothing.
  // Keys: available_pv_w, pv_used_w, pv_curtailed_w, load_delivered_w, load_unmet_w,
  // controller_loss_w, battery_loss_w, battery_rate_w, battery_bus_w, bus_voltage_v, status.
  QVariantMap flows();

  // Resumes `model`, steps it by 10 s and checks energy_j approximately 181,170 J and
  // |balance_error_j| < 1e-6 J. The self-check hands it a fresh default model.
  static bool reference_case_holds(simulation& model);

 private:
  // Compensated (Kahan) running sums: the rounding each total lost in its last addition. A long
  // run of small steps then keeps every total within rounding of the exact sum of its
  // increments, so the ledger keeps balancing (and a long session's save still passes the
  // restore check) instead of drifting with the number of steps.
  double energy_carry = 0.0;
  double pv_carry = 0.0;
  double load_carry = 0.0;
  double loss_carry = 0.0;
  void clear_carries();

  struct flow_values {
    double available = 0.0;
    double pv_used = 0.0;
    double delivered = 0.0;
    double demand = 0.0;
    double controller_loss = 0.0;
    double battery_loss = 0.0;
    double battery_rate = 0.0;
    double battery_bus = 0.0;
    double bus_voltage = 0.0;
    QString status;
  };
  flow_values solve() const;
};
