/*
 * Supplies fixed molecule records and reports on the one named by the `molecule` parameter.
 * structure() builds a record from nested lists, measurements() reduces it to labels, an angle and
 * counts, and reference_case_holds() recomputes the bond angle from the atom directions. The
 * positions inside those lists are a contract between the helpers that write them and the code
 * that reads them.
 */
#include "models/molecule_data.h"

#include "models/model_checks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Radians per degree: multiply to get radians, divide to get degrees.
constexpr double DEG = std::numbers::pi / 180.0;
constexpr double WATER_ANGLE_DEG = 104.5;

QVariantList vec(double x, double y, double z) {
  return {x, y, z};
}

// The direction is stored as one nested list, so a row has two items, the shape that
// read_direction() insists on.
QVariantList atom(const char* symbol, const QVariantList& direction) {
  return {QString(symbol), direction};
}

// The indexes count positions in the record's atom list, so reordering atoms means renumbering
// bonds.
QVariantList bond(int first, int second, int order) {
  return {first, second, order};
}

// Accepts a row of exactly two items whose second is a list of three finite numbers. On failure
// `out` may be partly written, so use it only after a true result.
bool read_direction(const QVariant& atom_row, double out[3]) {
  const QVariantList row = atom_row.toList();
  if (row.size() != 2) return false;
  const QVariantList d = row.at(1).toList();
  if (d.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!model_checks::is_finite_number(d.at(i))) return false;
    out[i] = d.at(i).toDouble();
  }
  return true;
}

}  // namespace

const QVariantMap molecule_data::DEFAULTS = {{"molecule", QString("water")}};

// Each id here needs its own branch in structure(); an id listed without one would pass validate()
// and then measure as an empty record.
const QStringList molecule_data::MOLECULES = {"water", "carbon_dioxide", "methane"};

const QVariantMap molecule_data::ELEMENTS = {
    {"H", QVariantMap{{"name", "Hydrogen"}, {"number", 1}, {"color", "eef3ed"}, {"radius", 0.24}}},
    {"C", QVariantMap{{"name", "Carbon"}, {"number", 6}, {"color", "566777"}, {"radius", 0.41}}},
    {"O", QVariantMap{{"name", "Oxygen"}, {"number", 8}, {"color", "ec6f7d"}, {"radius", 0.43}}},
};

molecule_data::molecule_data() {
  parameters = DEFAULTS;
}

QVariantMap molecule_data::structure(const QString& id) {
  if (id == "water") {
    // The hydrogens sit half the angle to either side of the negative y axis. With half at 52.25
    // degrees, s is about 0.791 and c about 0.612; the dot product c*c - s*s is the cosine of
    // 104.5 degrees.
    const double half = WATER_ANGLE_DEG / 2.0 * DEG;
    const double s = std::sin(half);
    const double c = std::cos(half);
    return {
        {"name", QString::fromUtf8("Water · H₂O")},
        {"geometry", "Bent"},
        {"angle_deg", WATER_ANGLE_DEG},
        {"atoms", QVariantList{atom("O", vec(0, 0, 0)), atom("H", vec(s, -c, 0)),
                               atom("H", vec(-s, -c, 0))}},
        {"bonds", QVariantList{bond(0, 1, 1), bond(0, 2, 1)}},
    };
  }
  if (id == "carbon_dioxide") {
    return {
        {"name", QString::fromUtf8("Carbon dioxide · CO₂")},
        {"geometry", "Linear"},
        {"angle_deg", 180.0},
        {"atoms",
         QVariantList{atom("C", vec(0, 0, 0)), atom("O", vec(-1, 0, 0)), atom("O", vec(1, 0, 0))}},
        {"bonds", QVariantList{bond(0, 1, 2), bond(0, 2, 2)}},
    };
  }
  if (id == "methane") {
    // Scales the corner directions to unit length, since three times k squared is 1. Any two of
    // the four hydrogens then have a dot product of -1/3, which is the angle given below, about
    // 109.47 degrees.
    const double k = 1.0 / std::sqrt(3.0);
    return {
        {"name", QString::fromUtf8("Methane · CH₄")},
        {"geometry", "Tetrahedral"},
        {"angle_deg", std::acos(-1.0 / 3.0) / DEG},
        {"atoms",
         QVariantList{atom("C", vec(0, 0, 0)), atom("H", vec(k, k, k)), atom("H", vec(-k, -k, k)),
                      atom("H", vec(-k, k, -k)), atom("H", vec(k, -k, -k))}},
        {"bonds", QVariantList{bond(0, 1, 1), bond(0, 2, 1), bond(0, 3, 1), bond(0, 4, 1)}},
    };
  }
  return {};
}

QString molecule_data::validate(const QVariantMap& candidate) {
  const QVariant id = candidate.value("molecule");
  if (!model_checks::is_text(id) || !MOLECULES.contains(id.toString())) {
    return "Unsupported molecule.";
  }
  return "";
}

QVariantMap molecule_data::measurements() {
  // A molecule id written in place that names no structure measures as an empty record.
  const QVariant id = parameters.value("molecule");
  const QVariantMap record = structure(model_checks::is_text(id) ? id.toString() : QString());
  // Atoms and bonds become counts here, 3 and 2 for water. An empty record gives empty texts, an
  // angle of 0 and counts of 0.
  return {
      {"name", record.value("name").toString()},
      {"geometry", record.value("geometry").toString()},
      {"angle_deg", record.value("angle_deg", 0.0).toDouble()},
      {"atoms", int(record.value("atoms").toList().size())},
      {"bonds", int(record.value("bonds").toList().size())},
  };
}

bool molecule_data::reference_case_holds(const QVariantMap& record) {
  const QVariantList atoms = record.value("atoms").toList();
  // Atom 0 is taken as the centre and is not read; the angle needs atoms 1 and 2.
  if (atoms.size() < 3) return false;
  double a[3];
  double b[3];
  if (!read_direction(atoms.at(1), a) || !read_direction(atoms.at(2), b)) return false;
  const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  const double lengths = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) *
                         std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  // Rejects zero-length directions before the division; written as a negation, it rejects a NaN
  // length too.
  if (!(lengths > 0.0)) return false;
  // Rounding can push the quotient just past -1 or 1, where acos would return NaN.
  const double cosine = std::clamp(dot / lengths, -1.0, 1.0);
  return model_checks::approx_equal(std::acos(cosine) / DEG, WATER_ANGLE_DEG);
}

bool molecule_data::numerical_verification() {
  // Checks the fixed water record, so the result does not depend on the molecule currently
  // selected.
  return reference_case_holds(structure("water"));
}
