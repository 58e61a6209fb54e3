// The catalogue's tables against the real models, so that the editors' ranges, the key sets and
// the missions' values can never drift from what the models accept.
#include "inventions/invention_engine.h"
#include "inventions/invention_extensions.h"
#include "inventions/invention_models.h"
#include "inventions_test_support.h"
#include "models/aeronautics_model.h"
#include "models/circuit_model.h"
#include "models/earth_science_model.h"
#include "models/model_factory.h"
#include "models/solar_model.h"

#include <QSet>

#include <algorithm>
#include <cmath>

using namespace inventions_test;

namespace {

// The position matters as well as the content: KINDS is compared with this list entry by entry,
// and the formulas test treats indexes 0 to 2 (solar, circuit, gears) as the kinds with a separate
// limits line.
const QStringList KIND_ORDER = {"solar", "circuit",  "gears",       "gravity",       "orbits", "plants",
                                "robotics", "aeronautics", "earth_science", "heart", "molecules", "galaxy"};

// A set drops duplicates, so a key listed in two tables appears here once; editor_key_count is the
// half of the check that notices it.
QSet<QString> editor_keys(const QString& kind) {
  QSet<QString> keys;
  for (const auto& f : invention_engine::fields(kind)) keys.insert(f.key);
  for (const QString& b : invention_engine::bools(kind)) keys.insert(b);
  for (const auto& c : invention_engine::enums(kind)) keys.insert(c.key);
  return keys;
}

// Adds up the table sizes without merging, so a key that is both a field and a switch counts
// twice.
int editor_key_count(const QString& kind) {
  return int(invention_engine::fields(kind).size() + invention_engine::bools(kind).size() +
             invention_engine::enums(kind).size());
}

// The base is taken by value, so the caller's defaults stay intact between checks. Inserting
// replaces an existing key; a new key would make the set longer and fail on its key count instead
// of its value.
QVariantMap with(QVariantMap base, const QString& key, const QVariant& value) {
  base.insert(key, value);
  return base;
}

// GoogleTest builds a new fixture for each test, so the galaxy member is in place before the body
// runs. Loops over KIND_ORDER rely on it, because without it the galaxy kind has empty defaults.
class catalogue_test : public testing::Test {
 protected:
  galaxy_model_installed galaxy;
};

}  // namespace

TEST_F(catalogue_test, kinds_come_in_their_fixed_order_with_their_model_classes) {
  EXPECT_EQ(invention_engine::KINDS, KIND_ORDER);
  EXPECT_EQ(invention_engine::TITLES.value("solar"), "Solar power system");
  EXPECT_EQ(invention_engine::TITLES.value("galaxy"), "Galaxy observation setup");
  for (const QString& kind : KIND_ORDER) {
    SCOPED_TRACE(kind.toStdString());
    // value() gives an empty string for a missing row, so one check covers both a missing and a
    // blank entry.
    for (const auto* table : {&invention_engine::MODELS, &invention_engine::TITLES, &invention_engine::FORMULAS})
      EXPECT_FALSE(table->value(kind).isEmpty());
    // Only the row's presence is required, because orbits has no parameters and so its list of
    // fields is empty.
    EXPECT_TRUE(invention_engine::FIELDS.contains(kind));
    // The class each studio kind names is the one its studio runs.
    if (kind != "galaxy") {
      EXPECT_EQ(invention_engine::MODELS.value(kind), model_factory::class_name(kind));
    }
  }
  EXPECT_EQ(invention_engine::MODELS.value("galaxy"), "galaxy_experiment_model");
  // The expected keys are in alphabetical order, the order in which a sorted map returns them, and
  // not in KIND_ORDER.
  EXPECT_EQ(invention_engine::BOOLS.keys(), (QStringList{"circuit", "gears", "solar"}));
  EXPECT_EQ(invention_engine::ENUMS.keys(), (QStringList{"circuit", "galaxy", "gears", "molecules", "solar"}));
  EXPECT_TRUE(invention_engine::ENUMS.value("gears").isEmpty());
  // The engine's kinds state their limits on a second line; the others in one paragraph.
  for (const QString& kind : KIND_ORDER) {
    const QString text = invention_engine::FORMULAS.value(kind);
    // Comparing two booleans checks both directions: gears at index 2 must have the limits line,
    // and gravity at index 3 must not.
    EXPECT_EQ(text.contains("\nModel limits: "), KIND_ORDER.indexOf(kind) < 3) << kind.toStdString();
  }
}

