/*
 * Turns a map of named measurements into the text a studio shows, one line at a time. readings()
 * and mechanism() each pick a branch by studio id, while gear_readings() serves a single layout;
 * all three collect lines in a QStringList and join them with newlines at the end. Numbers pass
 * through the small helpers at the top, which look up a key and format it, and same() decides
 * whether a captured comparison was taken under matching conditions. No state is kept between
 * calls, so the text depends on the arguments alone.
 */
#include "app/studio_readings.h"

#include "engine/core/text_format.h"

#include <QStringList>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

// A missing key or a value that cannot be converted yields 0.0 without any error, so a misspelled
// key shows up as a plausible zero in the text. Keys must match the model's measurement names
// exactly.
double num(const QVariantMap& m, const char* key) {
  return m.value(key).toDouble();
}
// printf-style readings through the game's formatter (a value that rounds to zero reads
// "0.000", never "-0.000").
template <typename... Values>
QString fmt(const char* pattern, Values... values) {
  // The patterns contain characters such as "²", "Δ" and "·", hence the explicit UTF-8 decoding.
  // Each value is wrapped in a QVariant that keeps its type, so an int goes in as an int for %d.
  // The pattern is an ordinary argument here, so the compiler does not check it against the number
  // or types of the values.
  return text_format::format(QString::fromUtf8(pattern), QVariantList{QVariant(values)...});
}

// Converts a stored angle from radians to degrees with two decimals, e.g. 1.5708 gives "90.00".
// The result has no unit, so the caller appends "°", and the angle is not wrapped to one turn.
QString deg(const QVariantMap& m, const char* key) {
  return fmt("%.2f", qRadiansToDegrees(num(m, key)));
}

}  // namespace

bool studio_readings::same(double a, double b) {
  return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)});
}

QString studio_readings::robot_stage(int index) {
  // The order is the meaning: the position in this table is the stage index.
  static const char* STAGES[] = {"Moving to pickup",    "Gripping parcel", "Lifting parcel",
                                 "Transferring to bin", "Dropping parcel", "Returning to infeed"};
  // An index outside the table is pulled to the nearest end, so -1 reads as the first stage and 7
  // as the last. The upper bound 5 is tied to the six entries above and must change together with
  // them.
  return STAGES[std::clamp(index, 0, 5)];
}

