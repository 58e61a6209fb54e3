/*
 * Supplies nine further invention kinds, nine further missions and the rules that judge them. The
 * engine appends the rows to its own tables at program start, and during a test it passes the
 * merged parameters and the model's measurements to analyze. That function picks the judge for the
 * kind, which compares the measurements with the mission's goal and returns a verdict with
 * evidence text. The judges do not know whether a mission is running: they give a verdict for free
 * experiments too, and the engine discards it there. Nothing is stored between calls.
 */
#include "inventions/invention_extensions.h"

#include "inventions/evidence_format.h"

#include <QVariantList>

#include <cmath>
#include <numbers>

namespace {

// Built where they are used, so that kinds() needs no other static of this file.
QStringList galaxy_names() {
  // Order matters: galaxy() accepts the first two entries as its spirals, so a new name belongs at
  // the end or that rule has to change with it.
  return {"Milky Way-inspired", "Andromeda-inspired", "Elliptical galaxy", "Irregular galaxy",
          "Ring galaxy",        "Starburst galaxy",   "Whirlpool galaxy"};
}
// "Edge-on" is compared as plain text in galaxy(), so both spellings must stay the same.
QStringList view_names() { return {"Overview", "Spiral arm", "Core", "Edge-on"}; }

// Multiply by this to turn degrees into radians, divide to turn radians into degrees for display.
constexpr double DEG = std::numbers::pi / 180.0;

// An absent key reads as 0.0 without complaint, so a misspelled measurement shows up as a wrong
// verdict or a zero in the evidence, not as an error.
double num(const QVariantMap& values, const char* key) { return values.value(key).toDouble(); }

QString line(const char* templ, const QVariantList& values) {
  return evidence_format::line(QString::fromUtf8(templ), values);
}

// The engine reads exactly these two keys from what analyze returns.
QVariantMap result(bool passed, const QStringList& lines) {
  return {{"passed", passed}, {"evidence", evidence_format::join(lines)}};
}

// Computes the starting energy mgh + mv²/2 from the parameters and compares it with the model's
// potential plus kinetic energy at the end, so the check does not rest on a residual reported by
// the model. A drop from 19.62 m at 9.81 m/s² takes √(2 × 19.62 / 9.81) = 2 s and carries about
// 192.47 J.
QVariantMap gravity(const QVariantMap& p, const QVariantMap& m) {
  const double mass = num(p, "mass_kg");
  const double v0 = num(p, "velocity_m_s");
  const double e0 = mass * num(p, "gravity_m_s2") * num(p, "height_m") + 0.5 * mass * v0 * v0;
  const double e = num(m, "potential_j") + num(m, "kinetic_j");
  const double residual = e - e0;
  const double impact = num(m, "impact_time_s");
  // With the mission's fixed values, the ±0.02 s window admits heights from about 19.23 to 20.01
  // m. The mission runs for 6 s, longer than the 2.47 s fall from the 30 m maximum, so contact
  // falls within the test for any permitted height.
  return result(std::abs(impact - 2.0) <= 0.02 && std::abs(residual) < 1e-4,
                {line("First contact %.5f s · height %.3f m · velocity %.3f m/s",
                      {impact, num(m, "height_m"), num(m, "velocity_m_s")}),
                 line("Mechanical energy %.5f J · conservation residual %.8f J", {e, residual})});
}

// Takes no parameters because this kind has none; the duration is the player's whole design and
// shows up in the measurements.
QVariantMap orbits(const QVariantMap& m) {
  const double earth = num(m, "earth_angle_rad");
  const double period = num(m, "earth_period_s");
  // The duration must be shorter than one period, so a quarter reached after a full turn, such as
  // 1.25 periods or 456.57 days, does not count. The 0.3° tolerance equals about 0.304 days, which
  // accepts roughly 91.01 to 91.62 days.
  const bool passed = num(m, "time_s") < period &&
                      std::abs(earth - std::numbers::pi / 2.0) <= 0.3 * DEG;
  return result(passed,
                {line("Observation duration %.6f days", {num(m, "day")}),
                 line("Earth angle %.4f° · Moon angle %.4f°", {earth / DEG, num(m, "moon_angle_rad") / DEG}),
                 line("Fixed mean Earth period %.3f days; positions are model epochs, not current "
                      "observations.",
                      {period / 86400.0})});
}

// By the formula text the rate is the smallest of the three fractions, so reaching 0.6 takes at
// least 0.6 of each, and that already uses up the budget of 1.8. The equal split is therefore the
// one solution. The starter 1.0, 0.2, 0.2 totals 1.4 but reaches a rate of just 0.2.
QVariantMap plants(const QVariantMap& p, const QVariantMap& m) {
  const double total = num(p, "light") + num(p, "water") + num(p, "co2");
  const double rate = num(m, "rate");
  // The solution lies exactly on both limits, so the 1e-8 margins keep rounding in the sum or the
  // rate from rejecting it.
  return result(rate >= 0.6 - 1e-8 && total <= 1.8 + 1e-8,
                {line("Normalized rate %.4f · limiting: %s", {rate, m.value("limiting").toString()}),
                 line("Total resource allocation %.4f normalized units. Not a real growth rate.", {total})});
}

// Measures the straight-line distance from gripper to target, so any pair of joint angles that
// gets close enough passes. With the mission's links, shoulder 0° and elbow 90° give x = 0.70 ×
// sin 90° = 0.70 m and y = 0.85 × cos 0° = 0.85 m, which is the target in the brief.
QVariantMap robotics(QVariantMap& m) {
  const double x = num(m, "end_x_m");
  const double y = num(m, "end_y_m");
  const double error = std::hypot(x - invention_extensions::ROBOT_TARGET_X_M,
                                  y - invention_extensions::ROBOT_TARGET_Y_M);
  // Written into the caller's measurements, and so part of the test result in free experiments as
  // well; this is why `m` is not const here.
  m.insert("target_error_m", error);
  return result(error <= 0.025,
                {line("Gripper x %.5f m · y %.5f m", {x, y}),
                 line("Reach %.5f m · distance to mission target %.5f m", {num(m, "reach_m"), error})});
}

// By the formula text, 30 m/s and 1.225 kg/m³ give q = 551.25 Pa. A wing of 12 m² and 12 m span
// has aspect ratio 12; at 5° its CL is 0.5, so lift is 551.25 × 12 × 0.5 = 3307.5 N. CD is then
// about 0.0283 and drag about 187 N, which passes.
QVariantMap aeronautics(const QVariantMap& p, const QVariantMap& m) {
  const double lift = num(m, "lift_n");
  const double drag = num(m, "drag_n");
  // The size caps belong to the verdict: a 13 m² wing is still simulated and gets full evidence,
  // but cannot pass.
  const bool passed = lift >= 3000.0 && drag <= 300.0 && num(p, "area_m2") <= 12.0 && num(p, "span_m") <= 12.0;
  return result(passed,
                {line("Lift %.3f N · drag %.3f N", {lift, drag}),
                 line("Dynamic pressure %.3f Pa · CL %.4f · CD %.5f · aspect ratio %.3f",
                      {num(m, "q_pa"), num(m, "cl"), num(m, "cd"), num(m, "aspect")})});
}

// The storm brings 30 mm onto 100 m², or 3 m³, and 0.5 m³ of runoff is 5 mm, so the soil must take
// in at least 25 mm. Starting 20% full, a depth of 32 mm has 25.6 mm free and leaves 0.44 m³ of
// runoff, while 31 mm has 24.8 mm free and leaves 0.52 m³, which fails. The infiltration capacity
// must also be at least 25 mm/h.
QVariantMap earth_science(const QVariantMap& p, const QVariantMap& m) {
  const double runoff_m3 = num(m, "runoff_m3");
  const double balance = num(m, "balance_mm");
  // An infiltration capacity of 25 mm/h lands exactly on 0.5 m³, hence the small margin. The water
  // balance must close as well, and the two caps from the brief are judged here instead of being
  // refused beforehand.
  const bool passed = runoff_m3 <= 0.5 + 1e-8 && std::abs(balance) < 1e-8 &&
                      num(p, "capacity_mm") <= 80.0 && num(p, "infiltration_mm_h") <= 40.0;
  return result(passed,
                {line("Rain %.3f mm · infiltrated %.3f mm · runoff %.3f mm (%.4f m³)",
                      {num(m, "rain_mm"), num(m, "infiltrated_mm"), num(m, "runoff_mm"), runoff_m3}),
                 line("Soil %.2f%% full · water-balance residual %.8f mm",
                      {num(m, "soil_fraction") * 100.0, balance})});
}

// The goal is 60 / 0.75 = 80 beats per minute. Among whole rates just 80 fits, since 79 gives
// 0.7595 s and 81 gives 0.7407 s, both more than 0.005 s away. In the mission's 6 s that makes 8
// illustrated cycles. `seconds` is used for the evidence text alone.
QVariantMap heart(const QVariantMap& m, double seconds) {
  const double period = num(m, "period_s");
  return result(std::abs(period - 0.75) <= 0.005,
                {line("Illustration rate %.2f beats/min · interval %.5f s", {num(m, "heart_rate_bpm"), period}),
                 line("%.4f illustrated cycles in %.2f seconds. No medical inference.",
                      {num(m, "beats_elapsed"), seconds})});
}

// Carbon dioxide is the match. Water also has three atoms and two bonds, so the atom and bond
// counts are not enough; the geometry name and the angle tell the two apart. The angle may differ
// from 180° by 0.0018°, which leaves room for rounding alone.
QVariantMap molecules(const QVariantMap& m) {
  const QString geometry = m.value("geometry").toString();
  const double angle = num(m, "angle_deg");
  const int atoms = m.value("atoms").toInt();
  const int bonds = m.value("bonds").toInt();
  const bool passed = geometry == QLatin1String("Linear") && atoms == 3 && bonds == 2 &&
                      std::abs(angle - 180.0) <= 1e-5 * 180.0;
  return result(passed, {line("Geometry: %s · bond angle %.4f°", {geometry, angle}),
                         line("Atoms %d · bond connections %d. Fixed idealized geometry only.", {atoms, bonds})});
}

// Judges the chosen settings from the parameters, while the evidence quotes the model's
// measurements. The Whirlpool preset does not count, as just the first two names are accepted.
// Flight speed is reported but has no influence on the verdict.
QVariantMap galaxy(const QVariantMap& p, const QVariantMap& m) {
  const QString preset = p.value("galaxy").toString();
  const QStringList names = galaxy_names();
  const bool spiral = preset == names.at(0) || preset == names.at(1);
  const bool passed = spiral && p.value("view").toString() == QLatin1String("Edge-on");
  return result(passed,
                {line("Preset: %s", {m.value("galaxy")}),
                 line("Observation view: %s · flight speed %.1f display units/s",
                      {m.value("view"), num(m, "flight_speed")}),
                 line("Setup checked only. Open the actual explorer and record your own observations; "
                      "no real distances or dynamics are inferred.",
                      {})});
}

}  // namespace

