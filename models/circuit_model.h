#pragma once
// A DC circuit: a battery with internal resistance behind a source switch, two resistors R1 and
// R2 in series or in parallel (each can be disconnected) and a bypass wire that shorts the load.
//
// Besides the instantaneous values the model keeps an energy ledger of three totals (source,
// load, internal) that grows with model time and balances: source = load + internal. The powers
// do not depend on time and every connection change pauses the model, so each step integrates
// exactly with the powers measured at its start; the totals are summed with compensation for
// rounding, so they keep balancing over long runs of small steps. Topology written in place
// takes effect at the next measurement.
#include "models/model_checks.h"
#include "models/simulation.h"

#include <QStringList>

#include <array>

class circuit_model : public simulation {
 public:
  // voltage_v 12, r1_ohm 6, r2_ohm 6, internal_ohm 0.5, topology "series", switch_closed true,
  // r1_connected true, r2_connected true, bypass false.
  static const QVariantMap DEFAULTS;

  // The numeric parameters in validation order.
  static constexpr std::array<model_checks::key_limit, 4> LIMITS = {{
      {"voltage_v", 0.0, 48.0},
      {"r1_ohm", 1.0, 10000.0},
      {"r2_ohm", 1.0, 10000.0},
      {"internal_ohm", 0.1, 10.0},
  }};
  static const QStringList TOPOLOGIES;   // "series", "parallel"
  static const QStringList CONNECTIONS;  // switch_closed, r1_connected, r2_connected, bypass
  // The three ledger totals, in the order the restore checks them.
  static const QStringList ENERGY_KEYS;  // source_energy_j, load_energy_j, internal_energy_j
  // Upper bound of a saved ledger total in J.
  static constexpr double MAX_SAVED_ENERGY_J = 1e18;

  // The energy ledger in J: 0 at creation and after every reset.
  double source_energy_j = 0.0;    // given by the EMF
  double load_energy_j = 0.0;      // dissipated in R1 and R2
  double internal_energy_j = 0.0;  // dissipated in the internal resistance

  circuit_model();

  // In order: each of voltage_v, r1_ohm, r2_ohm, internal_ohm missing, not a number or not
  // finite -> "Invalid circuit parameter: <key>"; any outside LIMITS -> "Circuit parameters
  // outside educational bounds."; topology not series/parallel -> "Select series or parallel
  // topology."; a connection flag missing or not a flag -> "Connection values must be boolean.".
  QString validate(const QVariantMap& candidate) override;
  // The base step; when the clock moved, adds the source, load and internal powers measured
  // before the move, times dt, to the three totals. Ignored under the base step's conditions.
  void step(double dt) override;
  // Clock 0, paused, ledger 0.
  void reset() override;
  // The solved circuit: time_s, status, conducting, topology, source/terminal/load voltages,
  // equivalent_ohm, current_a, i1_a, i2_a, v1_v, v2_v, p1_w, p2_w, source_power_w,
  // internal_power_w, load_power_w, power_error_w, the three totals, energy_error_j and the
  // four connection flags.
  QVariantMap measurements() override;
  // The base state plus the three totals under their own keys.
  QVariantMap serialize() override;
  // Refuses, before the base restore: parameters not a dictionary ("Missing circuit
  // parameters."), parameters the circuit refuses (its message), a total missing, not a
  // finite number, negative or above MAX_SAVED_ENERGY_J ("Invalid saved circuit energy."), a
  // ledger off by more than max(0.001, source * 1e-10) J ("Circuit energy ledger is
  // inconsistent."). After a successful base restore the saved totals are put back.
  QString restore(const QVariantMap& state) override;
  // A fresh default circuit carries 0.96 A and its powers balance.
  bool numerical_verification() override;

  // For one of CONNECTIONS: writes the flag into parameters without validation and pauses;
  // clock and ledger stay. Any other key changes nothing.
  void set_connection(const QString& key, bool value);

  // True when `model` measures `current_a` approximately 0.96 and |power_error_w| < 1e-10.
  // The self-check hands it a fresh default circuit.
  static bool reference_case_holds(simulation& model);

 private:
  // Compensated (Kahan) running sums: the rounding each total lost in its last addition. Hours
  // of frame-sized steps then keep the totals within rounding of the exact sums, so the ledger
  // keeps balancing and a long session's save still passes the restore check.
  double source_carry = 0.0;
  double load_carry = 0.0;
  double internal_carry = 0.0;

  // The solved circuit for the current parameters.
  struct solution {
    QString status;
    QString topology;
    bool conducting = false;
    bool switch_closed = false, r1_connected = false, r2_connected = false, bypass = false;
    double v = 0.0, r1 = 0.0, r2 = 0.0, req = 0.0, current = 0.0, terminal = 0.0;
    double load_voltage = 0.0, i1 = 0.0, i2 = 0.0, p1 = 0.0, p2 = 0.0;
    double source_power = 0.0, internal_power = 0.0;
  };
  solution solve() const;
};