TEST_F(catalogue_test, every_model_key_has_exactly_one_editor) {
  for (const QString& kind : KIND_ORDER) {
    SCOPED_TRACE(kind.toStdString());
    const QVariantMap defaults = invention_engine::defaults(kind);
    const QStringList keys = defaults.keys();
    // Set equality catches a model key without an editor as well as an editor for a key the model
    // lacks.
    EXPECT_EQ(editor_keys(kind), QSet<QString>(keys.begin(), keys.end()));
    EXPECT_EQ(editor_key_count(kind), defaults.size());  // no key in two tables
    for (const QString& b : invention_engine::bools(kind)) EXPECT_TRUE(model_checks::is_flag(defaults.value(b)));
  }
}

// Each numeric field's bounds are accepted by the model and the values just beyond are refused.
TEST_F(catalogue_test, field_ranges_are_the_models_own_validation_ranges) {
  for (const QString& kind : KIND_ORDER) {
    const QVariantMap defaults = invention_engine::defaults(kind);
    const simulation_ptr model = invention_models::make(kind);
    for (const auto& f : invention_engine::fields(kind)) {
      SCOPED_TRACE((kind + "." + f.key).toStdString());
      EXPECT_LT(f.minimum, f.maximum);
      EXPECT_GT(f.step, 0.0);
      // One value leaves its default at a time, so the other defaults must leave room for rules
      // that join two fields. A wing at its minimum span, for example, still has to reach aspect
      // ratio 3 with the default area.
      EXPECT_EQ(model->validate(with(defaults, f.key, f.minimum)), "");
      EXPECT_EQ(model->validate(with(defaults, f.key, f.maximum)), "");
      // The margin scales with the bound but never drops under 1e-6. A bound of 250 moves by
      // 0.00025, while a bound of 0 still moves by 0.000001; without the floor it would not move
      // and the accepted value would be tested again.
      const double below = f.minimum - 1e-6 * std::max(1.0, std::abs(f.minimum));
      const double above = f.maximum + 1e-6 * std::max(1.0, std::abs(f.maximum));
      EXPECT_NE(model->validate(with(defaults, f.key, below)), "");
      EXPECT_NE(model->validate(with(defaults, f.key, above)), "");
      // A whole step outside is tried too, because a tiny offset can be refused for another
      // reason: a tooth count just under 12 already fails for not being an integer.
      EXPECT_NE(model->validate(with(defaults, f.key, f.minimum - f.step)), "");
      EXPECT_NE(model->validate(with(defaults, f.key, f.maximum + f.step)), "");
    }
  }
}

// Where a model publishes its limits as a table, the fields repeat them exactly, in order.
TEST_F(catalogue_test, fields_repeat_the_published_limit_tables) {
  // ASSERT macros return from the lambda only, so a mismatch in one kind's table does not keep the
  // remaining kinds from being compared.
  auto same = [](const QString& kind, const auto& limits) {
    QList<invention_kind::field> fields = invention_engine::fields(kind);
    // The loop below only looks up limits among the fields, so the equal size is what exposes a
    // field that has no published limit.
    ASSERT_EQ(size_t(fields.size()), limits.size()) << kind.toStdString();
    for (const auto& limit : limits) {
      // Rows are matched by key, not by position.
      const auto f = std::find_if(fields.cbegin(), fields.cend(), [&](const auto& r) { return r.key == limit.key; });
      ASSERT_NE(f, fields.cend()) << limit.key;
      EXPECT_EQ(f->minimum, limit.low) << limit.key;
      EXPECT_EQ(f->maximum, limit.high) << limit.key;
    }
  };
  same("solar", solar_model::LIMITS);
  same("circuit", circuit_model::LIMITS);
  same("aeronautics", aeronautics_model::LIMITS);
  same("earth_science", earth_science_model::LIMITS);
}