// Copies for users of the class. kinds() calls the name functions directly because the engine may
// need it before these two constants are initialised.
const QStringList invention_extensions::GALAXIES = galaxy_names();
const QStringList invention_extensions::VIEWS = view_names();

// The engine calls this while filling its own tables at program start, so the rows sit in a
// function-local static that is built on first use. List order is catalogue order after solar,
// circuit and gears. A kind added here also needs a branch in analyze, otherwise its tests run but
// fail with empty evidence.
const QList<invention_kind>& invention_extensions::kinds() {
  static const QList<invention_kind> KINDS = {
      {"gravity", "gravity_model", "Vacuum drop tower",
       QString::fromUtf8(
           "Vacuum free fall: y = h + v₀t − gt²/2; v = v₀ − gt. Mechanical energy = mgy + mv²/2. "
           "Motion stops at first contact; the model predicts no drag, bounce or impact force."),
       {{"height_m", "Release height (m)", 1, 30, 0.01},
        {"velocity_m_s", "Initial upward velocity (m/s)", -10, 10, 0.1},
        {"gravity_m_s2", "Gravity (m/s²)", 0.1, 25, 0.01}, {"mass_kg", "Mass (kg)", 0.1, 100, 0.1}},
       {},
       {}},
      {"orbits", "orbit_model", "Solar-system observation",
       QString::fromUtf8(
           "Circular teaching positions use angle = 2πt / documented mean period; speed = 2πr/T. "
           "The orbital parameters are fixed: you choose a duration to save an observation epoch "
           "(86400 seconds is one day, and typed arithmetic such as 91.314*86400 is accepted). "
           "Display distances are compressed; there is no N-body gravity or live ephemeris."),
       {},
       {},
       {}},
      {"plants", "plant_model", "Plant resource experiment",
       QString::fromUtf8(
           "Normalized resource model: illustrated rate = min(light, water, CO₂). The smallest "
           "resource limits the rate, and ties are possible. The fractions are dimensionless "
           "teaching values, not measured photosynthesis rates or predicted growth."),
       {{"light", "Light fraction (dimensionless)", 0, 1, 0.05},
        {"water", "Water fraction (dimensionless)", 0, 1, 0.05},
        {"co2", "CO₂ fraction (dimensionless)", 0, 1, 0.05}},
       {},
       {}},
      {"robotics", "robotics_model", "Two-link robot arm",
       QString::fromUtf8(
           "Planar forward kinematics: x = L₁sin(θ₁) + L₂sin(θ₁+θ₂); y = L₁cos(θ₁) + L₂cos(θ₁+θ₂). "
           "Reach cannot exceed L₁+L₂; there is no actuator, load, collision or strength calculation."),
       {{"shoulder_deg", "Shoulder angle (degrees)", -90, 90, 1},
        {"elbow_deg", "Elbow angle (degrees)", -135, 135, 1},
        {"link_1_m", "First link length (m)", 0.2, 1.5, 0.01},
        {"link_2_m", "Second link length (m)", 0.2, 1.5, 0.01}},
       {},
       {}},
      {"aeronautics", "aeronautics_model", "Wing force experiment",
       QString::fromUtf8(
           "q = ρv²/2; lift = q S CL; drag = q S CD, with the assumed coefficients CL = 0.1 × angle "
           "in degrees and CD = 0.02 + CL²/(π × 0.8 × aspect ratio). Attached low-speed flow only, "
           "angles within ±10° and aspect ratio ≥3; not CFD, flight stability or a certified "
           "airfoil model."),
       {{"speed_m_s", "Air speed (m/s)", 0, 80, 1}, {"angle_deg", "Wing angle (degrees)", -10, 10, 0.1},
        {"area_m2", "Wing area (m²)", 1, 30, 0.1}, {"span_m", "Wing span (m)", 6, 20, 0.1},
        {"density_kg_m3", "Air density (kg/m³)", 0.2, 1.5, 0.001}},
       {},
       {}},
      {"earth_science", "earth_science_model", "Rainfall and runoff",
       QString::fromUtf8(
           "Rain depth = rainfall rate × hours. Infiltration is limited by the rain, the "
           "infiltration capacity and the remaining soil storage; runoff = rainfall − stored "
           "infiltration; volume = depth × area / 1000 for mm and m². One constant storm: no "
           "drainage, evaporation, groundwater routing or flood prediction."),
       {{"rain_mm_h", "Rainfall (mm/h)", 0, 100, 1},
        {"infiltration_mm_h", "Infiltration capacity (mm/h)", 0, 100, 1},
        {"capacity_mm", "Soil storage depth (mm)", 5, 200, 1},
        {"initial_fraction", "Initial stored fraction", 0, 1, 0.05},
        {"area_m2", "Catchment area (m²)", 10, 1000, 10}},
       {},
       {}},
      {"heart", "heart_visual_model", "Heart timing illustration",
       QString::fromUtf8(
           "Illustration period = 60 / beats per minute; illustrated cycles = time / period. The "
           "rate controls an educational animation; it predicts no blood flow, cardiac output, "
           "disease, fitness or medically appropriate rate."),
       {{"heart_rate_bpm", "Illustration rate (beats/min)", 40, 180, 1}},
       {},
       {}},
      {"molecules", "molecule_data", "Molecular geometry observation",
       QString::fromUtf8(
           "Fixed idealised geometries from the molecule studio: water is bent at 104.5°, carbon "
           "dioxide is linear at 180° and methane is tetrahedral at arccos(−1/3) ≈ 109.47°. Bond "
           "lengths and atom sizes are symbolic; there is no molecular dynamics, force field, "
           "reaction or synthesis."),
       {},
       {},
       {{"molecule", {"water", "carbon_dioxide", "methane"}}}},
      {"galaxy", "galaxy_experiment_model", "Galaxy observation setup",
       QString::fromUtf8(
           "A galaxy preset, an observation angle and a display flight speed are saved. They are "
           "the same procedural artistic views as the telescope's galaxy studio, not measured star "
           "positions, distances or gravity. The setup check judges the selected view only, not "
           "whether you visited it: open it in 3D and add your own observations to the journal."),
       {{"flight_speed", "Flight speed (display units/s)", 0.5, 200, 0.5}},
       {},
       {{"galaxy", galaxy_names()}, {"view", view_names()}}},
  };
  return KINDS;
}

