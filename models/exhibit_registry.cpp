/*
 * Keeps the catalogue of studios, which callers can search, read by id and extend at run time. Two
 * static tables, EXHIBITS and DETAILS, are joined by id into one record per studio when a lookup
 * or registration first needs them. The records then stay in a cache for the life of the process,
 * together with their order and a lowercase search text. Further records come singly or from a
 * bundled JSON package; both routes pass the same validation and duplicate test before store, the
 * one function that writes to the cache.
 */
#include "models/exhibit_registry.h"

#include "models/content_resources.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

// Used for each row of DETAILS whose scene is empty, which is every built-in studio but the
// galaxy.
const QString exhibit_registry::SHARED_SCENE = QStringLiteral("scenes/simulation_studio");
const QString exhibit_registry::MODEL_TESTS = QStringLiteral("tests/models_self_check/main.cpp");

// clang-format off
const QList<exhibit_registry::exhibit_row> exhibit_registry::EXHIBITS = {
  {"aeronautics", "Aeronautics · wing force laboratory", "Aeronautical engineering",
   "flight wing airfoil lift drag speed air density wind tunnel",
   "Low-speed wing-force approximation",
   "Change speed and wing angle, compare lift/drag, and test the speed-squared relationship."},
  {"earth_science", "Earth science · rainfall and runoff", "Earth and environmental science",
   "earth water soil infiltration runoff rain hydrology saturation catchment",
   "Analytical water-balance experiment",
   "Run a rainfall event, fill soil storage and account for infiltration and runoff."},
  {"galaxy", "Galaxy explorer", "Astronomy",
   "galaxy spiral stars space universe observation terrace free flight nebula core",
   "Procedural 3D exploration",
   "Fly through a spiral galaxy and compare the core, arms and edge-on views."},
  {"plants", "Plant resources and photosynthesis", "Living organisms",
   "plant living organisms roots leaves photosynthesis light water carbon dioxide xylem phloem",
   "Interactive teaching model",
   "Trace resources through a plant and experiment with limiting inputs."},
  {"robotics", "Robotics and automation · two-link arm", "Robotics engineering",
   "robotics automation robot arm manipulator joints shoulder elbow link forward kinematics reach end effector",
   "Interactive planar two-link manipulator",
   "Set joint angles and link lengths, animate to a target pose, and compare the gripper position with forward kinematics."},
  {"circuit", "DC circuit laboratory", "Electrical engineering",
   "DC circuits resistors source switch current voltage power series parallel kirchhoff ohm meters",
   "Steady resistive DC circuit model",
   "Assemble series or parallel branches, measure current/voltage/power and diagnose open or bypass paths."},
  {"solar", "Solar photovoltaic system", "Renewable energy & electrical engineering",
   "solar photovoltaic PV panel charge controller battery DC load sunlight electrical energy renewable",
   "Simplified DC power and energy model",
   "Connect a PV energy system, diagnose faults and account for generation, storage, consumption and losses."},
  {"gears", "Mechanical transmission", "Mechanical engineering",
   "gears machines torque power angular speed efficiency",
   "Numerical model",
   "Predict how tooth count trades angular speed for torque."},
  {"gravity", "Vacuum drop tower", "Physics",
   "gravity falling bodies energy mass motion velocity",
   "Analytical numerical model",
   "Compare gravity, height, velocity and energy before first contact."},
  {"orbits", "Solar system · Sun, planets & Pluto", "Astronomy",
   "orbital mechanics space planets time earth moon sun universe mercury venus mars jupiter saturn uranus neptune pluto",
   "Circular kinematic model",
   "Compare documented mean periods and distinguish display scales."},
  {"heart", "Human circulation", "Human biology",
   "human life anatomy heart chambers lungs blood flow circulation physiology",
   "Educational visualization",
   "Identify chambers and trace the pulmonary and systemic pathways."},
  {"molecules", "Molecular structures", "Chemistry & nonliving matter",
   "water carbon dioxide methane atoms molecules elements materials geometry",
   "Documented structure viewer",
   "Compare bent, linear and tetrahedral geometries and inspect elements."},
};

