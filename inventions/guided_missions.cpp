/*
 * Runs one mission at a time, from its start to an award or a failure, and keeps the record in
 * `data`, saved at `path`. begin_task writes the mission under "active"; process then tests the
 * player's current parameters at intervals and hands a pass to submit_solution, which tests again
 * before complete gives the award. fail_active ends a mission the other way. A set storage_error
 * stops saving and the start of missions until retry_saving or reset_progress clears it. The
 * dialogs and the objective display work on this same state.
 */
#include "inventions/guided_missions.h"

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

#include "app/input_router.h"
#include "app/navigation_menu.h"
#include "app/settings_pages.h"
#include "app/studio_director.h"
#include "app/world_app.h"
#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"
#include "engine/core/text_format.h"
#include "engine/media/video_player.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/system_browser.h"
#include "inventions/build_workshop.h"
#include "inventions/invention_engine.h"
#include "inventions/invention_files.h"
#include "inventions/invention_workshop.h"
#include "inventions/mission_dialogs.h"
#include "inventions/mission_link.h"
#include "inventions/mission_objective_hud.h"
#include "inventions/mission_progress.h"
#include "inventions/solar_build_playground.h"
#include "world/galaxy_experiment_model.h"
#include "world/galaxy_flight.h"
#include "world/galaxy_studio.h"
#include "world/player_body.h"
#include "world/world_view.h"

const QString guided_missions::ABANDONED = QStringLiteral("Mission abandoned before completion.");
const QString guided_missions::GAME_CLOSED =
    QStringLiteral("The game was closed before the mission was completed.");
const QString guided_missions::SESSION_ENDED =
    QStringLiteral("The previous game session ended before this mission was completed.");
const QString guided_missions::SAVE_FAILED =
    QStringLiteral("Could not save mission progress. Retry before starting another mission.");
const QString guided_missions::CONGRATULATIONS_TITLE = QStringLiteral("Congratulations! Task completed");
const QString guided_missions::CHECK_TITLE = QStringLiteral("Check target — practice, no failure penalty");
const QString guided_missions::FAILURE_TITLE = QStringLiteral("Mission failed — you can retry");

// Map keys are written in sorted order, so equal parameters give equal text and two sets can be
// compared as strings.
QString guided_missions::parameters_text(const QVariantMap& parameters) {
  return QString::fromUtf8(
      QJsonDocument(QJsonObject::fromVariantMap(parameters)).toJson(QJsonDocument::Compact));
}

namespace {

bool visible(const QWidget* w) { return w && w->isVisible(); }

}  // namespace

// What the playground and the build screen ask of the missions (mission_link).
class guided_missions::link_impl : public mission_link {
 public:
  explicit link_impl(guided_missions& m) : m_(m) {}
  QString active_id() const override { return m_.active_id(); }
  QString last_completed_id() const override { return m_.last_completed_id; }
  QString last_failed_id() const override { return m_.last_failed_id; }
  QString task_progress() const override { return m_.task_progress(); }
  void show_current() override { m_.show_current(); }
  void retry_task() override { m_.retry_task(); }
  void next_task() override { m_.objective_hud->primary_action(); }

 private:
  guided_missions& m_;
};

guided_missions::guided_missions(world_app& app)
    : QObject(&app), app(app), link_(std::make_unique<link_impl>(*this)) {
  setObjectName("GuidedMissions");
  data = mission_progress::fresh();
  path = invention_files::ledger();
  // An empty answer from open_url becomes 0, any other text becomes 1.
  support_opener = [](const QString& url) { return system_browser::open_url(url).isEmpty() ? 0 : 1; };
  // A test session starts from a fresh record (written to its own file as usual).
  if (!launch_options::current().test_mode) load_progress();
  // The dialogs are made after the record is loaded, so load_progress may set state but must not
  // show anything.
  dialogs = new mission_dialogs(*this);
  objective_hud = new mission_objective_hud(*this);
  // Both the automatic check and the periodic save hang on this signal; without a loop neither
  // runs.
  if (frame_loop* loop = app.loop()) connect(loop, &frame_loop::frame_step, this, &guided_missions::process);
}

guided_missions::~guided_missions() {
  // A mission still running at shutdown is recorded as failed and saved, with no result dialog,
  // because the object is already being destroyed.
  if (!active_id().isEmpty()) fail_active(GAME_CLOSED, false);
}

mission_link& guided_missions::link() const { return *link_; }

