#pragma once
// guided_missions: runs the thirteen guided missions of the catalogue (invention_engine
// MISSIONS) along their path: which are unlocked, starting one in the solar playground or in its
// studio, testing the player's current set-up once a second while it runs, completing it when a
// test passes (points, badge, streak, the "mission:<id>" progress flag, congratulations),
// recording failures, restarting tasks, and keeping the progress in the mission ledger
// (mission_progress) in memory as `data`.
//
// A child of the controller (its `guided_missions`), created at the end of the inventions'
// start step, after the workshop, the solar playground and the build screen; it creates the
// objective display (mission_objective_hud) as its child, and its screens (mission_dialogs:
// the missions dialog, the lesson briefing) as children of the controller. Other screens call
// its operations directly; it has no signals.
//
//   auto* missions = new guided_missions(app);
//   missions->connect_controller();     // once the controller's input routing exists
//
// Life of a mission: begin_task (from the briefing, the Task card or a retry) makes it active;
// the frame step tests it every second while no missions dialog, briefing or workshop is open;
// a passing test completes it (submit_solution); fail_active records a failure; retry_task
// restarts it. There is no countdown. While `storage_error` is set nothing is saved and no
// mission starts; a running one can still be completed in memory.
//
// Files: the ledger of this run (invention_files::ledger(): under "--test-mode" a file of its
// own, not read at start).
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "inventions/mission_definition.h"

class mission_dialogs;
class mission_link;
class mission_objective_hud;
class modal_dialog;
class video_player;
class QPushButton;
class QVBoxLayout;
class QLabel;
class QWidget;
class world_app;

class guided_missions : public QObject {
  Q_OBJECT

 public:
  static const QString ABANDONED;       // "Mission abandoned before completion."
  static const QString GAME_CLOSED;     // "The game was closed before the mission was completed."
  static const QString SESSION_ENDED;   // "The previous game session ended before ..."
  static const QString SAVE_FAILED;     // "Could not save mission progress. Retry before ..."
  static const QString CONGRATULATIONS_TITLE;
  static const QString CHECK_TITLE;
  static const QString FAILURE_TITLE;
  static constexpr double CHECK_PERIOD_S = 1.0;
  static constexpr double SAVE_PERIOD_S = 5.0;
  static constexpr double REMAINING_S = 900.0;
  // Within this distance of the Edge-on viewpoint the galaxy camera counts as edge-on.
  static constexpr double EDGE_ON_TOLERANCE = 0.5;

  explicit guided_missions(world_app& app);
  // Leaving the game with a mission under way records it as failed (no panel).
  ~guided_missions() override;

  // The missions of a controller, or null.
  static guided_missions* of(const world_app& app);

  world_app& app;
  QVariantMap data;
  QString path;
  QString storage_error;
  QString pending_id;
  // Opens a web address; 0 on success (by default the system browser).
  std::function<int(const QString& url)> support_opener;
  mission_objective_hud* objective_hud = nullptr;
  mission_dialogs* dialogs = nullptr;
  double save_clock = 0.0;
  double auto_check_clock = 0.0;
  QVariantMap last_assessment;
  QString checked_ready_id;
  QString checked_parameters;
  QString last_completed_id;
  QString last_failed_id;

  // What the solar playground and the build screen use of the missions.
  mission_link& link() const;

  // Registers the missions with the controller's input routing (blocking state, F4), the
  // header's Task button and touch menu entry, the studio host's solar-mission and
  // not-available hooks, and the Settings' failed-missions, task card and reset hooks.
  void connect_controller();

  // --- the path --------------------------------------------------------------------------------
  // True for the first mission and for each later one whose predecessors are all completed.
  bool unlocked(const QString& id) const;
  // The active mission's id, "" when none.
  QString active_id() const;
  const mission_definition& active_spec() const;

  // --- the mission cycle -----------------------------------------------------------------------
  // Starts a mission (nothing for a locked one, while one is active or storage is blocked; an
  // unknown id shows the "not available" notice). keep_build keeps the player's solar build.
  void begin_task(const QString& id, bool keep_build = false);
  // The set-up to test now, or {} when the player is not where the mission is solved.
  QVariantMap current_parameters(const mission_definition& mission) const;
  // Whether the active mission can be tested now, and its test.
  bool testable(const mission_definition& mission, const QVariantMap& parameters) const;
  QVariantMap test(const mission_definition& mission, const QVariantMap& parameters) const;
  // Completes the active mission when its test passes, else shows the check panel.
  Q_INVOKABLE void submit_solution();
  // The check panel: tests the set-up without any penalty.
  Q_INVOKABLE void preview_solution();
  void fail_active(const QString& reason, bool show_result = true);
  // The game reset: a fresh ledger written over the file.
  Q_INVOKABLE void reset_progress();
  // Restarts the active mission, else the failed one, else the last completed one.
  Q_INVOKABLE void retry_task();
  // The Task card's progress line.
  QString task_progress() const;
  // The missions dialog, the briefing or the Task dialog is shown.
  bool is_open() const;
  void load_progress();
  void persist();
  // "Retry saving progress": clears the error and writes the record in memory (merged into a
  // file that can be read again).
  void retry_saving();

  // The frame step (connected to the controller's frame loop).
  void process(double dt);

  // --- screens (mission_dialogs) ----------------------------------------------------------------
  Q_INVOKABLE void show_path();
  Q_INVOKABLE void show_current();
  Q_INVOKABLE void show_failed();
  Q_INVOKABLE void show_rewards();
  Q_INVOKABLE void show_help();
  Q_INVOKABLE void show_unavailable(const QString& title = QStringLiteral("This task"));
  Q_INVOKABLE void request_lesson(const QString& id);
  Q_INVOKABLE void begin_pending();
  Q_INVOKABLE void open_support();
  modal_dialog* panel() const;

  // The player's trimmed character name ("" without a player).
  QString player_name() const;

  // The compact JSON text of a parameter set (how a passing check remembers what it tested).
  static QString parameters_text(const QVariantMap& parameters);

 private:
  void start_solar_mission(const mission_definition& mission, bool keep_build);
  void complete(const mission_definition& mission, const QVariantMap& result);

  class link_impl;
  std::unique_ptr<link_impl> link_;
  // This run began with a fresh record because the file could not be read ("Retry saving
  // progress" then keeps what a file that reads again holds).
  bool fresh_after_error_ = false;
};