// The branches are exclusive, and an id that matches none of them returns an empty string.
// `parameters` and `comparison` are read only in the circuit and solar branches; the others depend
// on `m` and, in most cases, `paused`.
QString studio_readings::readings(const QString& id, const QVariantMap& m, bool paused,
                                  const QVariantMap& parameters, const QVariantMap& comparison) {
  QStringList lines;
  if (id == "aeronautics") {
    lines << (paused ? "PAUSED" : "WIND ON") << fmt("t = %.1f s", num(m, "time_s"))
          << fmt("Dynamic pressure %.2f Pa", num(m, "q_pa"))
          << fmt("Aspect ratio %.2f", num(m, "aspect"))
          << fmt("Lift coefficient %+.3f", num(m, "cl"))
          << fmt("Drag coefficient %.4f", num(m, "cd")) << fmt("Lift %+.2f N", num(m, "lift_n"))
          << fmt("Drag %.2f N", num(m, "drag_n")) << "Assumed CL = 0.1 × angle (deg)"
          << "CD = 0.02 + CL² / (π × 0.8 × AR)";
  } else if (id == "earth_science") {
    // Saturation is tested before the pause, so a paused run on saturated soil still reads
    // "SATURATED". The soil fraction is scaled for display: 0.25 appears as 25.0%.
    lines << (m.value("saturated").toBool() ? "SATURATED"
              : paused                      ? "PAUSED"
                                            : "RAIN EXPERIMENT")
          << fmt("Model time %.1f min", num(m, "minutes"))
          << fmt("Rain received %.2f mm", num(m, "rain_mm"))
          << fmt("Infiltrated %.2f mm", num(m, "infiltrated_mm"))
          << fmt("Soil water %.2f mm (%.1f%%)", num(m, "soil_mm"), num(m, "soil_fraction") * 100)
          << fmt("Runoff %.2f mm / %.3f m³", num(m, "runoff_mm"), num(m, "runoff_m3"))
          << fmt("Infiltration now %.2f mm/h", num(m, "infiltration_rate"))
          << fmt("Runoff now %.2f mm/h", num(m, "runoff_rate"))
          << fmt("Water-balance error %.8f mm", num(m, "balance_mm"));
  } else if (id == "circuit") {
    // The + binds tighter than <<, so the topology name joins the time on one line instead of
    // becoming its own entry. The status text comes from the model, and `paused` has no effect in
    // this branch. The balance error gets eight decimals so that a small residual does not round
    // away.
    lines << m.value("status").toString()
          << fmt("t = %.2f s · ", num(m, "time_s")) + m.value("topology").toString()
          << fmt("Source / terminal %.2f / %.2f V", num(m, "source_voltage_v"),
                 num(m, "terminal_voltage_v"))
          << fmt("Total current %.4f A", num(m, "current_a"))
          << fmt("I1 / I2 %.4f / %.4f A", num(m, "i1_a"), num(m, "i2_a"))
          << fmt("V1 / V2 %.3f / %.3f V", num(m, "v1_v"), num(m, "v2_v"))
          << fmt("Load / internal %.3f / %.3f W", num(m, "load_power_w"),
                 num(m, "internal_power_w"))
          << fmt("Energy supplied %.3f J", num(m, "source_energy_j"))
          << fmt("Power balance error %.8f W", num(m, "power_error_w"));
    // Differences are current minus captured: 0.5 A now against 0.4 A captured reads "+0.1000 A".
    // The forced sign shows the direction of the change.
    if (!comparison.isEmpty()) {
      const QVariantMap c = comparison.value("conditions").toMap();
      lines << fmt("Δ current %+.4f A · Δ load %+.3f W",
                   num(m, "current_a") - num(comparison, "current_a"),
                   num(m, "load_power_w") - num(comparison, "load_power_w"));
      // Only the source's voltage and internal resistance are checked. A change of load resistors
      // or topology therefore still reads as the same source, and its effect is what the
      // difference line shows.
      const bool same_source = same(num(parameters, "voltage_v"), num(c, "voltage_v")) &&
                               same(num(parameters, "internal_ohm"), num(c, "internal_ohm"));
      lines << (same_source ? "Same source conditions" : "SOURCE CONDITIONS DIFFER");
    }
  } else if (id == "solar") {
    // The state of charge is a fraction in the map and is multiplied by 100 here, so 0.8 reads
    // 80.0%. The signed format keeps the direction of the battery current visible.
    lines << m.value("status").toString()
          << fmt("t = %.1f s  ·  Bus %.1f V", num(m, "time_s"), num(m, "bus_voltage_v"))
          << fmt("PV available / used %.1f / %.1f W", num(m, "available_pv_w"), num(m, "pv_used_w"))
          << fmt("Load %.1f W · %.2f A", num(m, "load_delivered_w"), num(m, "load_current_a"))
          << fmt("Battery %.1f%% · %.0f J", num(m, "soc") * 100, num(m, "energy_j"))
          << fmt("Battery bus current %+.2f A", num(m, "battery_current_a"))
          << fmt("Unmet load %.1f W", num(m, "load_unmet_w"))
          << fmt("Energy balance error %.6f J", num(m, "balance_error_j"));
    if (!comparison.isEmpty()) {
      const QVariantMap c = comparison.value("conditions").toMap();
      lines << fmt("Δ used PV %+.1f W · Δ load %+.1f W",
                   num(m, "pv_used_w") - num(comparison, "pv_used_w"),
                   num(m, "load_delivered_w") - num(comparison, "load_delivered_w"));
      // All three conditions must agree within the tolerance of same(). Any other parameter may
      // differ without changing the verdict line.
      const bool same_conditions =
          same(num(parameters, "irradiance_w_m2"), num(c, "irradiance_w_m2")) &&
          same(num(parameters, "cell_temperature_k"), num(c, "cell_temperature_k")) &&
          same(num(parameters, "load_w"), num(c, "load_w"));
      lines << (same_conditions ? "Same sunlight, temperature and load"
                                : "COMPARISON CONDITIONS DIFFER");
    }
  } else if (id == "gravity") {
    // Contact takes precedence over the pause in the heading, and the same flag adds the
    // explanatory line further down.
    const bool impact = m.value("impact").toBool();
    lines << (impact   ? "AT FIRST CONTACT"
              : paused ? "PAUSED"
                       : "FALLING")
          << fmt("t = %.3f s", num(m, "time_s")) << fmt("Height = %.3f m", num(m, "height_m"))
          << fmt("Velocity = %+.3f m/s", num(m, "velocity_m_s"))
          << fmt("Potential = %.3f J", num(m, "potential_j"))
          << fmt("Kinetic = %.3f J", num(m, "kinetic_j"))
          << fmt("Impact time = %.3f s", num(m, "impact_time_s"));
    // The two literals are joined by the compiler into one entry, so this adds a single line. The
    // acceleration that follows is outside the condition and is shown in either case.
    if (impact)
      lines << "Velocity and energy shown just before impact. Collision is not simulated. "
               "Reset to release again.";
    lines << fmt("Acceleration = %.3f m/s²", num(m, "acceleration_m_s2"));
  } else if (id == "orbits") {
    // Both periods are fixed text, not measurements, so they do not follow a change in the model.
    // The speed is converted from m/s to km/s: 29780 reads 29.78.
    lines << (paused ? "PAUSED" : "ADVANCING") << fmt("Elapsed = %.2f days", num(m, "day"))
          << "Earth angle = " + deg(m, "earth_angle_rad") + "°"
          << "Moon angle = " + deg(m, "moon_angle_rad") + "°"
          << "Earth period = 365.256 d"
          << "Moon period = 27.3217 d"
          << fmt("Earth orbital speed ≈ %.2f km/s", num(m, "earth_speed_m_s") / 1000.0);
  } else if (id == "heart") {
    lines << QString("%1 · SCHEMATIC").arg(paused ? "PAUSED" : "ILLUSTRATING")
          << fmt("Rate = %.0f beats/min", num(m, "heart_rate_bpm"))
          << fmt("Cycle duration = %.3f s", num(m, "period_s"))
          << fmt("Illustration time = %.2f s", num(m, "time_s"))
          << "No measured blood speed, pressure"
          << "or clinical outputs.";
  } else if (id == "molecules") {
    // The counts are read with toInt() rather than num() because %d needs integers.
    lines << m.value("name").toString() << m.value("geometry").toString() + " geometry"
          << fmt("Bond angle ≈ %.2f°", num(m, "angle_deg"))
          << fmt("%d atoms · %d bonded pairs", m.value("atoms").toInt(),
                               m.value("bonds").toInt());
  } else if (id == "plants" || id == "biology_lab") {
    lines << (paused ? "PAUSED" : "RUNNING") << fmt("t = %.2f s", num(m, "time_s"))
          << fmt("Relative photosynthesis rate = %.0f%%", num(m, "rate") * 100)
          << "Limiting resource(s): " + m.value("limiting").toString() << "Animation is schematic";
  } else if (id == "robotics") {
    // A pause hides the demo heading: a running demo that is paused reads "PAUSED". The task line
    // is printed whether or not the demo runs, and without a demo_stage key it falls back to stage
    // 0. For the parcel, carrying is tested before delivered, so it wins if both are set.
    const bool demo = m.value("demo_running").toBool();
    lines << (demo && !paused ? "AUTO SORTING"
              : paused        ? "PAUSED"
                              : "RUNNING")
          << "TASK: " + robot_stage(m.value("demo_stage").toInt())
          << fmt("Shoulder %+.1f°   Elbow %+.1f°", num(m, "shoulder_deg"), num(m, "elbow_deg"))
          << fmt("Gripper X %.2f m   Y %.2f m", num(m, "end_x_m"), num(m, "end_y_m"))
          << fmt("Reach %.2f m", num(m, "reach_m"))
          << QString("Parcel: ") + (m.value("demo_carrying").toBool()    ? "in gripper"
                                    : m.value("demo_delivered").toBool() ? "in bin"
                                                                         : "on infeed");
  }
  return lines.join('\n');
}