// Gives null when the controller holds no missions, so callers have to check the result.
guided_missions* guided_missions::of(const world_app& app) {
  return qobject_cast<guided_missions*>(app.guided_missions.data());
}

// Joins the missions to the input, header, menu, studio and settings. Each of these is looked up
// and skipped when absent, so the missions also work with only some of them present.
void guided_missions::connect_controller() {
  // The hooks outlive nothing they reach: each checks that the missions still exist.
  const QPointer<guided_missions> self(this);
  if (input_router* input = app.input) {
    input->services.blockers << [self] { return self && self->is_open(); };
    input->services.unhandled_keys << [self](QKeyEvent* key) {
      return self && self->objective_hud->handle_key(key);
    };
  }
  if (auto* task = app.findChild<QPushButton*>(QStringLiteral("HeaderTask"))) {
    task->setEnabled(true);
    connect(task, &QPushButton::clicked, objective_hud, &mission_objective_hud::open_task);
  }
  if (app.mobile_menu) {
    if (QAction* entry = app.mobile_menu->entry(QStringLiteral("Task"))) {
      entry->setEnabled(true);
      connect(entry, &QAction::triggered, objective_hud, &mission_objective_hud::open_task);
    }
  }
  if (auto* director = dynamic_cast<studio_director*>(app.host())) {
    director->solar_mission_active = [self] {
      return self && self->active_spec().kind == QLatin1String("solar");
    };
    director->show_unavailable = [self](const QString& name) {
      if (self) self->show_unavailable(name);
    };
  }
  // The Settings' "Failed missions / retry", the touch menu's Task through the controller, and
  // the game reset's fresh ledger.
  if (settings_pages* settings = settings_pages::of(app)) {
    settings_services& s = settings->services;
    s.missions_panel = [self]() -> QWidget* { return self ? self->panel() : nullptr; };
    s.show_failed_missions = [self] {
      if (self) self->dialogs->show_failed_from_settings();
    };
    s.open_task = [self] {
      if (self) self->objective_hud->open_task();
    };
    s.reset_missions = [self] {
      if (self) self->reset_progress();
    };
  }
}

// ---------------------------------------------------------------------------------------------
// The path

bool guided_missions::unlocked(const QString& id) const {
  // Missions open in the order of the list: one is unlocked when every mission before it is
  // completed. With A, B, C in the list and only A completed, A and B are unlocked and C is not. A
  // completed mission can therefore be played again, and an unknown id gives false.
  const QVariantMap completed = data.value("completed").toMap();
  for (const mission_definition& m : invention_engine::MISSIONS) {
    if (m.id == id) return true;
    if (!completed.value(m.id).toBool()) return false;
  }
  return false;
}

// An empty id means that no mission is running; the other methods use this as their test for it.
QString guided_missions::active_id() const {
  return data.value("active").toMap().value("id").toString();
}

// With no mission running this looks up an empty id, so callers test is_empty() before they rely
// on the definition.
const mission_definition& guided_missions::active_spec() const {
  return invention_engine::mission(active_id());
}

modal_dialog* guided_missions::panel() const { return dialogs ? dialogs->panel : nullptr; }

bool guided_missions::is_open() const {
  // The pointers are tested because this can be asked before the constructor has made both
  // objects.
  return (dialogs && (visible(dialogs->panel) || dialogs->briefing_open())) ||
         (objective_hud && objective_hud->task_dialog_open());
}

// ---------------------------------------------------------------------------------------------
// Storage

void guided_missions::load_progress() {
  const QVariantMap loaded = mission_progress::load_data(path);
  // On a failed load `data` stays the fresh record from the constructor. The set storage_error
  // keeps persist from writing that fresh record over the file that could not be read, and
  // fresh_after_error_ later tells retry_save that the record did not come from the file.
  if (loaded.contains("error")) {
    storage_error = loaded.value("error").toString();
    fresh_after_error_ = true;
    return;
  }
  data = loaded;
  last_failed_id.clear();
  // Each unresolved attempt replaces the one before, so the last one in the list becomes the
  // mission to retry.
  for (const QVariant& a : data.value("attempts").toList())
    if (!a.toMap().value("resolved").toBool()) last_failed_id = a.toMap().value("id").toString();
  last_completed_id.clear();
  const QVariantMap completed = data.value("completed").toMap();
  // This follows the order of the mission list, not the order of play: it ends on the furthest
  // completed mission.
  for (const mission_definition& m : invention_engine::MISSIONS)
    if (completed.value(m.id).toBool()) last_completed_id = m.id;
  // A mission still active in the file was never ended by its session. It is turned into a failed
  // attempt and saved at once, and it becomes the one that "Try again" restarts.
  if (!active_id().isEmpty()) {
    last_failed_id = active_id();
    mission_progress::fail(data, SESSION_ENDED);
    last_completed_id.clear();
    persist();
  }
}

