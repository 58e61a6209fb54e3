/*
 * Checks the fixed molecule records: accepted ids, atom directions, bonds, element data and the
 * measurements drawn from them. The helpers recompute angles from the stored directions, so the
 * stated angle and the coordinates are held to each other. The model tests then choose a molecule
 * through configure and confirm that the clock runs without affecting what is measured. Saving and
 * refusal follow the same pattern as the other models.
 */
#include "models/molecule_data.h"
#include "model_test_extras.h"
#include "models/model_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace model_test;

namespace {

// Each atom entry is a list with the element symbol at index 0 and its x, y, z direction at index
// 1.
QVariantList direction(const QVariantMap& record, int atom) {
  return record.value("atoms").toList().at(atom).toList().at(1).toList();
}

double length(const QVariantList& v) {
  return std::sqrt(v[0].toDouble() * v[0].toDouble() + v[1].toDouble() * v[1].toDouble() +
                   v[2].toDouble() * v[2].toDouble());
}

// Divides the dot product by both lengths, so the directions need not be unit vectors. Neither may
// be zero, since 0 / 0 would give NaN.
double angle_deg(const QVariantList& a, const QVariantList& b) {
  double dot = 0.0;
  for (int i = 0; i < 3; ++i) dot += a[i].toDouble() * b[i].toDouble();
  return std::acos(dot / (length(a) * length(b))) * 180.0 / std::numbers::pi;
}

}  // namespace

TEST(molecule_data, validation_accepts_only_the_three_ids) {
  // Ids are matched exactly, so the display name "Water" is refused, while an unrelated extra key
  // does no harm.
  const std::vector<validation_case> cases = {
      {"water", {{"molecule", "water"}}, ""},
      {"carbon dioxide", {{"molecule", "carbon_dioxide"}}, ""},
      {"methane with extra key", {{"molecule", "methane"}, {"note", 1}}, ""},
      {"other id", {{"molecule", "ammonia"}}, "Unsupported molecule."},
      {"display name", {{"molecule", "Water"}}, "Unsupported molecule."},
      {"empty candidate", {}, "Unsupported molecule."},
      {"number", {{"molecule", 1}}, "Unsupported molecule."},
      {"flag", {{"molecule", true}}, "Unsupported molecule."},
  };
  molecule_data m;
  expect_cases(m, cases);
}

TEST(molecule_data, structures_follow_the_documented_geometry) {
  const QVariantMap water = molecule_data::structure("water");
  EXPECT_EQ(water.value("name").toString(), QString::fromUtf8("Water · H₂O"));
  EXPECT_EQ(water.value("geometry").toString(), "Bent");
  EXPECT_EQ(water.value("angle_deg").toDouble(), 104.5);
  // Tests the coordinates themselves, where the line above tests the stored number; editing one
  // without the other fails here.
  EXPECT_NEAR(angle_deg(direction(water, 1), direction(water, 2)), 104.5, 1e-9);
  EXPECT_LT(direction(water, 1)[1].toDouble(), 0.0);  // both hydrogens below the oxygen
  // Each bond is two atom indices followed by the bond order, so water has two single bonds and
  // carbon dioxide, below, two double ones. The extra parentheses keep the commas in the braces
  // from splitting the macro arguments.
  EXPECT_EQ(water.value("bonds").toList(),
            (QVariantList{QVariantList{0, 1, 1}, QVariantList{0, 2, 1}}));

  const QVariantMap co2 = molecule_data::structure("carbon_dioxide");
  EXPECT_EQ(co2.value("geometry").toString(), "Linear");
  EXPECT_EQ(co2.value("angle_deg").toDouble(), 180.0);
  EXPECT_EQ(co2.value("atoms").toList().at(0).toList().at(0).toString(), "C");
  EXPECT_EQ(direction(co2, 1), (QVariantList{-1.0, 0.0, 0.0}));
  EXPECT_EQ(co2.value("bonds").toList(),
            (QVariantList{QVariantList{0, 1, 2}, QVariantList{0, 2, 2}}));

  const QVariantMap methane = molecule_data::structure("methane");
  EXPECT_EQ(methane.value("geometry").toString(), "Tetrahedral");
  // The tetrahedral angle is acos(-1/3), about 109.4712 degrees.
  EXPECT_NEAR(methane.value("angle_deg").toDouble(), 109.4712, 1e-4);
  // Must hold before the loop, which reads atoms 1 to 4 by index.
  ASSERT_EQ(methane.value("atoms").toList().size(), 5);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(length(direction(methane, i)), 1.0, 1e-12) << i;
    // Measures each hydrogen against the first. For i = 1 the second is used instead, because a
    // direction compared with itself would give 0 degrees.
    EXPECT_NEAR(angle_deg(direction(methane, 1), direction(methane, i == 1 ? 2 : i)),
                methane.value("angle_deg").toDouble(), 1e-9);
  }
  // The signs pin the order of the atoms, which the angle checks cannot see, as swapping two
  // hydrogens leaves the angles unchanged.
  EXPECT_GT(direction(methane, 2)[2].toDouble(), 0.0);  // (-1, -1, 1) is second
  EXPECT_LT(direction(methane, 2)[0].toDouble(), 0.0);

  for (const char* id : {"", "ammonia", "Water"})
    EXPECT_TRUE(molecule_data::structure(id).isEmpty());
}

