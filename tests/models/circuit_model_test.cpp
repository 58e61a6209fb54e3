/*
 * Checks a circuit of one source with internal resistance and two resistors, wired in series or in
 * parallel. Validation and solving are tested with tables of parameter sets, each expressed as
 * changes to the defaults. The energy ledger holds source, load and internal totals that grow with
 * each running step and must balance. Later tests save and restore that ledger, confirm that
 * refused states change nothing, and separate calls that clear it from calls that keep it. A model
 * has to be resumed before its steps count.
 */
#include "models/circuit_model.h"
#include "model_test_extras.h"

#include <gtest/gtest.h>

using namespace model_test;

namespace {

// The four messages tell the validation stages apart, so a case proves which check refused it and
// not merely that something did. This one is a prefix, completed by the offending key.
const QString INVALID = "Invalid circuit parameter: ";
const QString BOUNDS = "Circuit parameters outside educational bounds.";
const QString TOPOLOGY = "Select series or parallel topology.";
const QString FLAGS = "Connection values must be boolean.";

QVariantMap circuit(const std::vector<std::pair<QString, QVariant>>& changes) {
  return with(circuit_model::DEFAULTS, changes);
}

// An absent key reads as 0.0, because an invalid QVariant converts to zero.
double value(const QVariantMap& m, const char* key) {
  return m.value(key).toDouble();
}

}  // namespace

TEST(circuit_model, validation_boundaries_and_order) {
  const QVariantMap d = circuit_model::DEFAULTS;
  // Checks run in four stages: number type of every numeric key, ranges, topology, then flags.
  // Cases with two faults pin that order; 100 V with a text internal resistance reports the text,
  // not the range. Types are strict: integers count as numbers, but "6" and true do not, although
  // QVariant could convert both, and 0 is no substitute for false. Topology names are
  // case-sensitive, so "Series" is refused.
  const std::vector<validation_case> cases = {
      {"defaults", d, ""},
      {"lower bounds",
       circuit({{"voltage_v", 0}, {"r1_ohm", 1}, {"r2_ohm", 1.0}, {"internal_ohm", 0.1}}), ""},
      {"upper bounds",
       circuit({{"voltage_v", 48.0}, {"r1_ohm", 10000}, {"r2_ohm", 10000.0}, {"internal_ohm", 10}}),
       ""},
      {"parallel", circuit({{"topology", "parallel"}}), ""},
      {"voltage missing", without(d, "voltage_v"), INVALID + "voltage_v"},
      {"r1 text", circuit({{"r1_ohm", "6"}}), INVALID + "r1_ohm"},
      {"r2 flag", circuit({{"r2_ohm", true}}), INVALID + "r2_ohm"},
      {"internal NaN", circuit({{"internal_ohm", NaN}}), INVALID + "internal_ohm"},
      {"voltage infinite", circuit({{"voltage_v", INF}}), INVALID + "voltage_v"},
      {"number check of every key before any range",
       circuit({{"voltage_v", 100.0}, {"internal_ohm", "x"}}), INVALID + "internal_ohm"},
      {"voltage above", circuit({{"voltage_v", 48.000001}}), BOUNDS},
      {"voltage negative", circuit({{"voltage_v", -0.1}}), BOUNDS},
      {"r1 below", circuit({{"r1_ohm", 0.999}}), BOUNDS},
      {"r2 above", circuit({{"r2_ohm", 10000.5}}), BOUNDS},
      {"internal below", circuit({{"internal_ohm", 0.09}}), BOUNDS},
      {"internal above", circuit({{"internal_ohm", 10.01}}), BOUNDS},
      {"range before topology", circuit({{"r1_ohm", 0.5}, {"topology", "ring"}}), BOUNDS},
      {"topology other", circuit({{"topology", "Series"}}), TOPOLOGY},
      {"topology missing", without(d, "topology"), TOPOLOGY},
      {"topology number", circuit({{"topology", 1}}), TOPOLOGY},
      {"topology before flags", circuit({{"topology", "ring"}, {"bypass", 0}}), TOPOLOGY},
      {"switch missing", without(d, "switch_closed"), FLAGS},
      {"bypass number", circuit({{"bypass", 0}}), FLAGS},
      {"r2 connected text", circuit({{"r2_connected", "true"}}), FLAGS},
  };
  circuit_model m;
  expect_cases(m, cases);
}