void guided_missions::persist() {
  // After one failed write further calls do nothing, so the periodic save does not keep trying a
  // file that cannot be written.
  if (!storage_error.isEmpty()) return;
  if (!mission_progress::save(data, path)) storage_error = SAVE_FAILED;
}

void guided_missions::retry_saving() {
  // The error is cleared first and set again if the retry fails. In that case fresh_after_error_
  // keeps its value, so the next retry is made under the same conditions.
  storage_error.clear();
  if (mission_progress::retry_save(data, fresh_after_error_, path))
    fresh_after_error_ = false;
  else
    storage_error = SAVE_FAILED;
}

void guided_missions::reset_progress() {
  data = mission_progress::fresh();
  last_completed_id.clear();
  last_failed_id.clear();
  last_assessment.clear();
  checked_ready_id.clear();
  checked_parameters.clear();
  // This has to come before persist, which writes nothing while an error is set.
  storage_error.clear();
  fresh_after_error_ = false;
  persist();
  dialogs->panel->hide_dialog();
  if (dialogs->briefing) dialogs->briefing->hide_dialog();
}

// ---------------------------------------------------------------------------------------------
// Starting a mission

void guided_missions::begin_task(const QString& id, bool keep_build) {
  // Starts a mission if it exists, is unlocked and no other is running. For solar missions
  // keep_build decides whether the player's present design is carried over or replaced by the
  // starter set.
  const mission_definition& mission = invention_engine::mission(id);
  if (mission.is_empty()) {
    show_unavailable(id);
    return;
  }
  // A locked mission, or a start while another runs, is ignored without a message; retry_task
  // therefore empties "active" before it calls this.
  if (!unlocked(id) || !active_id().isEmpty()) return;
  if (!storage_error.isEmpty()) {
    // Progress cannot be kept: say so (with the retry) rather than doing nothing.
    show_rewards();
    return;
  }
  // The playground is looked up before anything changes, so a refusal leaves the record and the
  // open dialogs as they were.
  solar_build_playground* playground = solar_build_playground::of(app);
  if (mission.kind == QLatin1String("solar") && !playground) {
    // Solar tasks are solved on the playground's workbench; without it there is nothing to do.
    show_unavailable(mission.title);
    return;
  }
  if (dialogs->video) dialogs->video->stop();
  if (dialogs->briefing) dialogs->briefing->hide_dialog();
  dialogs->panel->hide_dialog();

  data.insert("active", QVariantMap{{"id", id}, {"remaining", REMAINING_S}});
  // These belong to the previous mission. A leftover last_assessment would make task_progress
  // report old measurements for the new task.
  checked_ready_id.clear();
  checked_parameters.clear();
  last_assessment.clear();
  auto_check_clock = 0.0;
  save_clock = 0.0;
  persist();
  // If the start could not be saved, the mission is taken back, so that none runs without a
  // record, and the path is shown instead.
  if (!storage_error.isEmpty()) {
    data.insert("active", QVariantMap());
    show_path();
    return;
  }

  invention_workshop* workshop = invention_workshop::of(app);
  if (workshop) {
    workshop->start_mission(id);
    workshop->hide_dialog();
  }
  if (mission.kind == QLatin1String("solar")) {
    start_solar_mission(mission, keep_build);
    return;
  }
  // Other missions are played in the studio, so the build screen and the playground are closed
  // before it opens.
  if (auto* build = qobject_cast<build_workshop*>(app.build_workshop.data()); build && build->isVisible())
    build->close();
  if (playground && playground->isVisible()) playground->close();
  if (workshop) workshop->open_studio();
}

