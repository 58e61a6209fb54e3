#pragma once
// world_view_stage: the studio host's stage over the game's world view.
//
// Forwards to the world view: exhibits and their `present`, the studio stages' entry points
// (gear pair, drop tower, circuit, molecule, solar-system inspection), the hub snapshot, the
// player and the cameras, and the XR requests (spawns, the biology lab's boards, the panel's
// status line, the galaxy panel with the galaxy's world in the headset).
// `parameters`, when given, becomes the view's source of the current model's parameters
// (robot link lengths, the lab's resources), which its `present` reads.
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
  world_view_stage(world_view* view, QWidget* surface = nullptr,
                   std::function<QVariantMap()> parameters = {});

  void show_activity(const QString& id) override;
  void present(const QVariantMap& measurements) override;
  void set_visible(bool visible) override;
  bool is_immersive_xr() const override;
  bool player_exists() const override;
  QVariantMap hub_snapshot() override;
  bool restore_hub_snapshot(const QVariantMap& snapshot) override;
  void release_mouse() override;
  void hold_prompts() override;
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
  void clear_exhibit() override;
  void build_circuit(const QString& topology) override;
  void build_molecule(const QString& molecule) override;
  void make_xr_studio_spawn(const QString& id) override;
  void make_biology_lab_spawn() override;
  void set_biology_lab_lesson(int index) override;
  void set_biology_lab_message(const QString& message) override;
  void set_xr_control_status(const QString& message) override;
  void build_xr_galaxy_controls(QWidget* studio) override;

 private:
  QPointer<world_view> view_;
  QPointer<QWidget> surface_;
};
