/*
 * Maps activity ids to model classes through one static table. make_model() and class_name() both
 * look a row up with find_row(), while activity_ids() walks the same table, so a new row reaches
 * all three at once.
 */
#include "models/model_factory.h"

#include "models/aeronautics_model.h"
#include "models/circuit_model.h"
#include "models/earth_science_model.h"
#include "models/gear_model.h"
#include "models/gravity_model.h"
#include "models/heart_visual_model.h"
#include "models/molecule_data.h"
#include "models/orbit_model.h"
#include "models/plant_model.h"
#include "models/robotics_model.h"
#include "models/solar_model.h"

#include <memory>

namespace {

// The class name is plain text that nothing compares with the type built by make, so the two must
// be kept in step by hand.
struct factory_row {
  const char* activity_id;
  const char* class_name;
  simulation_ptr (*make)();
};

// Gives each model type a plain function with the same signature, so its address fits in
// factory_row::make. The type needs a default constructor and a shared_ptr that converts to
// simulation_ptr.
template <typename model>
simulation_ptr make_fresh() {
  // Each call allocates a new instance, so "plants" and "biology_lab" share a class but no state.
  return std::make_shared<model>();
}

// One row per activity; an activity with its own instance of a shared class gets its own row.
const factory_row ROWS[] = {
    {"gears", "gear_model", &make_fresh<gear_model>},
    {"gravity", "gravity_model", &make_fresh<gravity_model>},
    {"orbits", "orbit_model", &make_fresh<orbit_model>},
    {"heart", "heart_visual_model", &make_fresh<heart_visual_model>},
    {"molecules", "molecule_data", &make_fresh<molecule_data>},
    {"solar", "solar_model", &make_fresh<solar_model>},
    {"circuit", "circuit_model", &make_fresh<circuit_model>},
    {"plants", "plant_model", &make_fresh<plant_model>},
    {"biology_lab", "plant_model", &make_fresh<plant_model>},
    {"robotics", "robotics_model", &make_fresh<robotics_model>},
    {"aeronautics", "aeronautics_model", &make_fresh<aeronautics_model>},
    {"earth_science", "earth_science_model", &make_fresh<earth_science_model>},
};

// The match is exact and case-sensitive, and the first matching row wins, so a duplicate id
// further down would not be reached. The pointer refers to the static table and stays valid; the
// caller must test it for null.
const factory_row* find_row(const QString& activity_id) {
  for (const factory_row& row : ROWS) {
    if (activity_id == QLatin1String(row.activity_id)) return &row;
  }
  return nullptr;
}

} // namespace

namespace model_factory {

simulation_ptr make_model(const QString& activity_id) {
  const factory_row* row = find_row(activity_id);
  return row ? row->make() : nullptr;
}

QStringList activity_ids() {
  QStringList ids;
  // Table order is what callers see, so moving a row changes the order of this list.
  for (const factory_row& row : ROWS) ids << row.activity_id;
  return ids;
}

QString class_name(const QString& activity_id) {
  const factory_row* row = find_row(activity_id);
  return row ? QString(row->class_name) : QString();
}

} // namespace model_factory