void guided_missions::start_solar_mission(const mission_definition& mission, bool keep_build) {
  solar_build_playground& playground = *solar_build_playground::of(app);
  // The joined links are copied and the running state is read before the steps below reset and
  // reconfigure the bench; both are needed again at the end.
  const QMap<QString, bool> noted = playground.bench.links;
  const bool was_running = playground.running();

  QVariantMap set = keep_build ? playground.design_parameters() : invention_engine::starter(mission.id);
  // The mission's fixed values go in last and replace whatever the starter or the player's design
  // holds under the same key.
  for (auto it = mission.fixed.constBegin(); it != mission.fixed.constEnd(); ++it)
    set.insert(it.key(), it.value());
  // A kept 250 W panel is cut to 180 W for irrigation and stays 250 W elsewhere, where the cut
  // begins above 300 W. The irrigation battery limit of 360000 J is 100 Wh times 3600. Smaller
  // values are left alone.
  const double panel_cap = mission.id == QLatin1String("irrigation") ? 180.0 : 300.0;
  set.insert("rated_power_w", std::min(set.value("rated_power_w").toDouble(), panel_cap));
  if (mission.id == QLatin1String("irrigation"))
    set.insert("capacity_j", std::min(set.value("capacity_j").toDouble(), 360000.0));

  if (!keep_build) playground.reset_build();
  playground.apply_configuration(set);
  // Without keep_build every link ends up open. With it each link gets its earlier state back, and
  // one that was not noted counts as open.
  for (auto it = playground.bench.links.begin(); it != playground.bench.links.end(); ++it)
    it.value() = keep_build && noted.value(it.key());
  // The links were written straight into the bench, so the model is brought into line with them
  // before the screen opens.
  playground.sync_model();
  playground.open();
  playground.status->setText(
      "Task: " + mission.title +
      (mission.id == QLatin1String("irrigation") ? ". This task uses a water pump to water the garden."
                                              : ". The game checks your full power plan automatically."));
  if (keep_build && was_running) playground.toggle_run();
}

// ---------------------------------------------------------------------------------------------
// Testing

QVariantMap guided_missions::current_parameters(const mission_definition& mission) const {
  // Collects what the player has set up now. An empty map means that there is nothing to test at
  // the moment, for example when the solar playground is hidden or its device is not running.
  if (mission.kind == QLatin1String("solar")) {
    const solar_build_playground* playground = solar_build_playground::of(app);
    if (!playground || !playground->isVisible() || !playground->running()) return {};
    return playground->design_parameters();
  }
  if (app.activity != mission.kind) return {};
  if (mission.kind == QLatin1String("galaxy")) {
    const auto* studio = qobject_cast<const galaxy_studio*>(app.external_studio.data());
    if (!studio) return {};
    const QVector3D edge_on = galaxy_flight::viewpoint_named(QStringLiteral("Edge-on")).position;
    // Only the distance to the edge-on viewpoint counts: any position at EDGE_ON_TOLERANCE or
    // farther is reported as "Overview", wherever the camera is.
    const bool edge = double((studio->flight().position - edge_on).length()) < EDGE_ON_TOLERANCE;
    // The studio flies up to 250 units/s; the observation model takes at most 200.
    return {{"galaxy", galaxy_studio::GALAXIES.value(studio->galaxy_index())},
            {"view", edge ? QStringLiteral("Edge-on") : QStringLiteral("Overview")},
            {"flight_speed", std::clamp(studio->speed(), galaxy_experiment_model::MIN_FLIGHT_SPEED,
                                        galaxy_experiment_model::MAX_FLIGHT_SPEED)}};
  }
  const simulation_ptr model = app.model_for(mission.kind);
  if (!model) return {};
  return model->parameters;
}

bool guided_missions::testable(const mission_definition& mission, const QVariantMap& parameters) const {
  if (mission.is_empty()) return false;
  // An orbits mission is judged by how long its model has run, so the activity being open is
  // enough and empty parameters are accepted.
  if (mission.kind == QLatin1String("orbits")) return app.activity == QLatin1String("orbits");
  return !parameters.isEmpty();
}

QVariantMap guided_missions::test(const mission_definition& mission, const QVariantMap& parameters) const {
  double seconds = mission.seconds;
  // For orbits the model's elapsed time replaces the mission's own duration, so the same setup can
  // fail now and pass later. Without a model the time is 0.
  if (mission.kind == QLatin1String("orbits")) {
    const simulation_ptr orbits = app.model_for(QStringLiteral("orbits"));
    seconds = orbits ? orbits->elapsed : 0.0;
  }
  return invention_engine::evaluate(mission.kind, parameters, mission.id, seconds);
}

