/*
 * Holds the catalogue of invention kinds and guided missions, and tests a player's design on a
 * fresh simulation model. The rows defined here come first, those of invention_extensions are
 * appended, and the class tables are filled from both at program start. A caller usually looks a
 * row up, builds a starter set, checks it and then calls evaluate. That call goes through key,
 * duration and mission checks, lays the mission's fixed values over the design, checks the values,
 * steps the model once and hands its measurements to a judging function for verdict and evidence.
 * No test leaves state behind, and refusals come back as text or as a map holding just an error
 * entry.
 */
#include "inventions/invention_engine.h"

#include "inventions/evidence_format.h"
#include "inventions/invention_extensions.h"
#include "inventions/invention_models.h"

#include <QVariantList>

#include <cmath>

const QString invention_engine::UNSUPPORTED_KIND = QStringLiteral("Unsupported invention type.");
const QString invention_engine::NOT_AVAILABLE =
    QStringLiteral("This experiment type is not available in this version of the game yet.");
const QString invention_engine::WRONG_KEY_COUNT =
    QStringLiteral("The design must contain exactly this model's components and parameters.");
const QString invention_engine::UNKNOWN_KEY = QStringLiteral("Unknown design parameter.");
const QString invention_engine::BAD_DURATION =
    QStringLiteral("Choose a positive duration within this studio's time range.");
const QString invention_engine::OTHER_MISSION_KIND =
    QStringLiteral("This mission uses another experiment type.");