// Keyed by the ids of EXHIBITS; an id without a row here would be merged with empty details and no
// message. The values of a row are positional: principles, parameters, measurements, references,
// limitations, script, scene, status. The script is a bare name that script_path turns into a
// path. These rows go into the cache without passing validate_project, so a new row has to keep
// its rules by hand.
const QMap<QString, exhibit_registry::detail_row> exhibit_registry::DETAILS = {
  {"aeronautics", {
    {"Lift equation", "Dynamic pressure", "Induced drag"},
    {"speed_m_s", "angle_deg", "area_m2", "span_m", "density_kg_m3"},
    {"lift_n", "drag_n", "q_pa", "cl", "cd"},
    {"https://www1.grc.nasa.gov/beginners-guide-to-aeronautics/lift-equation/",
     "https://www1.grc.nasa.gov/beginners-guide-to-aeronautics/induced-drag-coefficient/"},
    "Lift and drag coefficients are fixed teaching values (CL = 0.1 per degree, Oswald factor 0.8), "
    "not measured data. Angles are limited to ±10° and there is no stall, compressibility or "
    "Reynolds-number correction. The model does not fly an aircraft.",
    "aeronautics_model", "", "Functional"}},
  {"earth_science", {
    {"Water balance", "Infiltration capacity", "Saturation and runoff"},
    {"rain_mm_h", "infiltration_mm_h", "capacity_mm", "initial_fraction", "area_m2"},
    {"rain_mm", "soil_mm", "runoff_mm", "runoff_m3", "balance_mm"},
    {"https://www.usgs.gov/special-topics/water-science-school/science/infiltration-and-water-cycle",
     "https://www.usgs.gov/special-topics/water-science-school/science/surface-runoff-and-water-cycle"},
    "One soil bucket under one storm of constant rain and infiltration rates. Evaporation, "
    "drainage, slopes and flow routing are not modelled. It is a teaching balance, not a flood "
    "forecast.",
    "earth_science_model", "", "Functional"}},
  {"galaxy", {
    {"Spiral galaxy structure", "Central bulge and disk", "Viewpoint and perspective"},
    {"camera position", "flight speed", "guided flight"},
    {"display distance from core", "display flight speed"},
    {"https://science.nasa.gov/universe/galaxies/types/"},
    "The galaxy is generated procedurally for exploration; it is not a map of a real galaxy. "
    "Distances and speeds are display units, and no stellar dynamics are simulated.",
    "galaxy_studio", "scenes/galaxy_studio", "Educational visualization"}},
  {"plants", {
    {"Photosynthesis", "Resource transport", "Limiting inputs"},
    {"light", "water", "co2"},
    {"rate", "limiting", "time_s"},
    {"https://openstax.org/books/biology-2e/pages/8-1-overview-of-photosynthesis"},
    "The relative rate is the smallest of three resource fractions, an illustrative rule. Light "
    "saturation, temperature, respiration, nutrients and growth are not modelled.",
    "plant_model", "", "Educational visualization"}},
  {"robotics", {
    {"Planar revolute joints", "Forward kinematics", "Reach workspace"},
    {"shoulder_deg", "elbow_deg", "link_1_m", "link_2_m"},
    {"end_x_m", "end_y_m", "reach_m"},
    {"https://ocw.mit.edu/courses/2-12-introduction-to-robotics-fall-2005/"},
    "Forward kinematics of two rigid links in one vertical plane. Motor dynamics, joint torques, "
    "collisions and inverse kinematics are not simulated; the parcel is a visual aid.",
    "robotics_model", "", "Educational visualization"}},
  {"circuit", {
    {"Ohm's law", "Kirchhoff current/voltage rules", "Electrical power and energy"},
    {"voltage_v", "r1_ohm", "r2_ohm", "internal_ohm", "topology", "connections"},
    {"current_a", "terminal_voltage_v", "i1_a", "i2_a", "load_power_w", "internal_power_w",
     "energy_error_j"},
    {"https://openstax.org/books/university-physics-volume-2/pages/10-2-resistors-in-series-and-parallel",
     "https://openstax.org/books/university-physics-volume-2/pages/10-3-kirchhoffs-rules"},
    "Steady DC with ideal wires and switches and constant resistances. No heating, transients, "
    "capacitance, inductance or AC. The bypass demonstrates a fault; real short circuits are "
    "dangerous.",
    "circuit_model", "", "Functional"}},
  {"solar", {
    {"PV irradiance-temperature power approximation", "P = VI", "Energy conservation",
     "Battery energy accounting"},
    {"irradiance_w_m2", "rated_power_w", "cell_temperature_k", "load_w", "capacity_j",
     "initial_soc", "controller_efficiency", "connections"},
    {"pv_used_w", "available_pv_w", "load_delivered_w", "bus_voltage_v", "load_current_a",
     "energy_j", "soc", "balance_error_j"},
    {"https://pvpmc.sandia.gov/modeling-guide/",
     "https://openstax.org/books/university-physics-volume-2/pages/9-5-electrical-energy-and-power"},
    "An ideal regulated 12 V bus with a constant-power load and fixed 90 % battery efficiencies. "
    "No cell current-voltage curve, battery chemistry, ageing, inverter or AC side. It is a "
    "teaching model, not a system sizing tool.",
    "solar_model", "", "Functional"}},
  {"gears", {
    {"External gear kinematics", "Rotational power", "Efficiency"},
    {"driver_teeth", "driven_teeth", "omega_rad_s", "torque_nm", "efficiency", "assembled"},
    {"input_rad_s", "output_rad_s", "output_torque_nm", "input_power_w", "output_power_w",
     "loss_w"},
    {"https://ocw.mit.edu/courses/2-72-elements-of-mechanical-design-spring-2009/",
     "https://openstax.org/books/university-physics-volume-1/pages/10-8-work-and-power-for-rotational-motion"},
    "Steady rotation with rigid shafts, no slip and a constant mesh efficiency chosen by the "
    "player. Acceleration, inertia, backlash, tooth stress and wear are not modelled; it is not a "
    "design tool.",
    "gear_model", "", "Functional"}},
  {"gravity", {
    {"Constant-acceleration kinematics", "Mechanical energy conservation"},
    {"gravity_m_s2", "height_m", "velocity_m_s", "mass_kg"},
    {"time_s", "height_m", "velocity_m_s", "acceleration_m_s2", "potential_j", "kinetic_j"},
    {"https://openstax.org/books/university-physics-volume-1/pages/3-5-free-fall"},
    "A point mass in a vacuum under constant gravity, stopped at first ground contact. No air "
    "resistance, rotation or bounce.",
    "gravity_model", "", "Functional"}},
  {"orbits", {
    {"Circular orbital kinematics", "Mean sidereal periods"},
    {"Time acceleration"},
    {"day", "earth_angle_rad", "moon_angle_rad", "earth_speed_m_s"},
    {"https://nssdc.gsfc.nasa.gov/planetary/factsheet/",
     "https://science.nasa.gov/dwarf-planets/pluto/",
     "https://nssdc.gsfc.nasa.gov/planetary/factsheet/moonfact.html"},
    "Circular, coplanar orbits at documented mean periods, all starting aligned. Sizes and "
    "spacing are compressed for display. Positions are not current sky positions.",
    "orbit_model", "", "Educational visualization"}},
  {"heart", {
    {"Four heart chambers", "Pulmonary and systemic pathways"},
    {"heart_rate_bpm"},
    {"period_s", "cycle_phase"},
    {"https://openstax.org/books/anatomy-and-physiology-2e/pages/19-1-heart-anatomy"},
    "Only the beat period is calculated, from an illustrative rate of 40 to 180 beats per minute. "
    "Chambers, valves and flow paths are a teaching diagram. It is not a clinical tool.",
    "heart_visual_model", "", "Educational visualization"}},
  {"molecules", {
    {"Documented molecular geometry", "Element atomic numbers"},
    {"molecule"},
    {"angle_deg", "atoms", "bonds"},
    {"https://openstax.org/books/chemistry-2e/pages/7-6-molecular-structure-and-polarity"},
    "Three documented geometries with symbolic atom sizes. Bond lengths, vibration, electron "
    "motion and reactions are not modelled.",
    "molecule_data", "", "Educational visualization"}},
};