// Called with each frame's time step. Saving goes on while a dialog is open; only the check waits.
void guided_missions::process(double dt) {
  if (active_id().isEmpty()) return;
  save_clock += dt;
  if (save_clock >= SAVE_PERIOD_S) {
    save_clock = 0.0;
    persist();
  }
  auto_check_clock += dt;
  const invention_workshop* workshop = invention_workshop::of(app);
  const bool dialog_open = visible(dialogs->panel) || dialogs->briefing_open() || visible(workshop);
  // The check clock keeps counting behind an open dialog, so an overdue check runs on the first
  // frame after it closes. Once reset, the next attempt is a full CHECK_PERIOD_S away, even if
  // nothing could be tested this time.
  if (auto_check_clock < CHECK_PERIOD_S || dialog_open) return;
  auto_check_clock = 0.0;
  const mission_definition& mission = active_spec();
  const QVariantMap parameters = current_parameters(mission);
  if (!testable(mission, parameters)) return;
  last_assessment = test(mission, parameters);
  if (last_assessment.value("passed").toBool()) submit_solution();
}

// Reads and tests the parameters afresh, so an award rests on the state at this moment and not on
// an earlier assessment. Anything short of a pass becomes a preview, which costs the player
// nothing.
void guided_missions::submit_solution() {
  const mission_definition& mission = active_spec();
  if (mission.is_empty()) return;
  const QVariantMap parameters = current_parameters(mission);
  if (!testable(mission, parameters)) {
    preview_solution();
    return;
  }
  const QVariantMap r = test(mission, parameters);
  if (r.contains("error") || !r.value("passed").toBool()) {
    preview_solution();
    return;
  }
  complete(mission, r);
}

QString guided_missions::player_name() const {
  return app.view && app.view->explorer ? app.view->explorer->character_name().trimmed() : QString();
}

void guided_missions::complete(const mission_definition& mission, const QVariantMap& result) {
  const QString id = mission.id;
  // The award goes into `data` first; the next mission is asked for after that, so the answer can
  // take this completion into account.
  const int reward = mission_progress::award(data, id);
  last_completed_id = id;
  // A failure of another mission is kept, so that one can still be retried.
  if (last_failed_id == id) last_failed_id.clear();
  checked_ready_id.clear();
  checked_parameters.clear();
  const mission_definition* next = objective_hud->next_mission();
  const QString next_title = next ? next->title : QString();
  app.progress.insert("mission:" + id, true);
  // Saving comes before the congratulations, so a failed write has already set storage_error when
  // the dialog opens.
  persist();
  if (mission.kind == QLatin1String("solar")) {
    if (solar_build_playground* playground = solar_build_playground::of(app)) {
      playground->greeting->setText(
          text_format::format("Congratulations, %s! Task completed: %s.", {player_name(), mission.title}));
      playground->status->setText("Next: " + (next ? next_title : QStringLiteral("All tasks finished")) +
                                  ". Choose Next task or Try again.");
    }
  }
  dialogs->show_congratulations(mission, result, reward, next_title);
}

// Tests without ending the mission: no award and no failed attempt is recorded.
void guided_missions::preview_solution() {
  const mission_definition& mission = active_spec();
  if (mission.is_empty()) return;
  const QVariantMap parameters = current_parameters(mission);
  const bool can_test = testable(mission, parameters);
  QVariantMap r;
  if (can_test) {
    r = test(mission, parameters);
    const bool passed = !r.contains("error") && r.value("passed").toBool();
    // A pass is remembered together with the exact parameters it was reached with; a failed check
    // clears both.
    checked_ready_id = passed ? mission.id : QString();
    checked_parameters = passed ? parameters_text(parameters) : QString();
  }
  dialogs->show_check(mission, r, can_test);
}

void guided_missions::fail_active(const QString& reason, bool show_result) {
  if (active_id().isEmpty()) return;
  // The id is taken before mission_progress::fail changes the record that holds it.
  last_failed_id = active_id();
  mission_progress::fail(data, reason);
  checked_ready_id.clear();
  checked_parameters.clear();
  persist();
  if (show_result) dialogs->show_failure(reason);
}

// Restarts the running mission, or else the last failed one, or else the last completed one. With
// none of these it does nothing.
void guided_missions::retry_task() {
  if (!storage_error.isEmpty()) {
    show_rewards();
    return;
  }
  QString id = active_id();
  if (id.isEmpty()) id = last_failed_id;
  if (id.isEmpty()) id = last_completed_id;
  if (id.isEmpty()) return;
  // "active" is emptied directly instead of through fail_active, so a restart is not entered as a
  // failure with a reason.
  data.insert("active", QVariantMap());
  dialogs->panel->hide_dialog();
  objective_hud->hide_task_dialog();
  // Passing false gives a solar mission its starter set again, with all links open.
  begin_task(id, false);
}

