#pragma once
// world_view_stage: the studio host's stage over the game's world view.
//
// Forwards what the world view offers today (exhibits, the hub snapshot, the player, cameras,
// the gear pair, which `present` turns to the measured angles). The per-studio exhibit operations (`present`, the drop tower's fit, the
// circuit and molecule builds, the solar-system inspection, the XR spawns) are plugged in by
// the exhibit builders through the hooks below; until one is set its request is skipped.
//
// The view and the surface it is drawn on are held weakly: a request after either is gone does
// nothing.
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>

#include "app/studio_stage.h"

class world_view;

class world_view_stage : public studio_stage {
 public:
  explicit world_view_stage(world_view* view, QWidget* surface = nullptr);

  // Hooks of the exhibit builders.
  std::function<void(world_view&, const QVariantMap&)> on_present;
  std::function<void(world_view&, double, double, double)> on_fit_gravity;
  std::function<void(world_view&, const QString&)> on_build_circuit;
  std::function<void(world_view&, const QString&)> on_build_molecule;
  std::function<void(world_view&, int)> on_inspect_orbital_body;
  std::function<void(world_view&, const QString&)> on_xr_studio_spawn;
  std::function<void(world_view&)> on_biology_lab_spawn;
  std::function<void(world_view&, int)> on_biology_lab_lesson;

  void show_activity(const QString& id) override;
  void present(const QVariantMap& measurements) override;
  void set_visible(bool visible) override;
  bool is_immersive_xr() const override;
  bool player_exists() const override;
  QVariantMap hub_snapshot() override;
  bool restore_hub_snapshot(const QVariantMap& snapshot) override;
  void release_mouse() override;
  bool mouse_captured() const override;
  void set_player_enabled(bool enabled) override;
  bool walk_mode() const override;
  void home_camera() override;
  void turn_goal_yaw(double radians) override;
  void zoom_view(double factor) override;
  void inspect_orbital_body(int index) override;
  bool orbit_rotate_drag() const override;
  void set_orbit_rotate_drag(bool on) override;
  void build_gears(int driver_teeth, int driven_teeth, bool assembled) override;
  void fit_gravity(double height_m, double velocity_m_s, double gravity_m_s2) override;
  void build_circuit(const QString& topology) override;
  void build_molecule(const QString& molecule) override;
  void make_xr_studio_spawn(const QString& id) override;
  void make_biology_lab_spawn() override;
  void set_biology_lab_lesson(int index) override;

 private:
  QPointer<world_view> view_;
  QPointer<QWidget> surface_;
};