namespace {

// The engine's own kinds: solar, circuit and gears.
const QList<invention_kind>& own_kinds() {
  // A function-local static is built on the first call, so the class tables below can read it
  // during program start whatever the order of initialisation. The keys in these rows must match
  // the parameters of the model class: keys_refused compares a design with the model itself, not
  // with these lists.
  static const QList<invention_kind> KINDS = {
      {"solar", "solar_model", "Solar power system",
       QString::fromUtf8(
           "PV = rated power × irradiance / 1000 × temperature factor. Controller output = PV × "
           "efficiency. Battery energy changes with charging/discharging efficiency. Energy in = "
           "load energy + losses + change in stored energy.\n"
           "Model limits: constant sunlight and cell temperature during a test, an ideal regulated "
           "12 V bus and a simplified battery energy store; no battery chemistry, wiring heat or "
           "inverter."),
       {{"rated_power_w", "Panel rating (W)", 10, 1000, 10},
        {"irradiance_w_m2", "Sunlight (W/m²)", 0, 1200, 10},
        {"cell_temperature_k", "Cell temperature (K)", 273.15, 353.15, 0.01},
        {"controller_efficiency", "Controller efficiency", 0.5, 1, 0.01},
        {"capacity_j", "Battery capacity (J; 3600 J = 1 Wh)", 36000, 36000000, 3600},
        {"initial_soc", "Starting battery fraction", 0, 1, 0.05},
        {"load_w", "Appliance demand (W)", 0, 500, 5}},
       {"pv_connected", "battery_connected", "load_connected", "polarity_ok"},
       {{"load_kind", {"lamp", "fan", "pump"}}}},
      {"circuit", "circuit_model", "DC circuit",
       QString::fromUtf8(
           "I = V / (Rload + Rinternal). Series: Rload = R1 + R2. Parallel: 1/Rload = 1/R1 + 1/R2. "
           "P = I²R; E = Pt.\n"
           "Model limits: steady DC resistors and a source with internal resistance; no AC, "
           "capacitance, semiconductor behaviour or thermal failure."),
       {{"voltage_v", "Source voltage (V)", 0, 48, 0.5}, {"r1_ohm", "Resistor 1 (Ω)", 1, 10000, 1},
        {"r2_ohm", "Resistor 2 (Ω)", 1, 10000, 1},
        {"internal_ohm", "Source internal resistance (Ω)", 0.1, 10, 0.1}},
       {"switch_closed", "r1_connected", "r2_connected", "bypass"},
       {{"topology", {"series", "parallel"}}}},
      {"gears", "gear_model", "Gear transmission",
       QString::fromUtf8(
           "Ratio = driven teeth / driver teeth. Output angular speed = −input speed / ratio. "
           "Output torque = input torque × ratio × efficiency. P = |torque × angular speed|.\n"
           "Model limits: steady prescribed input, rigid meshed gears and constant efficiency; no "
           "inertia, tooth strength, backlash or motor dynamics."),
       {{"driver_teeth", "Driver teeth", 12, 80, 1}, {"driven_teeth", "Driven teeth", 12, 80, 1},
        {"omega_rad_s", "Input angular speed (rad/s)", -20, 20, 0.1},
        {"torque_nm", "Input torque (N·m)", 0, 100, 0.1},
        {"efficiency", "Transmission efficiency", 0, 1, 0.01}},
       {"assembled"},
       {}},
  };
  return KINDS;
}

// The numbers in a brief are repeated as fixed values here, as caps in mission_limit and as
// thresholds in solar, circuit and gears, so change them together. Starter values are a first
// design, not a solution: by the formula text, the 80 W panel of cloudy_lights gives 80 × 200 /
// 1000 = 16 W before losses and temperature factor, against a 40 W lamp. Over an hour that is
// 57600 J plus 9000 J from the battery, far below the 144000 J needed.
const QList<mission_definition>& own_missions() {
  static const QList<mission_definition> MISSIONS = {
      {"cloudy_lights", "Keep a field station lit", "solar", 3600.0,
       QString::fromUtf8(
           "A field station needs its 40 W lamp lit for one hour under cloudy 200 W/m² sunlight. "
           "The 10 Wh battery starts 25% full, and the panel may be rated at most 300 W. Deliver "
           "at least 99.9% of the required energy and finish with at least 1% battery. Adjust the "
           "panel, the controller and the connections, and compare failed designs with "
           "successful ones."),
       {{"irradiance_w_m2", 200.0},
        {"cell_temperature_k", 298.15},
        {"capacity_j", 36000.0},
        {"initial_soc", 0.25},
        {"load_w", 40.0},
        {"load_kind", "lamp"}},
       {{"rated_power_w", 80.0}},
       false},
      {"irrigation", "Pump water to a garden", "solar", 1800.0,
       QString::fromUtf8(
           "Power a 60 W pump for 30 minutes under 600 W/m² sunlight and lift at least 600 L of "
           "water through an 8 m head, assuming 45% pump efficiency. The panel may be rated at "
           "most 180 W and the battery hold at most 100 Wh; it starts 20% full. The model counts "
           "ideal hydraulic work, not pipe friction, pump curves or plant growth."),
       {{"irradiance_w_m2", 600.0},
        {"cell_temperature_k", 298.15},
        {"initial_soc", 0.2},
        {"load_w", 60.0},
        {"load_kind", "pump"}},
       {{"rated_power_w", 40.0}, {"capacity_j", 36000.0}},
       false},
      {"safe_lamp", "Design a low-power resistive load", "circuit", 60.0,
       QString::fromUtf8(
           "A 12 V source with 0.5 Ω internal resistance feeds your resistive load. Design a load "
           "that consumes 4–6 W while the source current stays at or below 1 A, and try both "
           "series and parallel designs. This is an ideal-resistor challenge, not an LED or "
           "mains-wiring model."),
       {{"voltage_v", 12.0}, {"internal_ohm", 0.5}},
       {},
       false},
      {"gear_drive", "Build a torque-increasing drive", "gears", 10.0,
       QString::fromUtf8(
           "Produce at least 8 N·m of output torque with an output speed of at least 1 rad/s. The "
           "input torque may be at most 3 N·m and the input speed at most 6 rad/s in either "
           "direction. Assemble the gears and choose the tooth counts and the efficiency. This is "
           "a steady transmission, not a lifting-safety or tooth-strength check."),
       {},
       {{"torque_nm", 2.0}, {"omega_rad_s", 3.0}},
       false},
  };
  return MISSIONS;
}

// The own rows go first, which gives KINDS its order; the extension rows are fetched through a
// function because their file's statics may not be initialised yet.
QList<invention_kind> all_kinds() { return own_kinds() + invention_extensions::kinds(); }

// Builds one lookup table by applying `get` to each kind. A QMap iterates in key order, so circuit
// comes before solar here; code that needs the catalogue order must walk KINDS. Two rows with the
// same id would leave just the later one.
template <typename value, typename pick>
QMap<QString, value> by_kind(pick get) {
  QMap<QString, value> out;
  for (const invention_kind& k : all_kinds()) out.insert(k.kind, get(k));
  return out;
}

// Extension kinds get no row, so bools() answers an empty list for them through QMap::value.
QMap<QString, QStringList> own_bools() {
  QMap<QString, QStringList> out;
  for (const invention_kind& k : own_kinds()) out.insert(k.kind, k.bools);
  return out;
}

// Every own kind lists its choices (the gears' empty table included); an extension kind only
// when it has some.
QMap<QString, QList<invention_kind::choice>> all_enums() {
  QMap<QString, QList<invention_kind::choice>> out;
  for (const invention_kind& k : own_kinds()) out.insert(k.kind, k.choices);
  for (const invention_kind& k : invention_extensions::kinds())
    if (!k.choices.isEmpty()) out.insert(k.kind, k.choices);
  return out;
}

QStringList kind_ids() {
  QStringList out;
  for (const invention_kind& k : all_kinds()) out << k.kind;
  return out;
}

// Callers recognise a refusal by the presence of this key, so a successful result must not contain
// it.
QVariantMap error(const QString& message) { return {{"error", message}}; }

// The key checks on a fresh model of the kind, which is handed back for the value checks.
QString keys_refused(const QString& kind, const QVariantMap& parameters, simulation_ptr& model) {
  // Equal size plus every key being known proves the two key sets are identical, because map keys
  // are unique. The count is compared first: one extra key gives WRONG_KEY_COUNT, while one
  // renamed key gives UNKNOWN_KEY. When the returned text is empty, `model` is not null; callers
  // rely on that and use it without another check.
  if (!invention_engine::is_kind(kind)) return invention_engine::UNSUPPORTED_KIND;
  model = invention_models::make(kind);
  if (!model) return invention_engine::NOT_AVAILABLE;
  const QVariantMap& keys = model->parameters;
  if (parameters.size() != keys.size()) return invention_engine::WRONG_KEY_COUNT;
  for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
    if (!keys.contains(it.key())) return invention_engine::UNKNOWN_KEY;
  return {};
}

// An absent or non-numeric entry reads as 0.0 without any warning, so the key must be spelled
// exactly as the model spells it.
double num(const QVariantMap& values, const char* key) { return values.value(key).toDouble(); }

// Templates hold characters such as Ω and ·, hence the UTF-8 conversion; a literal percent sign
// has to be written as %% in them.
QString line(const char* templ, const QVariantList& values) {
  return evidence_format::line(QString::fromUtf8(templ), values);
}

// The limits a mission states in its brief but does not fix; "" when the set keeps them.
QString mission_limit(const QString& id, const QVariantMap& p) {
  // The comparisons are strict, so a 300 W panel is accepted and 310 W is refused. A breach
  // becomes an error and no test is run, unlike the area, span and soil caps in
  // invention_extensions, which are part of the pass rule and still yield evidence.
  if (id == QLatin1String("cloudy_lights") && num(p, "rated_power_w") > 300.0)
    return QStringLiteral("Mission limit: panel rating must be at most 300 W.");
  if (id == QLatin1String("irrigation") &&
      (num(p, "rated_power_w") > 180.0 || num(p, "capacity_j") > 360000.0))
    return QString::fromUtf8("Mission limit: panel ≤180 W and battery ≤360000 J (100 Wh).");
  // The speed may be negative for the other direction of rotation, so its size is what counts: −6
  // rad/s is allowed, −6.1 is not.
  if (id == QLatin1String("gear_drive") &&
      (std::abs(num(p, "omega_rad_s")) > 6.0 || num(p, "torque_nm") > 3.0))
    return QString::fromUtf8("Mission limit: input speed ≤6 rad/s and torque ≤3 N·m.");
  return {};
}

// Water lifted through the irrigation mission's 8 m head at 45% pump efficiency, in litres.
double water_litres(double delivered_j) { return 0.45 * delivered_j / (1000.0 * 9.81 * 8.0) * 1000.0; }

// circuit and gears fill this by position, so the order of the two members matters. Left
// untouched, the verdict is a failure.
struct outcome {
  bool passed = false;
  QStringList lines;
};

// Judges energy actually delivered against load power times duration. Free experiments get the
// same evidence lines but leave `passed` false, since neither mission branch applies. `m` is
// writable because the irrigation branch adds a measurement that travels back in the result.
outcome solar(const QString& mission_id, const QVariantMap& p, QVariantMap& m, double seconds) {
  const double required = num(p, "load_w") * seconds;
  const double delivered = num(m, "load_energy_j");
  // A load of 0 W asks for no energy and counts as fully served; without this case 0 / 0 would
  // give NaN in the evidence.
  const double served = required == 0.0 ? 1.0 : delivered / required;
  outcome out;
  out.lines << line("Delivered %.1f / %.1f Wh (%.2f%%)", {delivered / 3600.0, required / 3600.0, served * 100.0})
            << line("Battery %.2f%% · PV available %.2f W · current delivered power %.2f W",
                    {num(m, "soc") * 100.0, num(m, "available_pv_w"), num(m, "load_delivered_w")})
            << line("Energy balance residual %.6f J · losses %.2f Wh",
                    {num(m, "balance_error_j"), num(m, "loss_energy_j") / 3600.0});
  const bool balanced = std::abs(num(m, "balance_error_j")) < 0.01;
  if (mission_id == QLatin1String("cloudy_lights")) {
    // For 40 W over 3600 s the demand is 144000 J, so at least 143856 J must arrive, and 1% of the
    // 36000 J battery means 360 J left at the end.
    out.passed = balanced && served >= 0.999 && num(m, "soc") >= 0.01;
  } else if (mission_id == QLatin1String("irrigation")) {
    // Full delivery is 60 W × 1800 s = 108000 J, which lifts 0.45 × 108000 / 78480 = 0.6193 m³, or
    // about 619 L. The 600 L goal alone would need roughly 96.9% of the energy, so the 99.9%
    // condition below is the stricter one.
    const double litres = water_litres(delivered);
    m.insert("water_litres", litres);
    out.lines << line("Ideal water lifted %.1f L through 8 m head (45%% pump efficiency)", {litres});
    out.passed = balanced && litres >= 600.0 && served >= 0.999;
  }
  return out;
}

// No mission id is needed, as safe_lamp is the one circuit mission; a second one would be judged
// by this same rule. Example: two 12 Ω resistors in series give 24 Ω, the current is 12 / 24.5 =
// 0.490 A and the load takes 0.490² × 24 ≈ 5.76 W, which passes.
outcome circuit(const QVariantMap& m) {
  const double power = num(m, "load_power_w");
  const double current = num(m, "current_a");
  const double power_error = num(m, "power_error_w");
  return {power >= 4.0 && power <= 6.0 && current <= 1.0 && std::abs(power_error) < 1e-4,
          {line("Load %.3f W · source current %.3f A · equivalent resistance %.3f Ω",
                {power, current, num(m, "equivalent_ohm")}),
           line("Load energy %.3f J · power residual %.6f W · energy residual %.6f J",
                {num(m, "load_energy_j"), power_error, num(m, "energy_error_j")})}};
}

// Meshed gears reverse the rotation, so the speed is judged by its size. The goal needs 8 N·m × 1
// rad/s = 8 W, more than the 2 × 3 = 6 W of the starter inputs, so these must be raised. With 3
// N·m, 6 rad/s, 12 and 48 teeth and efficiency 0.9, torque is 3 × 4 × 0.9 = 10.8 N·m and speed
// −1.5 rad/s, a pass.
outcome gears(const QVariantMap& p, const QVariantMap& m) {
  const double torque = num(m, "output_torque_nm");
  const double speed = num(m, "output_rad_s");
  return {torque >= 8.0 && std::abs(speed) >= 1.0 && p.value("assembled").toBool(),
          {line("Ratio %.3f · output torque %.3f N·m · output speed %.3f rad/s", {num(m, "ratio"), torque, speed}),
           line("Input %.3f W · output %.3f W · transmission loss %.3f W",
                {num(m, "input_power_w"), num(m, "output_power_w"), num(m, "loss_w")})}};
}

}  // namespace