// ---------------------------------------------------------------------------------------------
// The progress line

QString guided_missions::task_progress() const {
  // Returns the first line that applies, from the most basic obstacle to the measurements: no
  // mission, device not running, part over its limit, error, no test yet, then the figures.
  const mission_definition& mission = active_spec();
  if (mission.is_empty()) {
    if (!last_failed_id.isEmpty()) return QStringLiteral("This task is unfinished. Choose Try again to restart it.");
    if (!last_completed_id.isEmpty()) return QStringLiteral("Task completed. Choose Next task or Try again.");
    return QString();
  }
  const QString error = last_assessment.value("error").toString();
  if (mission.kind != QLatin1String("solar")) {
    if (!error.isEmpty()) return "Not finished yet: " + error;
    return QStringLiteral("The game checks your result automatically. Try again restarts this task.");
  }
  const solar_build_playground* playground = solar_build_playground::of(app);
  if (!playground || !playground->running())
    return QStringLiteral("Join all three matching pairs of blue dots to start the device.");
  const bool irrigation = mission.id == QLatin1String("irrigation");
  const QVariantMap& built = playground->bench.model.parameters;
  // start_solar_mission cuts the panel and battery to these limits, but the ratings can be raised
  // during the task, so they are looked at again here.
  if (irrigation && built.value("rated_power_w").toDouble() > 180.0)
    return QStringLiteral("Not finished: panel is over 180 W. Tap Solar panel, then Rating −.");
  if (irrigation && built.value("capacity_j").toDouble() > 360000.0)
    return QStringLiteral("Not finished: battery is over 100 Wh. Tap Battery, then Rating −.");
  if (!error.isEmpty()) return "Not finished yet: " + error;
  // begin_task empties the assessment, so this text stands until the first check has run.
  if (last_assessment.isEmpty()) {
    return irrigation ? QStringLiteral("The pump has power. Checking the full water plan…")
                      : QStringLiteral("The lamp has power. Checking the full lighting plan…");
  }
  const QVariantMap m = last_assessment.value("measurements").toMap();
  // Energy needed is load times duration: 40 W over 3600 s is 144000 J, and 129600 J supplied then
  // reads 90.0%. The lower limit of 1 keeps a zero load or duration from dividing by zero.
  const double required = mission.fixed.value("load_w", 40.0).toDouble() * mission.seconds;
  const double supplied = m.value("load_energy_j").toDouble() / std::max(1.0, required) * 100.0;
  if (irrigation) {
    const QString closing = last_assessment.value("passed").toBool()
                                ? QStringLiteral("Ready! Completing the task…")
                                : QStringLiteral("Not enough for the full plan. Tap Solar panel and try "
                                                 "Rating + (up to 180 W), or use a bigger battery (up "
                                                 "to 100 Wh).");
    return text_format::format("30-minute plan test: %.0f / 600 litres uphill. Power supplied: %.1f%% "
                               "(goal 99.9%%).\n%s",
                               {m.value("water_litres"), supplied, closing});
  }
  // The state of charge is a fraction, so 0.25 is shown as 25.0%.
  return text_format::format("One-hour plan test: %.1f%% of the needed power. Battery left: %.1f%% "
                             "(goal at least 1%%).",
                             {supplied, m.value("soc").toDouble() * 100.0});
}

// ---------------------------------------------------------------------------------------------
// Screens

void guided_missions::show_path() { dialogs->show_path(); }
void guided_missions::show_current() { dialogs->show_current(); }
void guided_missions::show_failed() { dialogs->show_failed(); }
void guided_missions::show_rewards() { dialogs->show_rewards(); }
void guided_missions::show_help() { dialogs->show_help(); }
void guided_missions::show_unavailable(const QString& title) { dialogs->show_unavailable(title); }
void guided_missions::request_lesson(const QString& id) { dialogs->request_lesson(id); }
void guided_missions::open_support() { dialogs->open_support(); }

// Unlike retry_task this passes true, so a solar mission starts from the player's present design
// with its links kept.
void guided_missions::begin_pending() { begin_task(pending_id, true); }
