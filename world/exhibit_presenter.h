#pragma once
// exhibit_presenter: the studio exhibits as one table, for the world view.
//
// build_stage(host, id) runs the builder of a studio activity on the freshly emptied exhibit
// (true when the id has one here; the hub, the biology lab and the galaxy are built elsewhere):
//   aeronautics, earth_science  gallery_studios::build
//   gears                       mechanics_stages::build_gears(20, 40, meshed)
//   gravity                     mechanics_stages::build_gravity
//   orbits                      sky_stages::build_orbits
//   heart / molecules / plants  life_stages (molecules with "water")
//   solar                       solar_stage::build_solar
//   circuit                     circuit_stage::build_circuit("series")
//   robotics                    robot_cell_stage::build_robotics
//
// present(host, values) maps the current model's measurements onto the exhibit of the host's
// activity, every frame, running or paused (the biology lab's props included, whose builder lives
// with the lab). It only moves, scales, shows, hides and retints nodes
// the builders made and rewrites captions: it creates and frees nothing. Activities without
// anything to move (hub, molecules, galaxy, unknown ids) are left alone, and so is a stage whose
// nodes are gone.
//
// The view's frame step drives the two clocks the stages keep in `moving`: the robot cell's belt
// marks and the solar stage's `solar_clock` (advanced while `solar_running`).
#include <QString>
#include <QVariantMap>

class stage_host;

class exhibit_presenter {
public:
  static bool has_stage(const QString& id);
  static bool build_stage(stage_host& host, const QString& id);
  static void present(stage_host& host, const QVariantMap& values);
};