// Works like readings() but takes the assembled flag as an argument, since the first line combines
// it with the pause state.
QString studio_readings::gear_readings(const QVariantMap& m, bool paused, bool assembled,
                                       const QVariantMap& baseline) {
  QStringList lines;
  lines
      << QString("%1  |  %2").arg(paused ? "PAUSED" : "RUNNING", assembled ? "MESHED" : "SEPARATED")
      << fmt("t = %.2f s   ratio = %.3f", num(m, "time_s"), num(m, "ratio"))
      << fmt("ω in   %+.3f rad/s", num(m, "input_rad_s"))
      << fmt("ω out %+.3f rad/s", num(m, "output_rad_s"))
      << fmt("τ out   %.3f N·m", num(m, "output_torque_nm"))
      << fmt("P in / out   %.3f / %.3f W", num(m, "input_power_w"), num(m, "output_power_w"))
      << fmt("Dissipated   %.3f W", num(m, "loss_w"));
  // An empty baseline leaves the comparison out entirely; otherwise the differences are current
  // minus baseline.
  if (!baseline.isEmpty()) {
    lines << fmt("Δω out = %+.3f rad/s", num(m, "output_rad_s") - num(baseline, "output_rad_s"))
          << fmt("Δτ out = %+.3f N·m",
                 num(m, "output_torque_nm") - num(baseline, "output_torque_nm"));
    // The input speed and torque are looked up directly in the baseline's measurements, not in a
    // nested `conditions` map as for circuit and solar. A different output alone does not count as
    // a changed condition.
    const bool same_input = same(num(m, "input_rad_s"), num(baseline, "input_rad_s")) &&
                            same(num(m, "input_torque_nm"), num(baseline, "input_torque_nm"));
    lines << (same_input ? "Same input conditions" : "Input conditions differ");
  }
  return lines.join('\n');
}