// Mission order continues the path after the engine's four. The goals in the briefs are repeated
// in the judges above and the given conditions in the fixed values, so a change has to reach all
// of them. orbital_quarter lets the player choose the duration, and evaluate then ignores its
// 86400 s; a single day would turn Earth by just 360 / 365.256 ≈ 0.99°, nowhere near the goal.
const QList<mission_definition>& invention_extensions::missions() {
  static const QList<mission_definition> MISSIONS = {
      {"drop_timing", "Time a two-second vacuum drop", "gravity", 6.0,
       QString::fromUtf8(
           "Choose a release height so that the ball first touches the ground after 2.00 ± 0.02 s, "
           "with gravity 9.81 m/s², no initial velocity and a 1 kg mass. Check that mechanical "
           "energy is conserved. The model has no air resistance or impact force."),
       {{"gravity_m_s2", 9.81}, {"velocity_m_s", 0.0}, {"mass_kg", 1.0}},
       {},
       false},
      {"orbital_quarter", "Find a quarter of Earth's orbit", "orbits", 86400.0,
       QString::fromUtf8(
           "Choose an observation duration that places Earth 90° ± 0.3° from its starting "
           "direction; the documented mean period is 365.256 days. Enter seconds or arithmetic "
           "such as days*86400, save the setup and open the solar-system studio. The model gives "
           "epochs of a teaching orbit, not today's sky."),
       {},
       {},
       true},
      {"balanced_resources", "Balance limited plant resources", "plants", 60.0,
       QString::fromUtf8(
           "With a total resource budget of 1.8 normalised units, reach a model rate of at least "
           "0.6. Balance light, water and CO₂ rather than oversupplying one of them. The values "
           "are dimensionless teaching values."),
       {},
       {{"light", 1.0}, {"water", 0.2}, {"co2", 0.2}},
       false},
      {"robot_target", "Position a robot gripper", "robotics", 1.0,
       QString::fromUtf8(
           "Set the two joint angles so that the gripper reaches x = 0.70 m, y = 0.85 m within "
           "0.025 m, with links of 0.85 m and 0.70 m. More than one joint configuration works. "
           "The model has no load or motor dynamics."),
       {{"link_1_m", 0.85}, {"link_2_m", 0.7}},
       {},
       false},
      {"wing_efficiency", "Meet a wing-force target", "aeronautics", 1.0,
       QString::fromUtf8(
           "At 30 m/s and an air density of 1.225 kg/m³, produce at least 3000 N of lift with at "
           "most 300 N of drag. The wing area may be at most 12 m² and the span at most 12 m, "
           "within the small-angle limits. This is not an aircraft safety assessment."),
       {{"speed_m_s", 30.0}, {"density_kg_m3", 1.225}},
       {},
       false},
      {"rain_garden", "Reduce catchment runoff", "earth_science", 3600.0,
       QString::fromUtf8(
           "A 30 mm storm falls in one hour on a 100 m² catchment whose soil starts 20% full. Keep "
           "the runoff at or below 0.5 m³, with an infiltration capacity of at most 40 mm/h and a "
           "soil storage of at most 80 mm, and account for all of the water. The model does not "
           "forecast floods or size drains."),
       {{"rain_mm_h", 30.0}, {"initial_fraction", 0.2}, {"area_m2", 100.0}},
       {},
       false},
      {"heart_period", "Set the heartbeat illustration timing", "heart", 6.0,
       QString::fromUtf8(
           "Set the animation to a beat interval of 0.75 s (± 0.005 s): work out the matching "
           "beats per minute and check the illustrated cycles after 6 seconds. This is a timing "
           "lesson, not a health recommendation."),
       {},
       {},
       false},
      {"linear_molecule", "Identify a linear molecule", "molecules", 1.0,
       QString::fromUtf8(
           "Choose the available idealised structure with three atoms, two bond connections and a "
           "180° bond angle. Open its geometry in 3D and note how it differs from water and "
           "methane. This is identification, not synthesis."),
       {},
       {},
       false},
      {"galaxy_edge", "Configure an edge-on spiral observation", "galaxy", 1.0,
       QString::fromUtf8(
           "Select a Milky Way-inspired or Andromeda-inspired spiral and the Edge-on view, open it "
           "in the galaxy studio and write your observations in the journal. The check verifies "
           "the selection only; it does not prove a visit."),
       {},
       {},
       false},
  };
  return MISSIONS;
}

// Dispatches on the kind id, which must match a row of kinds(). Parameters and measurements come
// from a test that has already run, so nothing is validated here. `m` is writable for the sake of
// robotics, and `seconds` is the duration actually run, which a mission may have set.
QVariantMap invention_extensions::analyze(const QString& kind, const QVariantMap& p, QVariantMap& m,
                                          double seconds) {
  if (kind == QLatin1String("gravity")) return gravity(p, m);
  if (kind == QLatin1String("orbits")) return orbits(m);
  if (kind == QLatin1String("plants")) return plants(p, m);
  if (kind == QLatin1String("robotics")) return robotics(m);
  if (kind == QLatin1String("aeronautics")) return aeronautics(p, m);
  if (kind == QLatin1String("earth_science")) return earth_science(p, m);
  if (kind == QLatin1String("heart")) return heart(m, seconds);
  if (kind == QLatin1String("molecules")) return molecules(m);
  if (kind == QLatin1String("galaxy")) return galaxy(p, m);
  // An unknown kind gets a failed verdict with empty evidence in the usual shape, so the caller
  // needs no special case.
  return {{"passed", false}, {"evidence", QString()}};
}
