#pragma once
// solar_build_playground: the solar playground, a full-window screen in which the player wires
// a solar panel, a charge controller, a battery and one DC appliance (lamp, fan or pump) on a
// 3D workbench and watches the appliance work as the playground's own solar model says.
//
// Created once, hidden, by the application controller (its parent), after the invention
// workshop and before the 3D build screen and the guided missions:
//
//   auto* p = new solar_build_playground(app);   // hidden; the controller's `solar_build`
//   p->open();                                   // shown; a wired build powers itself
//   p->close();                                  // the session is saved first, then hidden
//
// The bench's rules (parts, terminals, wires, moves, turns, ratings, the model) live in
// `bench` (solar_bench); this class draws them (solar_bench_scene), turns mouse, touch and keys
// into bench operations, runs the model in real time every frame, and keeps saved builds in the
// designs library and its draft in the session record ("solar_build").
//
// For the guided missions and the workshop (other screens of the inventions area):
//   - apply_configuration(p) adopts a solar parameter set (a mission's or a design's); the
//     wires follow its connection flags. bench.links may be saved and set around it (then
//     sync_model()); design_parameters() reads the build back as a parameter set.
//   - toggle_run() re-evaluates power without restarting; reset_build() puts the bench back
//     (and closes the playground).
//   - `status` and `greeting` are the lines a mission may overwrite; `running` and
//     `build_celebrated` say whether the build runs and has been congratulated.
//   - `surface` (the 3D area) and `column` (the layout that holds it, at index SURFACE_INDEX)
//     may be moved into a split layout beside a task card.
//   - Embedded mode: the 3D build screen moves the playground into its own work area and calls
//     set_embedded(true) and open(); "Back to game" and Escape then close the build screen.
//   - The mission's fixed values (mission_link) refuse rating changes of those parameters.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector3D>
#include <memory>

#include "app/session_participant.h"
#include "engine/ui/pinch_gesture.h"
#include "inventions/full_window_screen.h"
#include "inventions/solar_bench.h"

class QVBoxLayout;
class bench_surface;
class solar_bench_scene;
class world_app;

class solar_build_playground : public full_window_screen, public session_participant {
  Q_OBJECT

 public:
  static const QString START_STATUS;
  static const QString START_SELECTION;
  static const QString NOT_AVAILABLE;  // "Missions / Journal" without missions or workshop
  static constexpr double POWERED_W = 0.001;
  static constexpr double CELEBRATE_SHARE = 0.999;
  static constexpr double MIN_DISTANCE = 7.0, MAX_DISTANCE = 24.0;
  static constexpr double MIN_PITCH = -1.45, MAX_PITCH = -0.25;
  static constexpr double ORBIT_RAD_PER_PIXEL = 0.008;
  static constexpr double DRAG_HEIGHT = 0.5;
  static constexpr int SURFACE_INDEX = 3;

  // Whether a frame's delivery congratulates: the build runs, the appliance is powered
  // (above POWERED_W) and it gets at least CELEBRATE_SHARE of its demand.
  static bool celebrates(bool running, double delivered_w, double demand_w);

  explicit solar_build_playground(world_app& app);
  // The controller's playground (its `solar_build`), or null.
  static solar_build_playground* of(const world_app& app);
  ~solar_build_playground() override;

  solar_bench bench;
  std::unique_ptr<solar_bench_scene> scene;

  bench_surface* surface = nullptr;
  QVBoxLayout* column = nullptr;
  QLabel* status = nullptr;
  QLabel* greeting = nullptr;
  QLabel* selected_label = nullptr;
  QLabel* readings = nullptr;
  QWidget* toolbar = nullptr;
  QWidget* save_controls = nullptr;
  QLineEdit* name_input = nullptr;
  QComboBox* saved_choice = nullptr;
  QVariantList saved;
  // The designs library's file for this run (test mode has its own), fixed at creation.
  QString library_path;

  QString selected;
  QString drag_part;
  QString first_port;
  QVector3D last_good;
  QVector3D drag_offset;
  bool orbiting = false;

  double yaw = 0.0;
  double pitch = -0.8;
  double distance = 13.0;

  bool loaded = false;
  bool build_celebrated = false;
  bool embedded = false;
  pinch_gesture pinch;

  // --- opening and closing -------------------------------------------------------------------
  Q_INVOKABLE void open();
  Q_INVOKABLE void close();
  void leave_build();
  void set_embedded(bool value);
  void welcome_player();
  void show_research();

  // --- the build -----------------------------------------------------------------------------
  void apply_configuration(const QVariantMap& p);
  void reset_build();
  void sync_model();
  void auto_power();
  void toggle_run() { auto_power(); }
  QVariantMap design_parameters() const { return bench.design_parameters(); }
  bool running() const { return bench.running; }

  void select_part(const QString& id);
  bool move_part(const QString& id, const QVector3D& point);
  void rotate_selected();
  bool connect_ports(const QString& first, const QString& second);
  void disconnect_selected();
  void change_rating(int direction);
  void redraw_wires();
  void update_camera();
  void zoom(double factor);

  // --- input -----------------------------------------------------------------------------------
  // Positions are surface (input widget) pixels.
  void pointer_down(const QPointF& position);
  void pointer_move(const QPointF& position, const QPointF& relative);
  void surface_input(QEvent* event);
  // Ends a part drag and an orbit (the part stays where it is).
  void end_pointer();

  // --- every frame ------------------------------------------------------------------------------
  void process(double dt);

  // --- saved builds and the session draft ------------------------------------------------------
  void refresh_saved();
  void save_build();
  void load_build();
  QVariantMap autosave_snapshot() const;
  void restore_draft(const QVariantMap& entry);

  // session_participant ("solar_build")
  QVariantMap capture() override { return autosave_snapshot(); }
  void restore(const QVariantMap& saved_entry) override { restore_draft(saved_entry); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void build_screen();
  QWidget* action_row();
  QWidget* saved_row();
  QString player_name() const;
  bool workshop_shown() const;
  void forget_celebration();
  void refresh_scene();
  void set_text(QLabel* label, const QString& text);

  bool first_frame_ = true;
  bool was_powered_ = false;
  QPointF last_pointer_;
};