// These tables take their rows from functions, not from one another, so none depends on another
// being initialised first.
const QStringList invention_engine::KINDS = kind_ids();
const QMap<QString, QString> invention_engine::MODELS =
    by_kind<QString>([](const invention_kind& k) { return k.model_class; });
const QMap<QString, QString> invention_engine::TITLES =
    by_kind<QString>([](const invention_kind& k) { return k.title; });
const QMap<QString, QString> invention_engine::FORMULAS =
    by_kind<QString>([](const invention_kind& k) { return k.formulas; });
const QMap<QString, QList<invention_kind::field>> invention_engine::FIELDS =
    by_kind<QList<invention_kind::field>>([](const invention_kind& k) { return k.fields; });
const QMap<QString, QStringList> invention_engine::BOOLS = own_bools();
const QMap<QString, QList<invention_kind::choice>> invention_engine::ENUMS = all_enums();
// List order is the mission path, so drop_timing follows gear_drive; inserting a row in the middle
// changes what has to be completed before the later ones.
const QList<mission_definition> invention_engine::MISSIONS = own_missions() + invention_extensions::missions();

// MODELS has a row for each catalogue kind, which makes it the membership test; whether a model
// can really be made is settled later by invention_models::make.
bool invention_engine::is_kind(const QString& kind) { return MODELS.contains(kind); }