TEST(molecule_data, element_table) {
  const QVariantMap h = molecule_data::ELEMENTS.value("H").toMap();
  EXPECT_EQ(h.value("name").toString(), "Hydrogen");
  EXPECT_EQ(h.value("number").toInt(), 1);
  EXPECT_EQ(h.value("color").toString(), "eef3ed");
  EXPECT_EQ(h.value("radius").toDouble(), 0.24);
  EXPECT_EQ(molecule_data::ELEMENTS.value("C").toMap().value("number").toInt(), 6);
  EXPECT_EQ(molecule_data::ELEMENTS.value("O").toMap().value("radius").toDouble(), 0.43);
  // Comparing the full key list also fails if an element is added, so this line must change along
  // with the table.
  EXPECT_EQ(molecule_data::ELEMENTS.keys(), (QStringList{"C", "H", "O"}));
}

TEST(molecule_data, measurements_describe_the_current_molecule_without_time) {
  struct row {
    const char* id;
    const char* geometry;
    int atoms;
    int bonds;
  } rows[] = {{"water", "Bent", 3, 2},
              {"carbon_dioxide", "Linear", 3, 2},
              {"methane", "Tetrahedral", 5, 4}};
  for (const row& r : rows) {
    molecule_data m;
    // ASSERT is used because a refused configure would leave the default molecule in place and
    // make the checks below misleading.
    ASSERT_EQ(m.configure({{"molecule", r.id}}), "");
    m.resume();
    m.step(2.0);
    const QVariantMap meas = m.measurements();
    EXPECT_FALSE(meas.contains("time_s"));
    EXPECT_EQ(m.elapsed, 2.0);  // the clock still runs
    EXPECT_EQ(meas.value("geometry").toString(), r.geometry);
    EXPECT_EQ(meas.value("atoms").toInt(), r.atoms);
    EXPECT_EQ(meas.value("bonds").toInt(), r.bonds);
    EXPECT_EQ(meas.value("name"), molecule_data::structure(r.id).value("name"));
  }
}

TEST(molecule_data, clock_rules) {
  molecule_data m;
  // These rules need a clock that nothing else limits. A model that stops itself, as gravity_model
  // does at contact, could not be moved close to MAX_TIME_S and stay there.
  expect_clock_rules(m);
}

TEST(molecule_data, saved_state_round_trips_through_json_and_refusals_change_nothing) {
  molecule_data source;
  source.configure({{"molecule", "methane"}});
  source.resume();
  source.step(7.25);
  molecule_data target;
  EXPECT_EQ(target.load_state(through_json(source.serialize_state())), "");
  EXPECT_EQ(target.parameters.value("molecule").toString(), "methane");
  EXPECT_EQ(target.elapsed, 7.25);
  EXPECT_TRUE(target.paused);

  // Loading left the target paused, so it is resumed to make an unwanted pause by the refused load
  // visible.
  target.resume();
  EXPECT_EQ(
      target.load_state({{"parameters", QVariantMap{{"molecule", "ozone"}}}, {"elapsed_s", 1.0}}),
      "Unsupported molecule.");
  EXPECT_EQ(target.parameters.value("molecule").toString(), "methane");
  EXPECT_EQ(target.elapsed, 7.25);
  EXPECT_FALSE(target.paused);
}

TEST(molecule_data, self_check_measures_the_water_angle) {
  molecule_data m;
  m.configure({{"molecule", "methane"}});
  EXPECT_TRUE(m.numerical_verification());  // independent of the current molecule
  // Here the reference case takes a structure record rather than a model. The 104.5 degrees of
  // water pass, 180 and 109.47 do not, and an empty record must give false although it has no
  // atoms to measure.
  EXPECT_TRUE(molecule_data::reference_case_holds(molecule_data::structure("water")));
  EXPECT_FALSE(molecule_data::reference_case_holds(molecule_data::structure("carbon_dioxide")));
  EXPECT_FALSE(molecule_data::reference_case_holds(molecule_data::structure("methane")));
  EXPECT_FALSE(molecule_data::reference_case_holds({}));
}