// Mixes fixed explanations with a few live values from `m`, so it has to be called again whenever
// the measurements change. The formulas are only text and are not evaluated here: a change to a
// model's equations must be repeated in these strings by hand.
QString studio_readings::mechanism(const QString& id, const QVariantMap& m,
                                   const QVariantMap& parameters) {
  QStringList lines;
  if (id == "solar") {
    // The appliance line sets the delivered power from the measurements against the requested
    // load_w from the parameters, so a shortfall is visible next to the unmet figure. Empty
    // strings in the list become blank lines that separate the sections.
    lines << "1. PV available = rated W × sunlight/1000 × [1 − 0.004 × (cell K − 298.15)]."
          << "2. The controller supplies the 12 V bus after its conversion loss."
          << "3. The appliance takes its power; a surplus charges the battery and a deficit "
             "draws from storage."
          << "4. Full storage curtails PV; empty storage sheds the unmet load."
          << ""
          << "Now: " + m.value("status").toString()
          << fmt("PV used %.1f W; controller loss %.1f W.", num(m, "pv_used_w"),
                 num(m, "controller_loss_w"))
          << fmt("Appliance %.1f / %.1f W; unmet %.1f W.", num(m, "load_delivered_w"),
                               num(parameters, "load_w"), num(m, "load_unmet_w"))
          << fmt("Battery bus power %+.1f W (+ charging). Stored-energy rate %+.1f W.",
                 num(m, "battery_bus_w"), num(m, "battery_rate_w"))
          << fmt("Battery loss %.1f W; curtailed PV %.1f W.", num(m, "battery_loss_w"),
                 num(m, "pv_curtailed_w"))
          << fmt("Load current = delivered W / 12 V = %.2f A.", num(m, "load_current_a")) << ""
          << "Gold dots show PV and load power, green battery charging, blue discharge; dot "
             "speed is symbolic. Charge and discharge efficiencies are 90 %. A fixed nominal "
             "bus and a constant-power appliance: no motor, chemistry, inverter or AC model.";
  } else if (id == "plants" || id == "biology_lab") {
    // The minimum is not computed here; the line prints the model's `rate`. By the stated rule,
    // light 0.8, water 0.5 and CO₂ 0.9 give 0.50, which readings() shows as 50%.
    lines << "1. Roots take up water; the xylem carries it to the leaves."
          << "2. Leaves capture light; CO₂ enters through the stomata."
          << "3. The light reactions split water, releasing O₂ and supplying ATP/NADPH; the "
             "Calvin cycle uses CO₂ to make sugar precursors."
          << "4. The phloem distributes the sugars through the plant."
          << ""
          << fmt("Teaching rule: rate = min(light, water, CO₂) = %.2f. Limiting: ",
                               num(m, "rate")) +
                 m.value("limiting").toString() + "."
          << "Summary: 6CO₂ + 6H₂O + light → C₆H₁₂O₆ + 6O₂."
          << "Growth, respiration and temperature are not modelled.";
  } else if (id == "circuit") {
    // Worked through these rules, 12 V with 1 Ω internal and two 10 Ω resistors gives 12 / 21 =
    // 0.571 A in series, and 12 / 6 = 2 A with a terminal voltage of 10 V in parallel.
    lines << "1. Close the source switch and connect a complete path."
          << "2. Series: Req = R1 + R2. Parallel: 1/Req = 1/R1 + 1/R2."
          << "3. I = emf / (internal R + Req)."
          << "4. Terminal V = emf − I × internal R."
          << ""
          << fmt("Now: I = %.4f A; terminal V = %.3f V.", num(m, "current_a"),
                 num(m, "terminal_voltage_v"))
          << "Source power equals load power plus the internal loss."
          << "Try opening a resistor, then compare series and parallel."
          << "The model solves steady DC at once; Run accumulates energy.";
  } else if (id == "molecules") {
    // The choice follows the selected parameter, not the measured name. Anything other than the
    // two ids tested, including a missing value, gets the water text, so a new molecule needs its
    // own branch.
    const QString molecule = parameters.value("molecule").toString();
    if (molecule == "carbon_dioxide")
      lines << "Carbon dioxide: two electron regions around carbon (a double bond counts as "
               "one) point in opposite directions, so the molecule is linear, 180°.";
    else if (molecule == "methane")
      lines << "Methane: four bonding regions around carbon spread into a tetrahedron of "
               "about 109.47°.";
    else
      lines << "Water: two bonding regions and two lone pairs on oxygen give a bent H–O–H "
               "shape of about 104.5°.";
    lines << ""
          << "Sticks are covalent bonds; double sticks show a double bond."
          << "Run rotates the camera; Step turns it 15°."
          << "Choose another molecule and click atoms to inspect them."
          << "Challenge: find the linear molecule."
          << "The viewer does not simulate reactions or electron motion.";
  } else if (id == "robotics") {
    // Angles in these formulas are measured from the vertical: with both at zero, x is 0 and y is
    // L1 + L2. theta2 is relative to the first link, which is why the second terms use the sum.
    lines << "LIVE SORTING DEMO"
          << "1. The moving infeed brings a parcel to the pickup point."
          << "2. The gripper closes, lifts the parcel and carries it across the cell."
          << "3. The arm places it in the bin and returns for the next one."
          << ""
          << "x = L1 sin(theta1) + L2 sin(theta1+theta2); y = L1 cos(theta1) + L2 "
             "cos(theta1+theta2)."
          << fmt("Gripper position: X %.2f m, Y %.2f m.", num(m, "end_x_m"), num(m, "end_y_m"))
          << "Try the sample buttons. The parcel is a visual aid; collision and motor dynamics "
             "are not simulated.";
  }
  return lines.join('\n');
}