TEST_F(catalogue_test, choices_and_switches_are_what_the_models_accept) {
  for (const QString& kind : KIND_ORDER) {
    const QVariantMap defaults = invention_engine::defaults(kind);
    const simulation_ptr model = invention_models::make(kind);
    for (const auto& c : invention_engine::enums(kind)) {
      SCOPED_TRACE((kind + "." + c.key).toStdString());
      ASSERT_FALSE(c.values.isEmpty());
      EXPECT_TRUE(c.values.contains(defaults.value(c.key).toString()));
      for (const QString& v : c.values) EXPECT_EQ(model->validate(with(defaults, c.key, v)), "") << v.toStdString();
      // The added space guarantees a different text even if upper-casing changes nothing, so this
      // shows that choices are matched exactly.
      EXPECT_NE(model->validate(with(defaults, c.key, c.values.first().toUpper() + " ")), "");
    }
    for (const QString& b : invention_engine::bools(kind)) {
      SCOPED_TRACE((kind + "." + b).toStdString());
      EXPECT_EQ(model->validate(with(defaults, b, !defaults.value(b).toBool())), "");
      // A QVariant holding the text "true" converts to true, so the refusal proves that the model
      // checks the type and not just the converted value.
      EXPECT_NE(model->validate(with(defaults, b, QString("true"))), "");
    }
  }
  // The galaxy kind's choices have a fixed order, with the galaxy names first and the views last.
  EXPECT_EQ(invention_engine::enums("galaxy").first().values, galaxy_stand_in::GALAXIES);
  EXPECT_EQ(invention_engine::enums("galaxy").last().values, galaxy_stand_in::VIEWS);
}

TEST_F(catalogue_test, missions_follow_the_path_and_fit_their_kinds) {
  QStringList ids;
  for (const mission_definition& m : invention_engine::MISSIONS) ids << m.id;
  EXPECT_EQ(ids, (QStringList{"cloudy_lights", "irrigation", "safe_lamp", "gear_drive", "drop_timing",
                              "orbital_quarter", "balanced_resources", "robot_target", "wing_efficiency",
                              "rain_garden", "heart_period", "linear_molecule", "galaxy_edge"}));
  for (const QString& kind : KIND_ORDER) {
    const auto n = std::count_if(invention_engine::MISSIONS.cbegin(), invention_engine::MISSIONS.cend(),
                                 [&](const mission_definition& m) { return m.kind == kind; });
    // Two solar missions and one for each of the other eleven kinds make up the thirteen ids
    // above; adding a mission means updating both checks.
    EXPECT_EQ(n, kind == "solar" ? 2 : 1) << kind.toStdString();
  }
  for (const mission_definition& m : invention_engine::MISSIONS) {
    SCOPED_TRACE(m.id.toStdString());
    EXPECT_FALSE(m.title.isEmpty());
    EXPECT_FALSE(m.brief.isEmpty());
    EXPECT_GT(m.seconds, 0.0);
    EXPECT_LE(m.seconds, invention_engine::max_duration(m.kind));
    // Only orbital_quarter runs for the player's own duration; the other missions impose their
    // seconds.
    EXPECT_EQ(m.choose_duration, m.id == "orbital_quarter");
    const QVariantMap defaults = invention_engine::defaults(m.kind);
    // A misspelt key would be added to the set instead of replacing a value. For orbits, whose
    // defaults are empty, this means the mission can neither fix nor preset anything.
    for (const QString& key : m.fixed.keys() + m.starter.keys()) EXPECT_TRUE(defaults.contains(key)) << key.toStdString();
    // A mission's own values never make its starting set invalid.
    EXPECT_EQ(invention_engine::validate_parameters(m.kind, invention_engine::starter(m.id)), "");
    // Comparing addresses also rules out duplicate ids, since one id can lead to only one row.
    EXPECT_EQ(&invention_engine::mission(m.id), &m);  // the table's own row
  }
}