TEST(circuit_model, solves_each_wiring_case) {
  // Two 6 ohm branches in parallel make 3 ohm, plus 0.5 ohm internal gives 3.5 ohm across 12 V.
  const double I_PAR = 12.0 / 3.5;
  // Expected values follow from current = 12 / (equivalent + 0.5). In series that is 12 / 12.5 =
  // 0.96 A, leaving 12 - 0.48 = 11.52 V at the terminals. Bypass leaves only the internal
  // resistance, so 12 / 0.5 = 24 A flows and the load gets nothing. With no current the terminals
  // show the full 12 V. An open series link still reports its 12 ohm, whereas an open switch or
  // two open branches report 0. An open switch takes precedence over bypass in the status.
  struct row {
    const char* name;
    QVariantMap parameters;
    bool conducting;
    double req, current, terminal, load_v, i1, i2, load_power;
    const char* status;
  } rows[] = {
      {"series defaults", circuit({}), true, 12.0, 0.96, 11.52, 11.52, 0.96, 0.96, 11.0592,
       "Closed circuit"},
      {"parallel", circuit({{"topology", "parallel"}}), true, 3.0, I_PAR, 12.0 - I_PAR * 0.5,
       12.0 - I_PAR * 0.5, I_PAR / 2, I_PAR / 2, (12.0 - I_PAR * 0.5) * I_PAR, "Closed circuit"},
      {"bypass", circuit({{"bypass", true}}), true, 0.0, 24.0, 0.0, 0.0, 0.0, 0.0, 0.0,
       "LOAD BYPASS: source internal resistance limits short-path current"},
      {"switch open", circuit({{"switch_closed", false}}), false, 0.0, 0.0, 12.0, 0.0, 0.0, 0.0,
       0.0, "Open source switch: no current"},
      {"switch open with bypass", circuit({{"switch_closed", false}, {"bypass", true}}), false, 0.0,
       0.0, 12.0, 0.0, 0.0, 0.0, 0.0, "Open source switch: no current"},
      {"series R2 open", circuit({{"r2_connected", false}}), false, 12.0, 0.0, 12.0, 0.0, 0.0, 0.0,
       0.0, "Open series link: entire loop interrupted"},
      {"parallel R1 open", circuit({{"topology", "parallel"}, {"r1_connected", false}}), true, 6.0,
       12.0 / 6.5, 12.0 - 12.0 / 6.5 * 0.5, 12.0 - 12.0 / 6.5 * 0.5, 0.0, 12.0 / 6.5,
       (12.0 - 12.0 / 6.5 * 0.5) * 12.0 / 6.5, "Closed circuit"},
      {"parallel both open",
       circuit({{"topology", "parallel"}, {"r1_connected", false}, {"r2_connected", false}}), false,
       0.0, 0.0, 12.0, 0.0, 0.0, 0.0, 0.0, "Both parallel branches disconnected"},
  };
  for (const row& r : rows) {
    circuit_model m;
    ASSERT_EQ(m.configure(r.parameters), "") << r.name;
    const QVariantMap s = m.measurements();
    EXPECT_EQ(s.value("conducting").toBool(), r.conducting) << r.name;
    EXPECT_NEAR(value(s, "equivalent_ohm"), r.req, 1e-12) << r.name;
    EXPECT_NEAR(value(s, "current_a"), r.current, 1e-12) << r.name;
    EXPECT_NEAR(value(s, "terminal_voltage_v"), r.terminal, 1e-12) << r.name;
    EXPECT_NEAR(value(s, "load_voltage_v"), r.load_v, 1e-12) << r.name;
    EXPECT_NEAR(value(s, "i1_a"), r.i1, 1e-12) << r.name;
    EXPECT_NEAR(value(s, "i2_a"), r.i2, 1e-12) << r.name;
    EXPECT_NEAR(value(s, "load_power_w"), r.load_power, 1e-10) << r.name;
    // Source power must equal load plus internal power in every wiring, including those with no
    // current.
    EXPECT_NEAR(value(s, "power_error_w"), 0.0, 1e-12) << r.name;
    EXPECT_EQ(s.value("status").toString(), r.status) << r.name;
    EXPECT_EQ(s.value("bypass"), r.parameters.value("bypass")) << r.name;
  }

  // The default power split: 0.96 * 0.96 * 0.5 = 0.4608 W internal plus 11.0592 W in the load
  // equals 12 * 0.96 = 11.52 W from the source.
  circuit_model d;
  const QVariantMap s = d.measurements();
  EXPECT_NEAR(value(s, "internal_power_w"), 0.4608, 1e-12);
  EXPECT_NEAR(value(s, "source_power_w"), 11.52, 1e-12);
  EXPECT_NEAR(value(s, "v1_v"), 5.76, 1e-12);
  EXPECT_NEAR(value(s, "p2_w"), 5.5296, 1e-12);
  EXPECT_NEAR(value(s, "power_error_w"), 0.0, 1e-12);
  EXPECT_EQ(s.value("topology").toString(), "series");
}

