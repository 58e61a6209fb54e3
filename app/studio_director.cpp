/*
 * Moves the application between the hub, the studios that run inside it and external studio
 * widgets, and drives whichever studio is open. enter_activity is the central path: it files the
 * old studio's plot and rate, switches app_.activity and app_.model, empties the layers and builds
 * the new panel. While a studio is open, process_intro or process_gear_lab steps its model and
 * hands the measurements to the stage, the plot and the readings. The button and field handlers
 * change that same model, then redraw or wait for the next frame. State is shared through the
 * controller app_, while controls_ holds the widgets of the current panel and is cleared before
 * each rebuild.
 */
#include "app/studio_director.h"

#include <QLayout>
#include <QMetaObject>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <cmath>

#include "app/desktop_shortcuts.h"
#include "app/fade_cover.h"
#include "app/gear_lab.h"
#include "app/header_bar.h"
#include "app/heading_label.h"
#include "app/panel_kit.h"
#include "app/plot_samples.h"
#include "app/return_location_guard.h"
#include "app/side_panel.h"
#include "app/studio_archive.h"
#include "app/studio_clock.h"
#include "app/studio_panel.h"
#include "app/studio_readings.h"
#include "app/telemetry_box.h"
#include "app/toast_bar.h"
#include "app/world_app.h"
#include "app/world_view_stage.h"
#include "engine/core/frame_loop.h"
#include "engine/core/scene_registry.h"
#include "engine/ui/wheel_focus_guard.h"
#include "models/circuit_model.h"
#include "models/exhibit_registry.h"
#include "models/exploration_progress.h"
#include "models/molecule_data.h"
#include "models/robotics_model.h"
#include "models/science_notes.h"
#include "models/solar_model.h"
#include "professionals/conversation_services.h"
#include "world/world_view.h"

// The first word matters to code as well as to the player: run_robot_sample looks for a toast
// starting with "Applied" to learn that apply_parameters was accepted.
const QString studio_director::APPLIED_TOAST = "Applied. Press Run to experiment.";
const QString studio_director::HUB_TOAST =
    "Click a pedestal or the methane structure · drag to orbit · wheel to zoom";
const QString studio_director::RUN_LABEL = "▶ Run";
const QString studio_director::LANDED_TOAST =
    "The ball has reached the ground. Press Reset to release it again.";
const QString studio_director::PAUSE_LABEL = "Ⅱ Pause";

namespace {

// A service node's optional operation: called when the node exists and offers it.
bool call_if_offered(QObject* node, const char* method) {
  // indexOfMethod matches a full signature, so only a method without arguments is found here.
  // Looking first lets a missing node or method give a plain false, which enter_activity uses to
  // tell the player that the screen is unavailable.
  if (!node || node->metaObject()->indexOfMethod(QByteArray(method) + "()") < 0) return false;
  return QMetaObject::invokeMethod(node, method);
}

// A null node and a property the node does not have both read as false, because an invalid
// QVariant converts to false.
bool flag_of(QObject* node, const char* property) {
  return node && node->property(property).toBool();
}

// Removes every child widget of a layer now (so nothing of the old panel is found or drawn)
// and frees them at the end of the event (a control may be running the handler that asked).
void empty_layer(QWidget* layer) {
  if (!layer) return;
  // Direct children are enough, since deeper widgets go with their parents. findChildren returns
  // its own list, so taking children out of the layer does not disturb the loop.
  for (QWidget* child : layer->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    child->hide();
    child->setParent(nullptr);
    child->deleteLater();
  }
}

}  // namespace

// The controller is the QObject parent and also the app_ reference, so the director does not
// outlive what it refers to. show_unavailable is a stored callable; this default turns a name into
// a toast.
studio_director::studio_director(world_app& app) : QObject(&app), app_(app) {
  setObjectName("StudioDirector");
  show_unavailable = [this](const QString& name) {
    notify(name + " is not available in this build yet.");
  };
}

// A child of the controller: it goes with the controller, which never calls its host while
// being torn down.
studio_director::~studio_director() = default;

// Borrowed stage: only the pointer is kept, so the caller must keep the object alive for as long
// as the director may use it.
void studio_director::set_stage(studio_stage* stage) {
  stage_ = stage;
}

// Owned stage: the assignment destroys a stage owned before, and stage_ is pointed at the new one
// straight after.
void studio_director::set_stage(std::unique_ptr<studio_stage> stage) {
  owned_stage_ = std::move(stage);
  stage_ = owned_stage_.get();
}

// Finds or makes the stage on first use, so callers need no null check. Until a stage is set or
// app_.view exists, calls go to null_stage_; that answer is not stored, so a later call can still
// create the real stage.
studio_stage& studio_director::stage() const {
  if (!stage_ && app_.view) {
    const world_app* app = &app_;
    // The callback looks up app->model each time it is called instead of keeping one model,
    // because enter_activity replaces the model with each studio. Before there is a model it gives
    // an empty map.
    owned_stage_ = std::make_unique<world_view_stage>(
        app_.view, app_.findChild<QWidget*>("WorldViewSurface"),
        [app] { return app->model ? app->model->parameters : QVariantMap(); });
    stage_ = owned_stage_.get();
  }
  return stage_ ? *stage_ : const_cast<studio_stage&>(null_stage_);
}

void studio_director::set_toast(const QString& text) {
  if (app_.toast) app_.toast->setText(text);
}

// Differs from set_toast only in the hub, where the stage is also asked to hold its prompts.
void studio_director::notify(const QString& text) {
  set_toast(text);
  if (app_.activity == "hub") stage().hold_prompts();
}

// Runs work later instead of inside the current call: in the frame loop's deferred queue if there
// is a loop, otherwise from the event loop through a zero timer. Passing this as the timer's
// context drops the work if the director is destroyed first.
void studio_director::defer(std::function<void()> work) {
  if (frame_loop* loop = app_.loop())
    loop->deferred().call(this, std::move(work));
  else
    QTimer::singleShot(0, this, std::move(work));
}

// The gate for the studio handlers. A non-null app_.model is not enough: in the hub, or behind an
// external studio, it can still be the model of the studio opened before, and a button must not
// act on that one.
bool studio_director::has_studio_model() const {
  return app_.activity != "hub" && !app_.external_studio && app_.model_for(app_.activity) &&
         app_.model;
}

// ---------------------------------------------------------------------------------------------
// Activities