// Stands apart from the records: neither the merge nor the search reads it, so a change here
// alters no project and no search result.
const QList<exhibit_registry::scope_category> exhibit_registry::SCOPE = {
  {"Natural sciences", {"Physics and natural laws", "Human anatomy and physiology",
                        "Living organisms and ecosystems", "Nonliving matter and materials",
                        "Chemistry and molecular science", "Earth and environmental science",
                        "Astronomy and the universe", "Mathematics and measurement",
                        "Other established sciences"}},
  {"Renewable energy", {"Photovoltaic panels and solar power systems",
                        "Charge controllers, batteries and inverters", "Wind turbine generators",
                        "Hydroelectric generators", "Solar thermal systems"}},
  {"Electrical engineering", {"DC and AC circuits", "Electric motors and generators",
                              "Transformers and power systems", "Electrical measuring instruments"}},
  {"Mechanical engineering", {"Internal combustion engines", "Gearboxes and transmissions",
                              "Hydraulic and pneumatic systems", "Pumps, compressors and turbines",
                              "Mechanical machines and assemblies"}},
  {"Civil and structural engineering", {"Bridges and structural loads", "Buildings and foundations",
                                        "Structural materials and forces"}},
  {"Aeronautics and aerospace", {"Aircraft flight principles", "Airfoil aerodynamics",
                                 "Aircraft engines and propulsion", "Satellites and orbital mechanics",
                                 "Rocket propulsion fundamentals"}},
  {"Other engineering", {"Agricultural machines and irrigation", "Marine propulsion and buoyancy",
                         "Chemical process equipment", "Digital logic and computer systems",
                         "Materials testing and properties"}},
};
// clang-format on

