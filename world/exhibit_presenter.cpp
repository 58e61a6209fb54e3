/*
 * Routes a studio activity to the stage class that builds and moves its exhibit. build_stage picks
 * the builder from the id it is given, while present asks the host for its current activity, so
 * the host must already report the activity whose exhibit is standing when present runs. Both are
 * plain chains of string comparisons and keep no state here. A new studio needs an entry in the id
 * list, a branch in the build chain and, if it has something to move, one in the present chain.
 */
#include "world/exhibit_presenter.h"

#include <QStringList>

#include "world/circuit_stage.h"
#include "world/gallery_studios.h"
#include "world/life_stages.h"
#include "world/mechanics_stages.h"
#include "world/robot_cell_stage.h"
#include "world/sky_stages.h"
#include "world/solar_stage.h"
#include "world/stage_host.h"

namespace {
// has_stage answers from this list without building anything, so it must name the same ids as the
// chain in build_stage; otherwise the two disagree about an id.
const QStringList STAGES = {"aeronautics", "earth_science", "gears",  "gravity",
                            "orbits",      "heart",         "molecules", "plants",
                            "solar",       "circuit",       "robotics"};
}

bool exhibit_presenter::has_stage(const QString& id) { return STAGES.contains(id); }

bool exhibit_presenter::build_stage(stage_host& host, const QString& id) {
  if (id == "aeronautics" || id == "earth_science") {
    gallery_studios::build(host, id);
  } else if (id == "gears") {
    mechanics_stages::build_gears(host, 20, 40, true);
  } else if (id == "gravity") {
    mechanics_stages::build_gravity(host);
  } else if (id == "orbits") {
    sky_stages::build_orbits(host);
  } else if (id == "heart") {
    life_stages::build_heart(host);
  } else if (id == "molecules") {
    life_stages::build_molecule(host, QStringLiteral("water"));
  } else if (id == "plants") {
    life_stages::build_plant(host);
  } else if (id == "solar") {
    solar_stage::build_solar(host);
  } else if (id == "circuit") {
    circuit_stage::build_circuit(host, QStringLiteral("series"));
  } else if (id == "robotics") {
    robot_cell_stage::build_robotics(host);
  } else {
    // No builder has run at this point, so an unknown id leaves the host as it was.
    return false;
  }
  return true;
}

void exhibit_presenter::present(stage_host& host, const QVariantMap& values) {
  const QString a = host.current_activity();
  if (a == "aeronautics" || a == "earth_science") {
    gallery_studios::present(host, values);
  } else if (a == "robotics") {
    robot_cell_stage::update_robot_arm(host, values);
  } else if (a == "gears") {
    mechanics_stages::present_gears(host, values);
  } else if (a == "plants") {
    life_stages::present_plant(host, values);
  } else if (a == "biology_lab") {
    life_stages::present_biology_lab(host, values);
  } else if (a == "gravity") {
    mechanics_stages::present_gravity(host, values);
  } else if (a == "orbits") {
    sky_stages::present_orbits(host, values);
  } else if (a == "heart") {
    life_stages::present_heart(host, values);
  } else if (a == "solar") {
    solar_stage::present_solar(host, values);
  } else if (a == "circuit") {
    circuit_stage::present_circuit(host, values);
  }
}