TEST(circuit_model, ledger_integrates_each_step_and_round_trips_exactly) {
  circuit_model m;
  m.resume();
  // Ten seconds at constant power, so each total is ten times its wattage: 11.52 W becomes 115.2
  // J.
  m.step(10.0);
  QVariantMap s = m.measurements();
  EXPECT_NEAR(value(s, "source_energy_j"), 115.2, 1e-9);
  EXPECT_NEAR(value(s, "load_energy_j"), 110.592, 1e-9);
  EXPECT_NEAR(value(s, "internal_energy_j"), 4.608, 1e-9);
  EXPECT_NEAR(value(s, "energy_error_j"), 0.0, 1e-12);

  // Uneven steps and a topology written in place while running: the ledger still balances.
  for (int i = 0; i < 200; ++i) m.step_simulation(0.0137 * (i % 7 + 1));
  // Writing to the map directly takes effect on the next step and leaves the model running, unlike
  // set_connection, which pauses it.
  m.parameters["topology"] = "parallel";
  EXPECT_FALSE(m.paused);
  for (int i = 0; i < 200; ++i) m.step(0.031);
  s = m.measurements();
  EXPECT_NEAR(value(s, "energy_error_j"), 0.0, 1e-9);
  EXPECT_GT(value(s, "load_energy_j"), 110.592);

  // The totals must return bit for bit, so a tolerance would be too weak here. The saved model was
  // running, yet the loaded one is expected to be paused.
  const QVariantMap state = through_json(m.serialize_state());
  circuit_model target;
  ASSERT_EQ(target.load_state(state), "");
  EXPECT_TRUE(same_bits(target.source_energy_j, m.source_energy_j));
  EXPECT_TRUE(same_bits(target.load_energy_j, m.load_energy_j));
  EXPECT_TRUE(same_bits(target.internal_energy_j, m.internal_energy_j));
  EXPECT_TRUE(same_bits(target.elapsed, m.elapsed));
  EXPECT_TRUE(target.paused);
  EXPECT_EQ(target.measurements().value("topology").toString(), "parallel");

  target.reset();
  EXPECT_EQ(target.source_energy_j, 0.0);
  EXPECT_EQ(target.internal_energy_j, 0.0);
  // Configuring clears the ledger just as reset does, even when the new parameters are valid.
  m.configure(circuit_model::DEFAULTS);
  EXPECT_EQ(m.load_energy_j, 0.0);
}

TEST(circuit_model, hours_of_frame_steps_keep_the_ledger_balanced) {
  // An hour of 60 Hz frames near the top of the ranges: plain running sums drift by
  // milli-joules over such a run, compensated ones stay at rounding level.
  circuit_model m;
  ASSERT_EQ(m.configure(circuit({{"topology", "parallel"},
                                 {"voltage_v", 47.3},
                                 {"r1_ohm", 1.3},
                                 {"r2_ohm", 2.9},
                                 {"internal_ohm", 0.1}})),
            "");
  m.resume();
  // 216000 frames are 3600 s. The load is about 0.898 ohm, so roughly 2243 W flows and the source
  // total ends near 8.07e6 J. Doubles of that size are about 1e-9 apart, which leaves the 1e-7
  // limit below room for some hundred rounding units.
  for (int i = 0; i < 216000; ++i) m.step_simulation(1.0 / 60.0);
  EXPECT_GT(m.source_energy_j, 7e6);
  EXPECT_NEAR(value(m.measurements(), "energy_error_j"), 0.0, 1e-7);
  circuit_model restored;
  EXPECT_EQ(restored.load_state(through_json(m.serialize_state())), "");
  EXPECT_TRUE(same_bits(restored.internal_energy_j, m.internal_energy_j));
}

TEST(circuit_model, clock_rules_and_ignored_steps_leave_the_ledger) {
  circuit_model m;
  expect_clock_rules(m);
  // Taken after the clock helper has run the model, so the comparison is with whatever total it
  // left. A step while paused must add nothing to it.
  const double source = m.source_energy_j;
  m.pause();
  m.step(5.0);
  EXPECT_EQ(m.source_energy_j, source);
}