TEST_F(catalogue_test, lookups_defaults_and_starters) {
  EXPECT_TRUE(invention_engine::mission("").is_empty());
  EXPECT_TRUE(invention_engine::mission("no_such_mission").is_empty());
  EXPECT_TRUE(invention_engine::defaults("orbits").isEmpty());
  EXPECT_TRUE(invention_engine::starter("orbital_quarter").isEmpty());
  // Empty defaults do not identify an unknown kind, because orbits has them too.
  // validate_parameters tells them apart: an empty set is valid for orbits and refused for
  // teleporter.
  EXPECT_TRUE(invention_engine::defaults("teleporter").isEmpty());
  EXPECT_TRUE(invention_engine::starter("no_such_mission").isEmpty());
  EXPECT_EQ(invention_engine::defaults("gears"), model_factory::make_model("gears")->parameters);
  // This is a thousand periods of 365.256 days: 365.256 × 86400 × 1000 seconds. Other kinds, even
  // unknown ones, get one day.
  EXPECT_EQ(invention_engine::max_duration("orbits"), 31558118400.0);
  EXPECT_EQ(invention_engine::max_duration("solar"), 86400.0);
  EXPECT_EQ(invention_engine::max_duration("teleporter"), 86400.0);

  QVariantMap lit = invention_engine::defaults("solar");
  lit.insert("rated_power_w", 80.0);
  for (const auto& [k, v] : std::initializer_list<std::pair<const char*, QVariant>>{
           {"irradiance_w_m2", 200.0}, {"cell_temperature_k", 298.15}, {"capacity_j", 36000.0},
           {"initial_soc", 0.25}, {"load_w", 40.0}, {"load_kind", "lamp"}})
    lit.insert(k, v);
  // The whole maps are compared, so a starter that changed anything beyond these seven values
  // would fail as well.
  EXPECT_EQ(invention_engine::starter("cloudy_lights"), lit);
  EXPECT_EQ(invention_engine::starter("irrigation").value("capacity_j").toDouble(), 36000.0);
  EXPECT_EQ(invention_engine::starter("irrigation").value("load_kind"), "pump");
  EXPECT_EQ(invention_engine::starter("gear_drive").value("omega_rad_s").toDouble(), 3.0);
}

TEST_F(catalogue_test, validate_parameters_checks_the_kind_the_keys_then_the_model) {
  const QVariantMap solar = invention_engine::defaults("solar");
  // One set keeps the right number of keys with a wrong name, the other is one key short, so each
  // reaches a different refusal.
  QVariantMap swapped = solar;
  swapped.remove("load_w");
  swapped.insert("load_watts", 40.0);
  QVariantMap missing = solar;
  missing.remove("load_w");
  struct row {
    const char* name;
    QString kind;
    QVariantMap parameters;
    QString message;
  };
  // The rows follow the order of the checks: kind, number of keys, key names, then the model's own
  // message. The wing row has values that are each acceptable alone, but 6² / 13 gives an aspect
  // ratio of 2.77, under 3.
  const row rows[] = {
      {"unknown kind", "teleporter", {}, "Unsupported invention type."},
      {"orbits empty", "orbits", {}, ""},
      {"orbits with a key", "orbits", {{"day", 1.0}}, invention_engine::WRONG_KEY_COUNT},
      {"solar defaults", "solar", solar, ""},
      {"solar key missing", "solar", missing, invention_engine::WRONG_KEY_COUNT},
      {"solar key swapped", "solar", swapped, "Unknown design parameter."},
      {"solar appliance", "solar", with(solar, "load_kind", "toaster"), "Unsupported DC appliance."},
      {"gear half tooth", "gears", with(invention_engine::defaults("gears"), "driver_teeth", 20.5),
       "Tooth counts must be integers from 12 to 80."},
      {"wing aspect", "aeronautics", with(with(invention_engine::defaults("aeronautics"), "span_m", 6.0), "area_m2", 13.0),
       "Use aspect ratio ≥ 3: increase span or reduce area."},
      {"galaxy view case", "galaxy", with(invention_engine::defaults("galaxy"), "view", "edge-on"),
       "Choose an existing galaxy and observation view."},
  };
  for (const row& r : rows) EXPECT_EQ(invention_engine::validate_parameters(r.kind, r.parameters), r.message) << r.name;
}

// Uses TEST and not the fixture, because the galaxy model must be absent here. The kind is still
// recognised, but has no defaults and refuses a complete set.
TEST(catalogue_without_galaxy_model, galaxy_kind_says_it_is_not_available_yet) {
  EXPECT_TRUE(invention_engine::is_kind("galaxy"));
  EXPECT_TRUE(invention_engine::defaults("galaxy").isEmpty());
  // Written out by hand, since the defaults are empty without the model.
  const QVariantMap set = {{"galaxy", "Milky Way-inspired"}, {"view", "Edge-on"}, {"flight_speed", 18.0}};
  EXPECT_EQ(invention_engine::validate_parameters("galaxy", set), invention_engine::NOT_AVAILABLE);
  EXPECT_EQ(invention_engine::evaluate("galaxy", set, "galaxy_edge", 1.0),
            (QVariantMap{{"error", invention_engine::NOT_AVAILABLE}}));
}