namespace {

// Ceiling for one search, applied even when the caller asks for more.
constexpr int MAX_RESULTS = 10000;
// The refusal text in load_package spells this number out, so the two have to change together.
constexpr int MAX_PACKAGE_RECORDS = 10000;
// Tested twice in load_package, against the file's reported size and against the bytes really
// read.
constexpr qint64 MAX_PACKAGE_BYTES = 4000000;

// Required in every added record. The order decides which missing field is reported first. The
// built-in records also carry discipline, tags, kind and objective, which an added record may
// leave out.
const QStringList TEXT_FIELDS = {"id",         "category",   "name",        "description",
                                 "purpose",    "scene_path", "model_type",  "model_script",
                                 "assumptions", "limitations", "status"};
const QStringList LIST_FIELDS = {"principles", "parameters", "measurements", "references"};
// Matched exactly, including case. "Functional" carries an extra duty in validate_project: a test
// resource that exists.
const QStringList STATUSES = {"Functional", "Educational visualization", "In development"};

// The class-wide cache: records and their search texts by id, and the registry order.
struct cache_t {
  // A QHash has no stable order, so this list alone determines the order of search results:
  // built-in rows first, then additions as they came.
  QStringList order;
  QHash<QString, QVariantMap> records;
  // Rendered and lowercased once when a record is stored, so a search only has to look for a
  // substring.
  QHash<QString, QString> search_texts;
};

cache_t& cache() {
  // Constructed on the first call and shared by all later ones.
  static cache_t c;
  return c;
}

// Every field name and every value, list items and nested records included.
QString render(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QVariantMap: {
      const QVariantMap map = value.toMap();
      QStringList parts;
      // Field names go into the text as well, so a query such as "limitations" finds every
      // built-in record. A QVariantMap iterates in key order, so the fields stand alphabetically,
      // whatever order they were inserted in.
      for (auto it = map.begin(); it != map.end(); ++it) parts << it.key() + ": " + render(*it);
      return "{" + parts.join("\n") + "}";
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
      // List items are joined with "; ", so the plant parameters read "[light; water; co2]" and
      // the query "water; co2" would find them.
      QStringList parts;
      for (const QVariant& item : value.toList()) parts << render(item);
      return "[" + parts.join("; ") + "]";
    }
    default:
      // Numbers and flags take their usual text form; a type without one adds an empty string.
      return value.toString();
  }
}

// Does not look for an existing id. A repeated id would overwrite the record but stand twice in
// the order, and searches would then list it twice, so callers test for duplicates first.
void store(const QString& id, const QVariantMap& record) {
  cache_t& c = cache();
  c.order << id;
  c.records.insert(id, record);
  c.search_texts.insert(id, render(record).toLower());
}

// Gives the built-in lists the same QVariantList form that a JSON array takes in a package record,
// so readers meet one type for both.
QVariantList to_list(const QStringList& items) {
  QVariantList out;
  for (const QString& s : items) out << s;
  return out;
}