TEST(circuit_model, restore_refusals_leave_everything_untouched) {
  circuit_model saved;
  saved.resume();
  saved.step(10.0);
  // The base state holds 115.2 J source, 110.592 J load and 4.608 J internal after 10 s. Each row
  // spoils it in one respect, except where two faults show which check comes first. The 2e18 row
  // is balanced on purpose, so only the upper bound can refuse it.
  const QVariantMap good = saved.serialize();
  struct row {
    const char* name;
    QVariantMap state;
    QString message;
  } rows[] = {
      {"no parameters", without(good, "parameters"), "Missing circuit parameters."},
      {"parameters a list", with(good, {{"parameters", QVariantList{1}}}),
       "Missing circuit parameters."},
      {"bad parameters", with(good, {{"parameters", circuit({{"topology", "ring"}})}}), TOPOLOGY},
      {"source missing", without(good, "source_energy_j"), "Invalid saved circuit energy."},
      {"load negative", with(good, {{"load_energy_j", -1.0}}), "Invalid saved circuit energy."},
      {"internal text", with(good, {{"internal_energy_j", "4.608"}}),
       "Invalid saved circuit energy."},
      {"internal flag", with(good, {{"internal_energy_j", true}}), "Invalid saved circuit energy."},
      {"source NaN", with(good, {{"source_energy_j", NaN}}), "Invalid saved circuit energy."},
      {"source above 1e18",
       with(good, {{"source_energy_j", 2e18}, {"load_energy_j", 2e18}, {"internal_energy_j", 0.0}}),
       "Invalid saved circuit energy."},
      {"inconsistent", with(good, {{"load_energy_j", 110.592 - 0.002}}),
       "Circuit energy ledger is inconsistent."},
      {"energy checked before time", with(good, {{"load_energy_j", 1.0}, {"elapsed_s", -1.0}}),
       "Circuit energy ledger is inconsistent."},
      {"elapsed beyond bound", with(good, {{"elapsed_s", MAX_TIME_S * 2}}),
       "Invalid elapsed time."},
  };
  for (const row& r : rows) {
    // The model runs at 24 V with its own energy and time, so a partly applied state would differ
    // from the snapshot. A refused load must not pause it either.
    circuit_model m;
    m.configure(circuit({{"voltage_v", 24.0}}));
    m.resume();
    m.step(2.0);
    const QVariantMap before = m.serialize();
    EXPECT_EQ(m.load_state(r.state), r.message) << r.name;
    EXPECT_EQ(m.serialize(), before) << r.name;
    EXPECT_FALSE(m.paused) << r.name;
  }

  // Within tolerance: 0.001 J absolutely, or source * 1e-10 for large totals.
  circuit_model m;
  // An error of 0.0009 J is inside the absolute tolerance, while the 0.002 J in the table is
  // outside. At 1e13 J the relative tolerance is 1000 J, so 900 J off passes and 1100 J off fails.
  // The totals are compared with each other, not with the elapsed time or the circuit's power:
  // 1e13 J in 10 s is accepted.
  EXPECT_EQ(m.restore(with(good, {{"load_energy_j", 110.592 - 0.0009}})), "");
  EXPECT_EQ(m.restore(with(good, {{"source_energy_j", 1e13},
                                  {"load_energy_j", 1e13 - 900.0},
                                  {"internal_energy_j", 0.0}})),
            "");
  EXPECT_EQ(m.source_energy_j, 1e13);
  EXPECT_EQ(m.restore(with(good, {{"source_energy_j", 1e13},
                                  {"load_energy_j", 1e13 - 1100.0},
                                  {"internal_energy_j", 0.0}})),
            "Circuit energy ledger is inconsistent.");
}

TEST(circuit_model, connection_setter_pauses_and_keeps_the_ledger) {
  circuit_model m;
  m.resume();
  m.step(4.0);
  const double source = m.source_energy_j;
  // Both keys exist but are not connection flags, so the calls are ignored: no value changes and
  // the model keeps running.
  m.set_connection("topology", false);
  m.set_connection("voltage_v", true);
  EXPECT_FALSE(m.paused);
  EXPECT_EQ(m.parameters, circuit_model::DEFAULTS);

  // A real connection change pauses the model but keeps time and energy, so later steps continue
  // the same ledger under the new wiring.
  m.set_connection("bypass", true);
  EXPECT_TRUE(m.paused);
  EXPECT_EQ(m.elapsed, 4.0);
  EXPECT_EQ(m.source_energy_j, source);
  EXPECT_EQ(m.parameters.value("bypass"), QVariant(true));
  EXPECT_EQ(value(m.measurements(), "current_a"), 24.0);
  // Needed because the setter paused the model; without it the next step would add nothing. One
  // second of bypass then draws 12 V * 24 A = 288 J, while the load total stays at the 44.2368 J
  // of the first four seconds.
  m.resume();
  m.step(1.0);
  EXPECT_NEAR(m.source_energy_j - source, 12.0 * 24.0, 1e-9);
  EXPECT_NEAR(m.load_energy_j, 0.96 * 0.96 * 12.0 * 4.0, 1e-9);  // the bypass step adds none
}

TEST(circuit_model, self_check) {
  circuit_model m;
  m.configure(circuit({{"voltage_v", 30.0}}));
  EXPECT_TRUE(m.numerical_verification());  // a fresh default circuit, not this one
  // This check does read the circuit it is given, and its expected values hold for the defaults:
  // 30 V fails, as does an opened switch.
  EXPECT_FALSE(circuit_model::reference_case_holds(m));
  circuit_model fresh;
  EXPECT_TRUE(circuit_model::reference_case_holds(fresh));
  fresh.set_connection("switch_closed", false);
  EXPECT_FALSE(circuit_model::reference_case_holds(fresh));
}
