#pragma once
// studio_director: the studio host of the application controller.
//
// world_app owns the wiring (signals, frame dispatch, the 2D layers) and forwards to this host:
// entering activities and the return location, the studio run loop and the gear lab's frame
// step. The director builds each studio's transport row and panel (studio_panel, gear_lab),
// runs the current model every frame, samples its plot, writes the readings, and answers the
// panel's controls (studio_actions). All state the rest of the game reads stays in the
// controller's members (activity, model, samples, studio_histories, studio_rates,
// return_location, navigation_generation, the robot arm, the gear lab...); the director keeps
// only the typed references of the current panel and the two captured comparisons.
//
//   auto* director = new studio_director(app);   // a child of the controller
//   app.set_studio_host(director);               // before app.start(), which enters the hub
//
// The 3D side goes through a studio_stage: the one given to set_stage, else a world_view_stage
// over the controller's world view once it has one; with neither, every exhibit, camera and
// player request is skipped and the host still runs the models, panels and saves.
//
// Deferred work (the return-location restore) runs at the end of the frame through the
// controller's frame loop, or from the event loop when there is no frame loop.
//
// Services of later subsystems are reached through the controller's members, each only when it
// exists and offers what is asked: the build screen's and solar playground's `open()`, the
// session record keeper's properties `enabled` and `restoring` with `capture_hub()` and
// `restore_hub(int generation)`, the release checker's `check(bool)`. Until they exist those
// steps are skipped.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "app/biology_lab_actions.h"
#include "app/panel_kit.h"
#include "app/robot_demo.h"
#include "app/studio_actions.h"
#include "app/studio_controls.h"
#include "app/studio_host.h"
#include "app/studio_stage.h"
#include "app/xr_studio_actions.h"

class world_app;
class QAbstractButton;

class studio_director : public QObject, public studio_host, public studio_actions {
  Q_OBJECT

 public:
  static const QString APPLIED_TOAST;
  static const QString HUB_TOAST;
  static const QString RUN_LABEL;
  static const QString PAUSE_LABEL;
  // Run in the drop tower once the ball has landed.
  static const QString LANDED_TOAST;

  explicit studio_director(world_app& app);
  ~studio_director() override;

  // The 3D stage (not owned); null returns to the do-nothing stage.
  void set_stage(studio_stage* stage);
  // The same, owned by the director.
  void set_stage(std::unique_ptr<studio_stage> stage);
  studio_stage& stage() const;

  // Whether a guided mission of kind "solar" is active (entering "solar" then opens the solar
  // playground). Set by the missions once they exist; by default no mission is active.
  std::function<bool()> solar_mission_active;
  // Shows the missions' not-available notice with a studio's (or screen's) name; by default the
  // toast says that it is not available in this build yet.
  std::function<void(const QString& name)> show_unavailable;

  // --- studio_host ---------------------------------------------------------------------------
  void enter_activity(const QString& id) override;
  void return_to_saved_location() override;
  void process_intro(double dt) override;
  void process_gear_lab(double dt) override;
  // The biology lab's controls and the headset panels' buttons (biology_lab_actions,
  // xr_studio_actions).
  void handle_biology_lab_action(const QString& action) override;
  void handle_xr_studio_action(const QString& action) override;
  // The XR panel's selected input one step down (-1) or up (+1), and its status line.
  void adjust_xr_selected_input(double direction);
  void update_xr_studio_status();
  // The chat belongs to its own subsystem; until it attaches, talking says so in the toast.
  void talk_to_visitor(QObject* visitor) override;

  // --- activities and return location ------------------------------------------------------
  // Opens a registry studio with a scene of its own. Returns false (nothing changed, the
  // not-available notice shown) when there is no usable scene.
  bool open_external_studio(const QString& id);
  void capture_return_location();
  // Applies a stored ReturnLocation unless it is empty, there is no player, or
  // `expected_generation` (>= 0) no longer equals the controller's navigation_generation.
  void restore_return_location(const QVariantMap& snapshot, int expected_generation = -1);

  // --- transport ---------------------------------------------------------------------------
  void toggle_run() override;
  void reset_activity() override;
  void step_once();

  // --- panels ------------------------------------------------------------------------------
  void open_intro_controls(const QString& id);
  // Every field's text becomes its applied text (what Apply compares with).
  void write_field_texts();
  const studio_controls& controls() const { return controls_; }
  QVariantMap circuit_comparison;
  QVariantMap solar_comparison;

  // --- studio_actions ----------------------------------------------------------------------
  void apply_parameters() override;
  void set_time_scale(double rate) override;
  void show_science() override;
  void save_studio() override;
  void load_studio() override;
  void refresh_geometry() override;
  void home_arm() override;
  void run_robot_sample(double shoulder_deg, double elbow_deg) override;
  void set_robot_target_animation(bool on) override;
  void advance_model_hour() override;
  void choose_topology(int index) override;
  void set_connection(const QString& key, bool value) override;
  void capture_comparison() override;
  void start_solar_scenario(const QString& scenario) override;
  void select_solar_load(int index) override;
  void fit_gravity() override;
  void inspect_orbital_body(int index) override;
  void zoom_view(double factor) override;
  void set_orbit_rotate_drag(bool on) override;
  void set_orbit_days_per_second(double days) override;
  void choose_molecule(int index) override;
  void toggle_mesh() override;
  void set_gear_time_scale(double rate) override;
  void capture_gear_baseline() override;
  void save_project() override;
  void load_project() override;

 private slots:
  // An external studio's `return_to_world` and `updates_requested`.
  void external_return();
  void external_updates_requested();

 private:
  bool has_studio_model() const;
  void set_toast(const QString& text);
  // The toast, held against the hub's hover prompts for a moment when shown in the hub.
  void notify(const QString& text);
  ::panel_kit panel_kit() const;
  void defer(std::function<void()> work);
  void keep_studio_memory();
  void clear_panel();
  void build_transport();
  void publish_controls();
  // Publishes the new panel's controls, guards its fields' wheel and shows its toast.
  void finish_panel();
  void set_run_label();
  void write_readings(const QString& text);
  robot_demo load_robot() const;
  void store_robot(const robot_demo& demo);
  void write_robot_pose();

  world_app& app_;
  studio_stage null_stage_;
  // The stage is made on first use when none was set (the view exists only after the
  // controller's start has created it).
  mutable studio_stage* stage_ = nullptr;
  mutable std::unique_ptr<studio_stage> owned_stage_;
  studio_controls controls_;
  biology_lab_actions lab_actions_{app_, *this};
  xr_studio_actions xr_actions_{app_, *this};
  QString run_label_;
  int readings_height_ = 0;
};