void studio_director::enter_activity(const QString& requested) {
  // A working copy, because step 3 may replace the id. The steps below depend on their order: the
  // early returns come before the activity changes, and the old studio is filed before its name is
  // overwritten.
  QString id = requested;
  // 1-2. Screens that open without changing the activity.
  if (id == "build_workshop") {
    // Returns with app_.activity and the current panel untouched, since the workshop opens over
    // whatever is already there.
    if (!call_if_offered(app_.build_workshop, "open")) show_unavailable("The 3D build workshop");
    return;
  }
  // (The playground is a 2D screen: in the headset the solar studio opens instead.)
  if (id == "solar" && !stage().is_immersive_xr() && solar_mission_active &&
      solar_mission_active()) {
    call_if_offered(app_.solar_build, "open");
    return;
  }
  // 3. The biology lab needs XR; elsewhere it is the plants studio.
  if (id == "biology_lab" && !stage().is_immersive_xr()) id = "plants";

  // 4. Back from the biology lab: its stored place is restored once the hub is built.
  QVariantMap pending;
  if (id == "hub" && app_.activity == "biology_lab" && !app_.return_location.isEmpty())
    pending = return_location_guard::take(app_.return_location);

  // 5. Leaving the hub remembers where the player was.
  const bool restoring = flag_of(app_.session_autosave, "restoring");
  // Marks a place captured by this very call, so that a failed open in step 8 clears that one and
  // leaves a place captured earlier alone.
  bool captured_now = false;
  // Captures only on the way out of the hub and only when no place is held, so going from one
  // studio to another keeps the original hub position. Nothing is captured while a saved session
  // is being restored.
  if (app_.activity == "hub" && id != "hub" && app_.return_location.isEmpty() &&
      stage().player_exists() && !restoring) {
    capture_return_location();
    captured_now = true;
  }

  // 6. The session record keeper's own hub snapshot.
  if (app_.session_autosave && flag_of(app_.session_autosave, "enabled") && !restoring) {
    call_if_offered(app_.session_autosave, "capture_hub");
    if (id == "hub" && app_.activity != "hub") {
      // The keeper may be gone by the time the deferred work runs, hence the QPointer. The
      // generation is read now, so the keeper receives the number that was current when the hub
      // was asked for.
      QPointer<QObject> keeper = app_.session_autosave;
      const int generation = app_.navigation_generation;
      defer([keeper, generation] {
        if (keeper) QMetaObject::invokeMethod(keeper, "restore_hub", Q_ARG(int, generation));
      });
    }
  }

  // 7. The mouse is free in every screen but walking.
  stage().release_mouse();

  // 8. An activity without a model is an external studio. A failed open leaves nothing
  //    behind: a place captured for it would otherwise be taken for the next departure.
  if (id != "hub" && !app_.model_for(id)) {
    if (!open_external_studio(id) && captured_now) app_.return_location.clear();
    return;
  }

  // 9-10. Back to the world view.
  if (app_.external_studio) {
    // Hidden now but deleted later: the way here can start from this widget's own return_to_world
    // signal, and deleting it at once would destroy the sender while its signal is still on the
    // stack.
    app_.external_studio->hide();
    app_.external_studio->deleteLater();
    app_.external_studio = nullptr;
  }
  // Undoes the hiding of the world and the disabling of the player done by open_external_studio.
  stage().set_visible(true);
  stage().set_player_enabled(true);

  // 11-12. The studio being left keeps its plot and rate.
  if (app_.model) app_.model->pause();
  // Must run before app_.activity changes, because the samples and rate are filed under the
  // current activity's name.
  keep_studio_memory();

  // 13-14. The new activity and its model.
  app_.activity = id;
  // When the id has no model of its own, which step 8 allows for the hub, app_.model keeps the
  // previous studio's model, already paused above.
  if (simulation_ptr m = app_.model_for(id)) app_.model = m;
  app_.xr_parameter_keys.clear();
  app_.xr_parameter_index = 0;
  // The arm's demonstration runs only in the robotics studio. On entry its pose is taken from the
  // model's joint angles, so the motion begins where the model has the arm; entering another
  // activity stops it.
  robot_demo demo = load_robot();
  if (id == "robotics") {
    const QVariantMap& p = app_.model->parameters;
    demo.pose = QPointF(p.value("shoulder_deg").toDouble(), p.value("elbow_deg").toDouble());
    demo.start();
  } else {
    demo.stop();
  }
  store_robot(demo);

  // 15. The touch back button.
  if (app_.mobile_back) app_.mobile_back->setVisible(app_.mobile_ui && id != "hub");

  // 16. The studio's own rate and samples.
  app_.studio_time_scale = app_.studio_rates.value(id, 1.0).toDouble();
  app_.samples = app_.studio_histories.value(id).toList();
  app_.samples.detach();

  // 17. The cover fades the change in.
  if (app_.transition_cover) {
    // The fade is a child of the cover, so one still running from a quick earlier change is found
    // here. Left alive, it would set alpha at the same time as the new one.
    qDeleteAll(app_.transition_cover->findChildren<QPropertyAnimation*>());
    app_.transition_cover->set_alpha(0.65);
    auto* fade = new QPropertyAnimation(app_.transition_cover, "alpha", app_.transition_cover);
    fade->setDuration(250);
    fade->setStartValue(0.65);
    fade->setEndValue(0.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
  }

  // 18. The old panel goes.
  clear_panel();

  // 19-21. The exhibit, and the XR places.
  stage().show_activity(id);
  // The biology lab makes its own spawn just below and the hub needs none, so both are left out
  // here.
  if (stage().is_immersive_xr() && id != "biology_lab" && id != "hub")
    stage().make_xr_studio_spawn(id);
  if (id == "biology_lab") {
    app_.biology_lesson_index = 0;
    app_.biology_quiz_answered = false;
    stage().make_biology_lab_spawn();
    stage().set_biology_lab_lesson(0);
    app_.xr_parameter_keys.clear();
    app_.xr_parameter_index = 0;
  }

  // 22. The place kept by the biology lab.
  if (!pending.isEmpty()) {
    // Read at the time of asking: restore_return_location compares it with the generation at the
    // time of running, through may_restore, before it moves the player.
    const int generation = app_.navigation_generation;
    defer([this, pending, generation] { restore_return_location(pending, generation); });
  }

  // 23-25. Which layers show.
  const bool hub = id == "hub";
  const bool xr = stage().is_immersive_xr();
  // In the headset the biology lab shows no side panel, telemetry or transport row; the same
  // condition decides all three.
  if (app_.sidebar) app_.sidebar->setVisible(!hub && !(xr && id == "biology_lab"));
  if (app_.telemetry) app_.telemetry->setVisible(!hub && !(xr && id == "biology_lab"));
  if (xr) {
    if (app_.mobile_top) app_.mobile_top->hide();
    if (app_.mobile_bottom) app_.mobile_bottom->setVisible(id != "biology_lab");
  }
  if (app_.crosshair)
    app_.crosshair->setVisible(hub && !app_.mobile_ui && !xr && stage().walk_mode() &&
                               stage().mouse_captured());
  if (app_.walk_toggle) app_.walk_toggle->setVisible(hub && !app_.mobile_ui);
  const bool transport_visible = !hub && !(xr && id == "biology_lab");
  if (app_.transport) app_.transport->setVisible(transport_visible);

  // 26. The transport row.
  if (transport_visible) build_transport();
  // The layout runs after the visibility changes and after the transport buttons exist, so it
  // works with the row as it will be shown.
  if (app_.mobile_ui)
    app_.layout_mobile();
  else
    app_.layout_layers();

  // 27-28. Heading; the hub ends here.
  if (app_.heading) {
    app_.heading->setText(hub                ? QString("VANTOREL")
                          : id == "robotics" ? QString("ROBOTICS SORTING CELL")
                                             : science_notes::TITLES.value(id).heading);
  }
  // The hub stops here because the rest uses app_.model without a null check, and in the hub that
  // pointer may be null or belong to the studio just left.
  if (hub) {
    set_toast(HUB_TOAST);
    return;
  }

  // 29-31. The studio's panel.
  app_.model->pause();
  app_.progress.insert(id + "_opened", true);
  // Gears has its own panel builder and takes its rate from app_.settings, with 0.5 as the
  // fallback, instead of from studio_rates. It still goes through finish_panel so that its
  // controls are published like the others.
  if (id == "gears") {
    const QVariantMap& p = app_.model->parameters;
    stage().build_gears(p.value("driver_teeth").toInt(), p.value("driven_teeth").toInt(),
                        p.value("assembled").toBool());
    controls_ =
        gear_lab::build_panel(*app_.model, app_.settings.value("time_scale", 0.5).toDouble(),
                              this->panel_kit(), *this, app_.panel, app_.readout_box);
    finish_panel();
    update_xr_studio_status();
    return;
  }
  open_intro_controls(id);
  // Other studios open paused. Robotics is resumed because process_intro advances the
  // demonstration started in step 14 only while the model is running.
  if (id == "robotics") app_.model->resume();
  update_xr_studio_status();
}

// Files the plot and rate under the current activity for step 16 to pick up on the next visit.
// Gears is skipped since its series is in app_.history and its rate in app_.settings; the hub and
// external studios have no studio plot to keep.
void studio_director::keep_studio_memory() {
  const QString& current = app_.activity;
  if (current == "hub" || current == "gears" || !app_.model_for(current)) return;
  QVariantList kept = app_.samples;
  kept.detach();
  app_.studio_histories.insert(current, kept);
  app_.studio_rates.insert(current, app_.studio_time_scale);
}

// Forgets the pointers to the old panel in controls_ and app_ first, then empties the layers that
// hold the widgets. It must run before build_transport and the panel builders, which add to those
// same layers.
void studio_director::clear_panel() {
  controls_.clear();
  // Both values are caches of what was last shown. Clearing them makes set_run_label write to the
  // new button and makes write_readings measure the new readout against zero, even when the text
  // is the same as before.
  run_label_.clear();
  readings_height_ = 0;
  app_.fields.clear();
  app_.field_text.clear();
  app_.readings = nullptr;
  app_.selection = nullptr;
  app_.mechanism = nullptr;
  app_.graph = nullptr;
  app_.metric_plot = nullptr;
  app_.run_button = nullptr;
  app_.rate_slider = nullptr;
  app_.orbital_rate_control = nullptr;
  app_.circuit_topology_control = nullptr;
  app_.connection_controls.clear();
  app_.molecule_choice = nullptr;
  empty_layer(app_.transport);
  empty_layer(app_.panel);
  empty_layer(app_.readout_box);
}

// Adds a fresh set of buttons on each call and removes none, so it relies on clear_panel having
// emptied the row. Without a transport layer or a layout on it, nothing is built and
// app_.run_button stays null.
void studio_director::build_transport() {
  QLayout* row = app_.transport ? app_.transport->layout() : nullptr;
  if (!row) return;
  const bool molecules = app_.activity == "molecules";
  QPushButton* back = app_.button(
      "Back to game", [this] { return_to_saved_location(); }, app_.transport);
  back->setObjectName("BackToGame");
  back->setToolTip("Return to the place and camera view you entered from.");
  row->addWidget(back);
  QPushButton* run = app_.button(
      RUN_LABEL, [this] { toggle_run(); }, app_.transport);
  run->setObjectName("RunButton");
  row->addWidget(run);
  app_.run_button = run;
  QPushButton* reset = app_.button(
      "Reset", [this] { reset_activity(); }, app_.transport);
  reset->setObjectName("ResetButton");
  row->addWidget(reset);
  QPushButton* step = app_.button(
      "Step", [this] { step_once(); }, app_.transport);
  step->setObjectName("StepButton");
  row->addWidget(step);
  if (molecules) {
    run->setToolTip("Rotate the view automatically; molecular geometry stays fixed.");
    reset->setToolTip("Stop rotation and restore the camera.");
    step->setToolTip("Rotate the view by 15 degrees.");
  }
  for (QPushButton* b : {back, run, reset, step}) b->show();
}

// Checks everything that can fail before changing the controller, so a false return leaves the
// activity, model and layers as they were, with only the unavailable notice shown.
bool studio_director::open_external_studio(const QString& id) {
  const QVariantMap record = exhibit_registry::get_project(id);
  const QString name = record.value("name", id).toString();
  const QString scene = record.value("scene_path").toString();
  // An id with no registry record ends here too, and is then named by its raw id. A project whose
  // scene is the shared one has no separate widget to open.
  if (record.isEmpty() || record.value("status").toString() == "In development" ||
      scene.isEmpty() || scene == exhibit_registry::SHARED_SCENE) {
    show_unavailable(name);
    return false;
  }
  QObject* instance = scene_registry::create(scene);
  auto* root = qobject_cast<QWidget*>(instance);
  // The scene must be a widget with a return_to_world() signal, because that signal is what gets
  // connected to lead back to the hub. Anything else is deleted directly, as it has not been shown
  // or given a parent yet.
  if (!root || root->metaObject()->indexOfSignal("return_to_world()") < 0) {
    delete instance;
    show_unavailable(name);
    return false;
  }
  // Filed before app_.activity is overwritten. The check fails when coming from the hub or from
  // another external studio, where there is no studio plot to keep.
  if (app_.model_for(app_.activity) && app_.model) {
    keep_studio_memory();
  }
  if (app_.model) app_.model->pause();
  if (app_.external_studio) app_.external_studio->deleteLater();
  app_.activity = id;
  if (app_.mobile_back) app_.mobile_back->setVisible(app_.mobile_ui);
  app_.external_studio = root;
  // This signal is optional, unlike return_to_world(). The connections go by name because the
  // scene is known here only as a QWidget, not by its own class.
  if (root->metaObject()->indexOfSignal("updates_requested()") >= 0) {
    // The studio ignores flight input while the release checker's panel is shown.
    root->setProperty("overlay_blocker", QVariant::fromValue<QObject*>(app_.update_checker));
    connect(root, SIGNAL(updates_requested()), this, SLOT(external_updates_requested()));
  }
  // app_.model is left pointing at the last studio, now paused; only the world and the studio
  // layers are hidden. enter_activity turns the world and the player on again.
  stage().set_visible(false);
  if (app_.sidebar) app_.sidebar->hide();
  if (app_.telemetry) app_.telemetry->hide();
  if (app_.crosshair) app_.crosshair->hide();
  if (app_.transport) app_.transport->hide();
  stage().set_player_enabled(false);
  // setParent hides a widget, so the size, show and raise must come after it. Raising puts the
  // studio above the controller's other layers.
  root->setParent(&app_);
  root->setGeometry(app_.rect());
  root->show();
  root->raise();
  connect(root, SIGNAL(return_to_world()), this, SLOT(external_return()));
  if (id == "galaxy" && stage().is_immersive_xr()) stage().build_xr_galaxy_controls(root);
  return true;
}

void studio_director::capture_return_location() {
  app_.return_location = return_location_guard::capture(stage().hub_snapshot());
}

void studio_director::return_to_saved_location() {
  // With no stored place this is an ordinary entry to the hub, without any restoring afterwards.
  if (app_.return_location.isEmpty()) {
    enter_activity("hub");
    return;
  }
  // Taken before the hub is entered, because step 4 of enter_activity looks at the same
  // app_.return_location when coming from the biology lab.
  const QVariantMap copy = return_location_guard::take(app_.return_location);
  enter_activity("hub");
  // Read after enter_activity, so a change of generation during that call is already included and
  // only later navigation can make the numbers differ.
  const int generation = app_.navigation_generation;
  defer([this, copy, generation] { restore_return_location(copy, generation); });
}

void studio_director::restore_return_location(const QVariantMap& snapshot,
                                              int expected_generation) {
  // Runs deferred, so the player may have moved on since. may_restore is given both generations
  // and whether a player exists; if it refuses, the snapshot is dropped without a message.
  if (!return_location_guard::may_restore(snapshot, expected_generation, app_.navigation_generation,
                                          stage().player_exists()))
    return;
  stage().restore_hub_snapshot(snapshot.value("hub").toMap());
  if (app_.mobile_back) app_.mobile_back->hide();
}

// Connected by name through SLOT(), as is external_updates_requested, so a renamed method still
// compiles and the connection fails only at run time.
void studio_director::external_return() {
  return_to_saved_location();
}

void studio_director::external_updates_requested() {
  // A release check asked for by the player.
  if (app_.update_checker)
    QMetaObject::invokeMethod(app_.update_checker, "check", Q_ARG(bool, true));
}

void studio_director::handle_biology_lab_action(const QString& action) {
  lab_actions_.handle(action);
}
void studio_director::handle_xr_studio_action(const QString& action) {
  xr_actions_.handle(action);
}
void studio_director::adjust_xr_selected_input(double direction) {
  xr_actions_.adjust_selected_input(direction);
}
void studio_director::update_xr_studio_status() {
  xr_actions_.update_status();
}
void studio_director::talk_to_visitor(QObject* visitor) {
  conversation_services::talk_to_visitor(app_, visitor);
}

// ---------------------------------------------------------------------------------------------
// Panels

void studio_director::open_intro_controls(const QString& id) {
  // The builder receives values copied from the controller, so the rate, model and robot target
  // must be set before this call. enter_activity builds the gears panel elsewhere and does not
  // come through here.
  studio_panel::inputs in;
  in.activity = id;
  in.model = app_.model;
  in.time_scale = app_.studio_time_scale;
  in.orbit_days_per_second = app_.orbit_days_per_second;
  in.robot_target = app_.robot_target;
  in.robot_target_animation = app_.robot_target_animation;
  in.orbit_rotate_drag = stage().orbit_rotate_drag();
  controls_ = studio_panel::build(in, this->panel_kit(), *this, app_.panel, app_.readout_box);
  finish_panel();
}

void studio_director::finish_panel() {
  // Expects controls_ to hold the newly built panel and the old entries to have been cleared. The
  // toast comes from the builder, so a caller wanting another message must set it after this.
  publish_controls();
  // The wheel scrolls the panel; a field takes it only once the player has focused it.
  wheel_focus_guard::protect(app_.panel);
  set_toast(controls_.toast);
}

// The controller's own makers, so panels follow the layout rules of the current layout.
::panel_kit studio_director::panel_kit() const { return ::panel_kit::of(app_); }

// Mirrors controls_ into the controller, so code that knows only app_ reaches the same widgets.
// The map loops add or overwrite entries and remove none; clear_panel is what gets rid of the old
// panel's keys.
void studio_director::publish_controls() {
  for (auto it = controls_.fields.cbegin(); it != controls_.fields.cend(); ++it)
    app_.fields.insert(it.key(), QVariant::fromValue<QObject*>(it.value().data()));
  for (auto it = controls_.field_text.cbegin(); it != controls_.field_text.cend(); ++it)
    app_.field_text.insert(it.key(), it.value());
  app_.readings = controls_.readings.data();
  app_.selection = controls_.selection.data();
  app_.mechanism = controls_.mechanism.data();
  app_.graph = controls_.graph.data();
  app_.metric_plot = controls_.plot.data();
  app_.rate_slider = controls_.rate_slider.data();
  app_.orbital_rate_control = controls_.orbital_rate_control.data();
  app_.circuit_topology_control = controls_.circuit_topology_control.data();
  for (auto it = controls_.connection_controls.cbegin(); it != controls_.connection_controls.cend();
       ++it)
    app_.connection_controls.insert(it.key(), QVariant::fromValue<QObject*>(it.value().data()));
  app_.molecule_choice = controls_.molecule_choice.data();
}

// Records the text now shown in each field as the unedited state. apply_parameters compares
// against it, so code that changes what a field shows must refresh this record or the field will
// count as edited by the player.
void studio_director::write_field_texts() {
  for (auto it = controls_.fields.cbegin(); it != controls_.fields.cend(); ++it) {
    if (!it.value()) continue;
    controls_.field_text.insert(it.key(), it.value()->text());
    app_.field_text.insert(it.key(), it.value()->text());
  }
}

// ---------------------------------------------------------------------------------------------
// Robot arm state (kept in the controller's members)

robot_demo studio_director::load_robot() const {
  // Gives a copy: changes to the returned robot_demo reach the controller only through
  // store_robot, and the callers here load, change and store in that order.
  robot_demo d;
  d.pose = app_.robot_pose;
  d.target = app_.robot_target;
  d.target_animation = app_.robot_target_animation;
  d.active = app_.robot_demo_active;
  d.index = app_.robot_demo_index;
  d.carrying = app_.robot_demo_carrying;
  d.delivered = app_.robot_demo_delivered;
  return d;
}

void studio_director::store_robot(const robot_demo& d) {
  app_.robot_pose = d.pose;
  app_.robot_target = d.target;
  app_.robot_target_animation = d.target_animation;
  app_.robot_demo_active = d.active;
  app_.robot_demo_index = d.index;
  app_.robot_demo_carrying = d.carrying;
  app_.robot_demo_delivered = d.delivered;
}

// Puts the angles straight into the parameters without calling configure, so the model has no
// chance to refuse them.
void studio_director::write_robot_pose() {
  app_.model->parameters.insert("shoulder_deg", app_.robot_pose.x());
  app_.model->parameters.insert("elbow_deg", app_.robot_pose.y());
}

// ---------------------------------------------------------------------------------------------
// Run loop

void studio_director::process_intro(double dt) {
  // Advances and redraws one frame. Handlers also call it with dt 0.0, after they have moved or
  // changed the model themselves, to refresh the exhibit, plot and readings at once.
  if (!has_studio_model()) return;
  simulation& m = *app_.model;
  const QString& id = app_.activity;

  // 1. Advance.
  if (id == "robotics") {
    // The arm moves by real frame time, while the model's clock below is scaled by the studio
    // rate. The new pose is written first, so that the step already works with it.
    if (!m.paused) {
      robot_demo demo = load_robot();
      demo.advance(dt);
      store_robot(demo);
      write_robot_pose();
    }
    m.step_simulation(dt * app_.studio_time_scale);
  } else if (id == "molecules") {
    // The view turns by 0.4 radians per second of model time that really passed, so it stands
    // still while the clock does. If elapsed goes from 2.0 to 2.5, the yaw changes by 0.4 × 0.5 =
    // 0.2 radians.
    const double before = m.elapsed;
    m.step_simulation(dt);
    if (m.elapsed > before) stage().turn_goal_yaw(0.4 * (m.elapsed - before));
  } else {
    m.step_simulation(
        studio_clock::frame_step(id, dt, app_.studio_time_scale, app_.orbit_days_per_second));
  }

  // 2. Measurements.
  QVariantMap measured = m.get_measurements();
  // The demonstration's state lives in the controller, not in the model, so it is added here for
  // the stage and the readings to see.
  if (id == "robotics") {
    measured.insert("demo_running", app_.robot_demo_active);
    measured.insert("demo_stage", app_.robot_demo_index);
    measured.insert("demo_carrying", app_.robot_demo_carrying);
    measured.insert("demo_delivered", app_.robot_demo_delivered);
  }

  // 3. Connection toggles follow the model without firing.
  for (auto it = controls_.connection_controls.cbegin(); it != controls_.connection_controls.cend();
       ++it) {
    if (!it.value()) continue;
    // Without the blocker, setChecked would emit its signal whenever the state differs, and a mere
    // display update would act like a click by the player.
    const QSignalBlocker quiet(it.value().data());
    it.value()->setChecked(m.parameters.value(it.key()).toBool());
  }

  // 4. The plot.
  const QString key = plot_samples::plotted_key(id);
  // An empty key means that this studio plots nothing, so neither the samples nor the plot widget
  // are touched.
  if (!key.isEmpty()) {
    plot_samples::sample(app_.samples, measured.value("time_s").toDouble(),
                         measured.value(key).toDouble());
    if (controls_.plot) {
      controls_.plot->samples = app_.samples;
      controls_.plot->update();
    }
  }

  // 5. The exhibit.
  stage().present(measured);

  // 6-7. Run label, readings, "How it works".
  set_run_label();
  // Only circuit and solar can hold a captured comparison; other studios pass an empty map to the
  // readings.
  const QVariantMap comparison = id == "circuit" ? circuit_comparison
                                 : id == "solar" ? solar_comparison
                                                 : QVariantMap();
  write_readings(studio_readings::readings(id, measured, m.paused, m.parameters, comparison));
  if (controls_.mechanism)
    controls_.mechanism->setText(studio_readings::mechanism(id, measured, m.parameters));
}

void studio_director::process_gear_lab(double dt) {
  // The gear studio's counterpart of process_intro. It keeps its own history, sample time and
  // settings in the controller, and the readings are given the baseline stored by
  // capture_gear_baseline.
  if (app_.activity != "gears" || !app_.model || app_.external_studio) return;
  simulation& m = *app_.model;
  const QVariantMap measured =
      gear_lab::frame_step(m, dt, app_.settings, app_.history, app_.sample_time);
  stage().present(measured);
  write_readings(studio_readings::gear_readings(
      measured, m.paused, m.parameters.value("assembled").toBool(), app_.baseline));
  set_run_label();
  if (controls_.graph) {
    controls_.graph->rows = app_.history;
    controls_.graph->update();
  }
}

void studio_director::write_readings(const QString& text) {
  if (!controls_.readings) return;
  controls_.readings->setText(text);
  // The readout box grows upward with its lines (wrapped ones too); the controller lays it out
  // again only when the height the text needs changed.
  const int width = std::max(1, controls_.readings->width());
  const int needed = controls_.readings->heightForWidth(width);
  if (needed == readings_height_) return;
  // Stored before the layout, so following frames whose text needs the same height return above
  // and do not lay the window out again.
  readings_height_ = needed;
  app_.layout_layers();
}

void studio_director::set_run_label() {
  if (!app_.run_button || !app_.model) return;
  // The label names what a press would do: Run while paused, Pause while running. This is called
  // every frame, and the cached text keeps the button untouched until the state really changes.
  const QString label = app_.model->paused ? RUN_LABEL : PAUSE_LABEL;
  if (label == run_label_) return;
  run_label_ = label;
  desktop_shortcuts::set_label(app_.run_button, label);
}

// ---------------------------------------------------------------------------------------------
// Transport

void studio_director::toggle_run() {
  if (!has_studio_model()) return;
  // Pausing is handled before the landed check, so a gravity model that is still running after
  // impact can be paused. Only starting again is refused.
  if (!app_.model->paused) {
    app_.model->pause();
    return;
  }
  // A drop that has landed has nowhere to go: Run says how to release it again.
  if (app_.activity == "gravity" && app_.model->get_measurements().value("impact").toBool()) {
    set_toast(LANDED_TOAST);
    return;
  }
  app_.model->resume();
}

void studio_director::reset_activity() {
  if (!has_studio_model()) return;
  simulation& m = *app_.model;
  m.reset();
  if (app_.activity == "robotics") {
    // The arm jumps to the angles the model has after its reset, and the target is set to that
    // same pose, so no movement is left over.
    robot_demo demo = load_robot();
    demo.stop();
    demo.pose = QPointF(m.parameters.value("shoulder_deg").toDouble(),
                        m.parameters.value("elbow_deg").toDouble());
    demo.target = demo.pose;
    store_robot(demo);
  }
  if (app_.activity == "molecules") stage().home_camera();
  // Only the live samples go; the chosen rate stays. The filed copy in studio_histories is
  // replaced the next time keep_studio_memory runs.
  app_.samples.clear();
  if (app_.activity == "gears") app_.history.clear();
  app_.sample_time = 0.0;
}

void studio_director::step_once() {
  // Moves the studio on by one step and leaves it paused, even if it was running before. What
  // counts as a step depends on the activity.
  if (!has_studio_model()) return;
  simulation& m = *app_.model;
  const QString& id = app_.activity;
  if (id == "molecules") {
    m.pause();
    // turn_goal_yaw takes radians: π/12 is 180/12 = 15 degrees, so 24 presses make a full turn.
    stage().turn_goal_yaw(M_PI / 12.0);  // 15 degrees
    return;
  }
  if (id == "robotics") {
    robot_demo demo = load_robot();
    demo.nudge();
    store_robot(demo);
    write_robot_pose();
    m.step_simulation(studio_clock::DEFAULT_STEP_S);  // moves the clock only while running
    m.pause();
    // The model is paused by now, so this call only redraws: process_intro skips the demonstration
    // and the arm is not moved a second time.
    process_intro(0.0);
    return;
  }
  // A paused model does not advance its clock, so it is resumed just for the single step.
  m.resume();
  m.step_simulation(studio_clock::single_step(id));
  m.pause();
}

// ---------------------------------------------------------------------------------------------
// Fields

void studio_director::apply_parameters() {
  // Collects the edited fields into one candidate and offers it to the model in a single configure
  // call, so the values are judged together. When it is refused, the reason becomes the toast and
  // the samples, exhibit and field records are left alone.
  if (!has_studio_model()) return;
  simulation& m = *app_.model;
  const bool robot = app_.activity == "robotics";
  // Starts from all current parameters, so those without a field, or with an unedited one, are
  // passed on unchanged.
  QVariantMap candidate = m.parameters;
  candidate.detach();
  // The robot's fields edit the target, not the present pose. With a target of (40, 60), the arm
  // halfway at (20, 30) and only the elbow edited to 90, the new target is (40, 90); starting from
  // the pose would wrongly stop the shoulder at 20.
  if (robot) {
    candidate.insert("shoulder_deg", app_.robot_target.x());
    candidate.insert("elbow_deg", app_.robot_target.y());
  }
  for (auto it = controls_.fields.cbegin(); it != controls_.fields.cend(); ++it) {
    parameter_field* field = it.value();
    // An untouched field is skipped, so a value shown in rounded form is not written back: a
    // parameter of 0.3333 displayed as 0.33 stays 0.3333.
    if (!field || field->text() == controls_.field_text.value(it.key())) continue;
    const double value = field->commit();
    const QVariant old = m.parameters.value(it.key());
    // A parameter that holds an integer stays one: an entry of 23.6 for a tooth count is stored as
    // the integer 24. Other parameters, and keys the model does not have yet, are stored as
    // doubles.
    const bool whole = old.typeId() == QMetaType::Int || old.typeId() == QMetaType::LongLong;
    candidate.insert(it.key(), whole ? QVariant(int(std::lround(value))) : QVariant(value));
  }
  if (robot) {
    robot_demo demo = load_robot();
    demo.stop();
    demo.target = QPointF(candidate.value("shoulder_deg").toDouble(),
                          candidate.value("elbow_deg").toDouble());
    store_robot(demo);
    // The model is configured where the arm is; the arm then moves to the new target.
    candidate.insert("shoulder_deg", app_.robot_pose.x());
    candidate.insert("elbow_deg", app_.robot_pose.y());
  }
  const QString refused = m.configure(candidate);
  set_toast(refused.isEmpty() ? APPLIED_TOAST : refused);
  if (!refused.isEmpty()) return;
  // The old samples were measured under the old parameters, so they are dropped, but only once the
  // model has accepted the new ones.
  app_.samples.clear();
  if (app_.activity == "gears") app_.history.clear();
  app_.sample_time = 0.0;
  refresh_geometry();
  // Makes the applied texts the new unedited state, so a second Apply straight after finds no
  // changed field.
  write_field_texts();
}

void studio_director::run_robot_sample(double shoulder_deg, double elbow_deg) {
  // Shows the sample's angles in the fields and applies them as if they had been typed, so they
  // pass the same checks as the player's own input. A field that is missing from the panel is
  // skipped.
  if (app_.activity != "robotics" || !has_studio_model()) return;
  robot_demo demo = load_robot();
  demo.stop();
  store_robot(demo);
  if (parameter_field* f = controls_.fields.value("shoulder_deg")) f->show_value(shoulder_deg);
  if (parameter_field* f = controls_.fields.value("elbow_deg")) f->show_value(elbow_deg);
  apply_parameters();
  // apply_parameters returns nothing, so its toast is read as the result. The model is resumed
  // only if the toast bar exists and its text starts with "Applied"; after a refusal the reason
  // stays on screen.
  if (app_.toast && app_.toast->text().startsWith("Applied")) app_.model->resume();
}

void studio_director::home_arm() {
  // Puts the arm at its default angles at once instead of driving it there. The model is
  // configured first, so a refusal leaves the pose, target and fields as they were.
  if (app_.activity != "robotics" || !has_studio_model()) return;
  simulation& m = *app_.model;
  const QString refused = m.configure(robotics_model::DEFAULTS);
  if (!refused.isEmpty()) {
    set_toast(refused);
    return;
  }
  app_.robot_demo_active = false;
  app_.robot_pose = QPointF(m.parameters.value("shoulder_deg").toDouble(),
                            m.parameters.value("elbow_deg").toDouble());
  // A target equal to the pose leaves the arm with nowhere to travel when the studio is resumed.
  app_.robot_target = app_.robot_pose;
  m.pause();
  for (auto it = controls_.fields.cbegin(); it != controls_.fields.cend(); ++it)
    if (it.value()) it.value()->show_value(m.parameters.value(it.key()).toDouble());
  write_field_texts();
  // The model has just been paused, so the exhibit is drawn here directly to show the new pose.
  stage().present(m.get_measurements());
}

// Switching the animation off also ends a running demonstration; switching it on does not start
// one.
void studio_director::set_robot_target_animation(bool on) {
  app_.robot_target_animation = on;
  if (!on) app_.robot_demo_active = false;
}

void studio_director::set_time_scale(double rate) {
  // Changes only the live rate. It reaches studio_rates when keep_studio_memory files the studio
  // on the way out.
  app_.studio_time_scale = rate;
}

void studio_director::set_gear_time_scale(double rate) {
  // The gear rate is kept in the settings, where enter_activity reads it for the panel and
  // process_gear_lab passes it on with each frame.
  app_.settings.insert("time_scale", rate);
}

void studio_director::advance_model_hour() {
  if (!has_studio_model()) return;
  simulation& m = *app_.model;
  // Remembered because the model must be running for its clock to move. After the 3600-second step
  // a paused studio is paused again, while a running one carries on.
  const bool was_paused = m.paused;
  m.resume();
  m.step_simulation(3600.0);
  if (was_paused) m.pause();
  process_intro(0.0);
}

// ---------------------------------------------------------------------------------------------
// Studio controls

void studio_director::refresh_geometry() {
  // Rebuilds the exhibit from the model's parameters after a change made outside the normal entry.
  // Only the activities tested below have geometry to rebuild here; for others the call does
  // nothing.
  if (!app_.model) return;
  const QVariantMap& p = app_.model->parameters;
  const QString& id = app_.activity;
  if (id == "circuit") {
    const QString topology = p.value("topology").toString();
    stage().clear_exhibit();
    stage().build_circuit(topology);
    if (controls_.circuit_topology_control) {
      // The selector is only being brought in line with the model. An unblocked change signal
      // could lead to choose_topology, which calls this method again.
      const QSignalBlocker quiet(controls_.circuit_topology_control.data());
      controls_.circuit_topology_control->setCurrentIndex(topology == "parallel" ? 1 : 0);
    }
  } else if (id == "gears") {
    stage().build_gears(p.value("driver_teeth").toInt(), p.value("driven_teeth").toInt(),
                        p.value("assembled").toBool());
  } else if (id == "gravity") {
    stage().show_activity("gravity");
    fit_gravity();
  } else if (id == "molecules") {
    const QString molecule = p.value("molecule").toString();
    stage().clear_exhibit();
    stage().build_molecule(molecule);
    if (controls_.molecule_choice) {
      const QSignalBlocker quiet(controls_.molecule_choice.data());
      // indexOf gives -1 for a name that is not in the list, and a combo box would then show no
      // choice; max turns that into the first entry.
      controls_.molecule_choice->setCurrentIndex(
          std::max<qsizetype>(0, molecule_data::MOLECULES.indexOf(molecule)));
    }
  }
}

void studio_director::choose_topology(int index) {
  if (app_.activity != "circuit" || !has_studio_model()) return;
  // Index 1 means parallel and any other index means series, the same mapping refresh_geometry
  // uses to set the selector. The value is written directly, without configure.
  app_.model->parameters.insert("topology", index == 1 ? "parallel" : "series");
  app_.model->pause();
  refresh_geometry();
}

void studio_director::set_connection(const QString& key, bool value) {
  if (!has_studio_model()) return;
  // The model's actual type decides which call is made, as the two classes name the operation
  // differently. For a model of neither type the request is ignored.
  if (auto* circuit = dynamic_cast<circuit_model*>(app_.model.get()))
    circuit->set_connection(key, value);
  else if (auto* solar = dynamic_cast<solar_model*>(app_.model.get()))
    solar->connect_component(key, value);
}

void studio_director::capture_comparison() {
  if (!has_studio_model()) return;
  // Stores the measurements together with the parameters they were taken under, in the
  // "conditions" entry. process_intro hands the result to the readings from the next frame on; in
  // activities other than circuit and solar nothing is kept.
  QVariantMap captured = app_.model->get_measurements();
  QVariantMap conditions = app_.model->parameters;
  conditions.detach();
  captured.insert("conditions", conditions);
  if (app_.activity == "circuit") {
    circuit_comparison = captured;
  } else if (app_.activity == "solar") {
    solar_comparison = captured;
    set_toast("Solar baseline captured; compare at the same irradiance, temperature and load.");
  }
}

void studio_director::select_solar_load(int index) {
  // The index selects from both tables below, so they must keep the same order and length, and the
  // upper limit here must follow them. Index 2, for example, gives the pump with 120 W.
  if (app_.activity != "solar" || index < 0 || index > 2 || !has_studio_model()) return;
  static const char* KINDS[] = {"lamp", "fan", "pump"};
  static const double WATTS[] = {60.0, 30.0, 120.0};
  simulation& m = *app_.model;
  m.parameters.insert("load_kind", KINDS[index]);
  m.parameters.insert("load_w", WATTS[index]);
  // The new wattage is shown and also recorded as the unedited text in both places. Otherwise the
  // next Apply would take it for a value typed by the player.
  if (parameter_field* field = controls_.fields.value("load_w")) {
    field->show_value(WATTS[index]);
    controls_.field_text.insert("load_w", field->text());
    app_.field_text.insert("load_w", field->text());
  }
  m.resume();
  process_intro(0.0);
  set_toast("Appliance connected. Run/Pause controls power-flow animation; demand is adjustable.");
}

void studio_director::start_solar_scenario(const QString& scenario) {
  // Taken by name, not from app_.model, because a scenario can be started while another activity
  // is open. The model is configured before any navigation, so a refusal leaves the player where
  // they are.
  simulation_ptr solar = app_.model_for("solar");
  if (!solar) return;
  QVariantMap candidate = solar_model::DEFAULTS;
  // Each scenario starts from the defaults, which clears the effects of an earlier one, but the
  // appliance already chosen and its wattage are carried over. A name that matches no case below
  // runs with the defaults.
  candidate.insert("load_kind", solar->parameters.value("load_kind", "lamp"));
  candidate.insert("load_w", solar->parameters.value("load_w", candidate.value("load_w")));
  if (scenario == "Night on battery") {
    candidate.insert("irradiance_w_m2", 0.0);
  } else if (scenario == "Empty battery") {
    candidate.insert("irradiance_w_m2", 0.0);
    candidate.insert("initial_soc", 0.0);
  } else if (scenario == "Polarity fault") {
    candidate.insert("polarity_ok", false);
  }
  const QString refused = solar->configure(candidate);
  if (!refused.isEmpty()) {
    set_toast(refused);
    return;
  }
  enter_activity("solar");
  // Set after enter_activity, which restores the studio's stored rate and pauses the model; set
  // earlier, both the rate and the resume would be undone. The scenario's toast comes last because
  // building the panel sets one too.
  app_.studio_time_scale = 60.0;
  if (controls_.rate_slider) controls_.rate_slider->set_real_value(60.0);
  solar->resume();
  process_intro(0.0);
  set_toast(scenario +
            " · running at 60 simulation seconds/second. Edit settings or choose another "
            "experiment.");
}

void studio_director::fit_gravity() {
  if (!app_.model || app_.activity != "gravity") return;
  const QVariantMap& p = app_.model->parameters;
  stage().fit_gravity(p.value("height_m").toDouble(), p.value("velocity_m_s").toDouble(),
                      p.value("gravity_m_s2").toDouble());
}

void studio_director::inspect_orbital_body(int index) {
  stage().inspect_orbital_body(index);
}
void studio_director::zoom_view(double factor) {
  stage().zoom_view(factor);
}
void studio_director::set_orbit_rotate_drag(bool on) {
  stage().set_orbit_rotate_drag(on);
}
void studio_director::set_orbit_days_per_second(double days) {
  // Kept on the controller, not per studio. process_intro passes it to the clock, which works out
  // how far each frame advances.
  app_.orbit_days_per_second = days;
}

void studio_director::choose_molecule(int index) {
  if (app_.activity != "molecules" || !has_studio_model()) return;
  // Checked before the list is indexed, since a combo box reports -1 when nothing is selected.
  if (index < 0 || index >= molecule_data::MOLECULES.size()) return;
  const QString refused = app_.model->configure({{"molecule", molecule_data::MOLECULES[index]}});
  if (!refused.isEmpty()) {
    set_toast(refused);
    return;
  }
  refresh_geometry();
  // The earlier text could describe an atom of the molecule that has just been replaced.
  if (controls_.selection) controls_.selection->setText("Click an atom to inspect its element.");
}

void studio_director::show_science() {
  // The notes dialog shows the current studio's notes.
  app_.show_science();
}

// ---------------------------------------------------------------------------------------------
// Saves

void studio_director::save_studio() {
  if (!has_studio_model()) return;
  // save returns the text to show, so its result goes straight to the toast.
  set_toast(studio_archive::save(app_.activity, *app_.model, app_.samples, app_.studio_time_scale,
                                 app_.orbit_days_per_second, app_.progress));
}

void studio_director::load_studio() {
  if (!has_studio_model()) return;
  const QString id = app_.activity;
  const studio_archive::loaded saved = studio_archive::load(id, *app_.model);
  // On an error the method stops before re-entering the studio, so the current plot, rate and
  // progress stay in place.
  if (!saved.error.isEmpty()) {
    set_toast(saved.error);
    return;
  }
  // Rebuilds the studio around the loaded model. This also files the samples and rate from before
  // the load and reads them back, so the saved values have to be assigned after it.
  enter_activity(id);
  app_.samples = saved.samples;
  // Written to the live samples and to the filed copy, as the rate is below, so the copy made
  // during re-entry does not keep the old data.
  app_.studio_histories.insert(id, saved.samples);
  app_.studio_time_scale = saved.time_scale;
  app_.studio_rates.insert(id, saved.time_scale);
  app_.orbit_days_per_second = saved.orbit_days_per_second;
  // Merged with the current progress instead of replacing it, unlike the samples and rates.
  app_.progress = exploration_progress::merge(app_.progress, saved.progress);
  if (controls_.rate_slider) controls_.rate_slider->set_real_value(saved.time_scale);
  if (controls_.orbital_rate_control) {
    const QSignalBlocker quiet(controls_.orbital_rate_control.data());
    controls_.orbital_rate_control->setValue(saved.orbit_days_per_second);
  }
  set_toast(studio_archive::RESTORED_TOAST);
}

void studio_director::toggle_mesh() {
  if (app_.activity != "gears" || !app_.model) return;
  set_toast(gear_lab::toggle_mesh(*app_.model, app_.history));
  refresh_geometry();
}

void studio_director::capture_gear_baseline() {
  if (app_.activity != "gears" || !app_.model) return;
  // Replaces the earlier baseline; process_gear_lab passes it to the readings on each following
  // frame.
  app_.baseline = app_.model->get_measurements();
  set_toast(gear_lab::BASELINE_TOAST);
}

void studio_director::save_project() {
  // Looks the gear model up by name, so the project can be saved from any activity, not only while
  // the gear studio is open.
  simulation_ptr gears = app_.model_for("gears");
  if (!gears) return;
  set_toast(gear_lab::save_project(*gears, app_.history, app_.settings, app_.progress));
}

void studio_director::load_project() {
  simulation_ptr gears = app_.model_for("gears");
  if (!gears) return;
  const QString refused =
      gear_lab::load_project(*gears, app_.history, app_.settings, app_.progress);
  // Navigation follows only a successful load, so a refused project shows its reason without
  // taking the player out of the current activity.
  if (!refused.isEmpty()) {
    set_toast(refused);
    return;
  }
  enter_activity("gears");
  // Comes after enter_activity, because finish_panel has just set the panel's own toast and would
  // otherwise have the last word.
  set_toast(gear_lab::RESTORED_TOAST);
}