QList<invention_kind::field> invention_engine::fields(const QString& kind) { return FIELDS.value(kind); }
QStringList invention_engine::bools(const QString& kind) { return BOOLS.value(kind); }
QList<invention_kind::choice> invention_engine::enums(const QString& kind) { return ENUMS.value(kind); }

// The reference points into MISSIONS or to a static empty row, so it stays valid for as long as
// the tables live. Callers have to test is_empty().
const mission_definition& invention_engine::mission(const QString& id) {
  static const mission_definition EMPTY;
  if (id.isEmpty()) return EMPTY;
  for (const mission_definition& task : MISSIONS)
    if (task.id == id) return task;
  return EMPTY;
}

QVariantMap invention_engine::defaults(const QString& kind) {
  if (!is_kind(kind)) return {};
  const simulation_ptr model = invention_models::make(kind);
  return model ? model->parameters : QVariantMap();
}

// Fixed values are written last and would win over a starter value for the same key. A key the
// model does not have would enlarge the set and make the count check refuse it.
QVariantMap invention_engine::starter(const QString& id) {
  const mission_definition& task = mission(id);
  if (task.is_empty()) return {};
  QVariantMap out = defaults(task.kind);
  for (auto it = task.starter.cbegin(); it != task.starter.cend(); ++it) out.insert(it.key(), it.value());
  for (auto it = task.fixed.cbegin(); it != task.fixed.cend(); ++it) out.insert(it.key(), it.value());
  return out;
}