void lazy_merge() {
  // A filled cache is the only sign that the merge has been done. It therefore has to run before
  // anything else is stored: one added record in an empty cache would keep the built-in studios
  // out for good. That is why each function that reads or extends the cache calls it first.
  if (!cache().records.isEmpty()) return;
  for (const exhibit_registry::exhibit_row& row : exhibit_registry::EXHIBITS) {
    // value returns an empty row for an unknown id instead of failing.
    const exhibit_registry::detail_row d = exhibit_registry::DETAILS.value(row.id);
    QVariantMap r;
    r["id"] = row.id;
    r["name"] = row.name;
    r["discipline"] = row.discipline;
    r["tags"] = row.tags;
    r["kind"] = row.kind;
    r["objective"] = row.objective;
    // From here the texts of the row are repeated under the names that TEXT_FIELDS requires, so
    // built-in and added records can be read by the same keys. The objective serves as both
    // description and purpose.
    r["category"] = row.discipline;
    r["description"] = row.objective;
    r["purpose"] = row.objective;
    r["principles"] = to_list(d.principles);
    r["scene_path"] = d.scene.isEmpty() ? exhibit_registry::SHARED_SCENE : d.scene;
    r["model_type"] = row.kind;
    // For example "gear_model" becomes "models/gear_model.cpp".
    r["model_script"] = exhibit_registry::script_path(d.script);
    r["parameters"] = to_list(d.parameters);
    r["measurements"] = to_list(d.measurements);
    r["references"] = to_list(d.references);
    // The table holds one text for both fields.
    r["assumptions"] = d.limitations;
    r["limitations"] = d.limitations;
    r["status"] = d.status;
    // Set for every built-in row whatever its status, although validation asks for it only when
    // the status is "Functional".
    r["validation_tests"] = exhibit_registry::MODEL_TESTS;
    store(row.id, r);
  }
}

// Tests the stored type and not whether it converts, so a JSON number in a text field is refused
// even though it could be written as text.
bool is_text(const QVariant& v) { return v.typeId() == QMetaType::QString; }

// Accepts both list types: package records bring QVariantList, while a record built in code may
// hold a QStringList.
bool is_list(const QVariant& v) {
  return v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList;
}

} // namespace

QString exhibit_registry::script_path(const QString& script) {
  // The galaxy studio is a 3D world of its own; every other studio runs a model of models/.
  if (script == "galaxy_studio") return "world/galaxy_studio.cpp";
  return "models/" + script + ".cpp";
}

// Returns the records in registry order, without ranking. The query is one substring, not a set of
// words: "gears machines" finds the gear studio through its tags, while "machines gears" does not.
QList<QVariantMap> exhibit_registry::all_projects(const QString& query, int limit) {
  lazy_merge();
  QList<QVariantMap> out;
  // Zero or a negative limit asks for nothing; it does not mean unlimited.
  if (limit <= 0) return out;
  limit = qMin(limit, MAX_RESULTS);
  // Lowercased to match the stored search texts. A query of blanks becomes empty and matches every
  // record.
  const QString q = query.trimmed().toLower();
  const cache_t& c = cache();
  for (const QString& id : c.order) {
    if (!q.isEmpty() && !c.search_texts.value(id).contains(q)) continue;
    out << c.records.value(id);
    // Testing after the append is enough, because the limit is at least 1 here.
    if (out.size() >= limit) break;
  }
  return out;
}

QVariantMap exhibit_registry::get_project(const QString& id) {
  lazy_merge();
  // An unknown id gives an empty map, which callers can tell from a record with isEmpty.
  return cache().records.value(id);
}

// Returns "" for an acceptable record, else the message of the first rule it breaks. It neither
// reads nor changes the cache, so a taken id is not noticed here; register_project and
// load_package test that themselves.
QString exhibit_registry::validate_project(const QVariantMap& entry) {
  for (const QString& key : TEXT_FIELDS) {
    const QVariant v = entry.value(key);
    // Text made only of blanks counts as missing. The trimming serves the test alone; the record
    // keeps its text as given.
    if (!is_text(v) || v.toString().trimmed().isEmpty()) return "Missing registry field: " + key;
  }
  for (const QString& key : LIST_FIELDS) {
    const QVariant v = entry.value(key);
    // An empty list is refused like an absent one, so every record names at least one principle,
    // parameter, measurement and reference.
    if (!is_list(v) || v.toList().isEmpty()) return "Missing registry list: " + key;
    for (const QVariant& item : v.toList())
      if (!is_text(item) || item.toString().trimmed().isEmpty())
        return "Registry lists must contain nonempty text.";
  }
  // \A and \z: a trailing line break ("gears\n") must not pass as the end of the id.
  static const QRegularExpression ID(R"(\A[a-z][a-z0-9_]{0,63}\z)");
  // A lowercase letter followed by up to 63 lowercase letters, digits or underscores. "gear_2"
  // passes; "2gears" and "Gears" do not.
  if (!ID.match(entry.value("id").toString()).hasMatch())
    return "Project ID must be a lowercase identifier.";
  const QString status = entry.value("status").toString();
  if (!STATUSES.contains(status)) return "Unknown implementation status.";
  // Both paths have to name something the game ships or can build. A badly formed path fails here
  // as well, since exists tests the form before it looks anything up.
  if (!content_resources::exists(entry.value("scene_path").toString()) ||
      !content_resources::exists(entry.value("model_script").toString()))
    return "Registry scene/model resource does not exist.";
  if (status == "Functional") {
    // Asked only of this status; the other two may leave the field out.
    const QVariant tests = entry.value("validation_tests");
    if (!is_text(tests) || !content_resources::exists(tests.toString()))
      return "Functional entries require a bundled test resource.";
  }
  return "";
}