QString invention_engine::check_keys(const QString& kind, const QVariantMap& parameters) {
  simulation_ptr model;
  return keys_refused(kind, parameters, model);
}

QString invention_engine::validate_parameters(const QString& kind, const QVariantMap& parameters) {
  simulation_ptr model;
  const QString refused = keys_refused(kind, parameters, model);
  // The model is reached only after the key checks passed, which guarantees it exists.
  return refused.isEmpty() ? model->validate(parameters) : refused;
}

// A quarter of Earth's orbit is 91.314 × 86400 ≈ 7.89 million seconds, far beyond the one-day
// limit of the other kinds, so orbits needs its own.
double invention_engine::max_duration(const QString& kind) {
  return kind == QLatin1String("orbits") ? MAX_ORBITS_DURATION_S : MAX_DURATION_S;
}

QVariantMap invention_engine::evaluate(const QString& kind, const QVariantMap& candidate,
                                       const QString& mission_id, double seconds) {
  simulation_ptr model;
  QString refused = keys_refused(kind, candidate, model);
  if (!refused.isEmpty()) return error(refused);
  // NaN fails both range comparisons and would slip through them, hence the isfinite test first.
  if (!std::isfinite(seconds) || seconds <= 0.0 || seconds > max_duration(kind)) return error(BAD_DURATION);
  const bool in_mission = !mission_id.isEmpty();
  const mission_definition& task = mission(mission_id);
  if (in_mission && (task.is_empty() || task.kind != kind)) return error(OTHER_MISSION_KIND);

  // The values are judged only once the mission's own values are in place: a value the
  // mission replaces is never the reason a test is refused.
  QVariantMap p = candidate;
  double run_seconds = seconds;
  if (in_mission) {
    // This happens after the key check, so mission rows must use the model's own keys. The
    // caller's set stays unchanged; the merged copy is what gets tested and returned.
    for (auto it = task.fixed.cbegin(); it != task.fixed.cend(); ++it) p.insert(it.key(), it.value());
    // cloudy_lights runs its 3600 s even when called with the default 60 s; orbital_quarter is the
    // one mission that keeps the caller's duration.
    if (!task.choose_duration) run_seconds = task.seconds;
  }
  // Each stage runs only if the one before raised no objection, so the first message wins and the
  // model is configured only with values that passed both checks.
  refused = model->validate(p);
  if (refused.isEmpty() && in_mission) refused = mission_limit(task.id, p);
  if (refused.isEmpty()) refused = model->configure(p);
  if (!refused.isEmpty()) return error(refused);

  model->resume();
  // The whole duration is a single step, up to an hour for a mission with a set time, so a model
  // used here must cope with a step that large.
  model->step(run_seconds);
  model->pause();
  QVariantMap m = model->measurements();

  outcome rule;
  if (kind == QLatin1String("solar")) {
    rule = solar(mission_id, p, m, run_seconds);
  } else if (kind == QLatin1String("circuit")) {
    rule = circuit(m);
  } else if (kind == QLatin1String("gears")) {
    rule = gears(p, m);
  } else {
    // The extension's evidence is already joined text; wrapping it as one entry lets the shared
    // join below handle it like the others.
    const QVariantMap analysed = invention_extensions::analyze(kind, p, m, run_seconds);
    rule.passed = analysed.value("passed").toBool();
    rule.lines = QStringList{analysed.value("evidence").toString()};
  }
  // The circuit, gear and extension rules are worked out for free experiments too, so `passed` is
  // combined with in_mission; a free 5.76 W circuit meets the rule and still reports false.
  return {{"kind", kind},
          {"mission_id", in_mission ? mission_id : QString()},
          {"passed", in_mission && rule.passed},
          {"free_experiment", !in_mission},
          {"seconds", run_seconds},
          {"measurements", m},
          {"evidence", evidence_format::join(rule.lines)},
          {"parameters", p}};
}