// Adds one record for the life of the process; nothing is written to disk. The result is "" on
// success, otherwise the reason, and a refused record leaves the cache unchanged.
QString exhibit_registry::register_project(const QVariantMap& entry) {
  lazy_merge();
  // Runs before the duplicate test, so a malformed record gets its format message even when its id
  // is taken.
  const QString error = validate_project(entry);
  if (!error.isEmpty()) return error;
  const QString id = entry.value("id").toString();
  if (cache().records.contains(id)) return "Duplicate project ID.";
  // The whole map is kept, so fields that validation does not know are stored and searchable too.
  store(id, entry);
  return "";
}

// Takes a package whole or not at all: every record is checked before the first is stored, so a
// bad one at the end leaves the registry as it was. The stages are path, file, JSON shape, then
// the records one by one, and the first failure ends the load with its message. An empty array is
// accepted and adds nothing.
QString exhibit_registry::load_package(const QString& path) {
  // Tested apart from the lookup so that a path of the wrong form gets its own message instead of
  // the one for an unreadable file.
  if (!content_resources::is_valid_path(path))
    return "Registry packages must be bundled project resources.";
  const QString file = content_resources::find(path);
  const QString unreadable = "Registry package is unreadable or too large.";
  if (file.isEmpty()) return unreadable;
  QFile f(file);
  // The reported size is tested before opening, so an oversized file is turned away without being
  // read.
  if (QFileInfo(file).size() > MAX_PACKAGE_BYTES || !f.open(QIODevice::ReadOnly)) return unreadable;
  // Asks for one byte more than allowed. If the file has grown since the size test, the extra byte
  // shows it, and the read still stays bounded.
  const QByteArray data = f.read(MAX_PACKAGE_BYTES + 1);
  if (data.size() > MAX_PACKAGE_BYTES) return unreadable;

  const QString not_array = "Registry package must contain at most 10000 project records.";
  QJsonParseError parse_error;
  const QJsonDocument doc = QJsonDocument::fromJson(data, &parse_error);
  // Broken JSON, a top level that is not an array and too many records all share one message.
  if (parse_error.error != QJsonParseError::NoError || !doc.isArray()) return not_array;
  const QJsonArray array = doc.array();
  if (array.size() > MAX_PACKAGE_RECORDS) return not_array;

  // Has to come before the loop: the built-in ids must be in the cache for the duplicate test to
  // see them, and the records stored at the end would otherwise stop the merge from ever running.
  lazy_merge();
  QList<QVariantMap> entries;
  // Ids already met in this package. Nothing is stored until the loop ends, so the cache alone
  // would miss two records of the same package that share an id.
  QSet<QString> seen;
  for (const QJsonValue& element : array) {
    if (!element.isObject()) return "Invalid registry record.";
    const QVariantMap entry = element.toObject().toVariantMap();
    // The same rules as for a single registration. The message does not say which record of the
    // package failed.
    const QString error = validate_project(entry);
    if (!error.isEmpty()) return error;
    const QString id = entry.value("id").toString();
    if (cache().records.contains(id) || seen.contains(id)) return "Duplicate project ID.";
    seen.insert(id);
    entries << entry;
  }
  // Reached only when every record has passed. They join behind the existing ones in the order of
  // the file, which is the order searches will list them in.
  for (const QVariantMap& entry : entries) store(entry.value("id").toString(), entry);
  return "";
}
