/*
 * Turns the running game into one record on disk and feeds that record back at the next start.
 * Timer ticks, focus loss, pauses, window close and the browser hand-off lead to save_session,
 * which tests its gates, refreshes hub and writes what build_record gathers. start queues
 * restore_session, which opens the restore_done_ gate and then applies models, controller fields,
 * activity, camera and screens in that order. Both directions find a screen through participant,
 * so a record key means the same object when saving and when restoring.
 */
#include "app/session_autosave.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>

#include "app/galaxy_view_state.h"
#include "app/session_participant.h"
#include "app/session_record.h"
#include "app/step_slider.h"
#include "app/world_app.h"
#include "engine/core/atomic_store.h"
#include "engine/core/config_file.h"
#include "engine/core/config_value.h"
#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"
#include "engine/core/user_data.h"
#include "engine/render/node3d.h"
#include "engine/ui/system_browser.h"
#include "models/save_probe.h"
#include "world/player_body.h"
#include "world/variant_reading.h"
#include "world/world_view.h"

const QString session_autosave::SAVING = QStringLiteral("Saving");
const QString session_autosave::SAVED = QStringLiteral("Saved automatically");
const QString session_autosave::NOT_SAVED = QStringLiteral("Could not save");
const QString session_autosave::SAVE_FAILED_TOAST = QStringLiteral(
    "Could not save your progress. Check free storage space; the game keeps trying.");

namespace {

// Tests the exact type, because toMap on a value of another kind can give an empty map that looks
// like a real but empty dictionary.
bool is_map(const QVariant& v) {
  return v.typeId() == QMetaType::QVariantMap;
}

}  // namespace

session_autosave::session_autosave(world_app& app) : QObject(&app), app_(app) {
  setObjectName("SessionAutosave");
  enabled = !launch_options::current().test_mode;
  // In test mode not even the data folder is touched.
  if (enabled) path = user_data::path(session_record::FILE_NAME);
  browser_opener = &system_browser::open_url;
}

session_autosave::~session_autosave() {
  // save_session still applies its own gates here, so a keeper destroyed before its deferred
  // restore ran leaves the player's record alone.
  if (started_) save_session();
}

session_autosave* session_autosave::of(const world_app& app) {
  // The cast gives null both for an empty member and for an object of another class.
  return qobject_cast<session_autosave*>(app.session_autosave.data());
}

// ---------------------------------------------------------------------------------------------
// Start and notices

void session_autosave::start() {
  if (started_) return;
  // Set before the enabled test, so a start in test mode uses up the single run: turning enabled
  // on and calling start again does nothing.
  started_ = true;
  if (!enabled) return;

  timer_ = new QTimer(this);
  timer_->setInterval(SAVE_PERIOD_MS);
  connect(timer_, &QTimer::timeout, this, [this] { save_session(); });
  timer_->start();

  if (qGuiApp) {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
              switch (state) {
                case Qt::ApplicationActive:
                  handle_notice(notice::focus_in);
                  break;
                case Qt::ApplicationInactive:
                  handle_notice(notice::focus_out);
                  break;
                case Qt::ApplicationHidden:
                case Qt::ApplicationSuspended:
                  handle_notice(notice::paused);
                  break;
              }
            });
  }
  // A close request reaches the window the controller sits in (SIGTERM closes it too).
  watched_window_ = app_.window();
  if (watched_window_) watched_window_->installEventFilter(this);

  // After the controller and every child it creates have started.
  auto restore = [this] {
    // restore_session may have been called directly before this deferred call runs; a second pass
    // would put the saved state over newer play.
    if (!restore_done_) restore_session();
  };
  if (frame_loop* loop = app_.loop())
    loop->deferred().call(this, restore);
  else
    QTimer::singleShot(0, this, restore);
}

void session_autosave::handle_notice(notice n) {
  switch (n) {
    case notice::focus_in:
      finish_external_return();
      break;
    case notice::paused:
      // The mark must be set before the save, so that the record on disk carries it if the process
      // ends in the background.
      external_pending = true;
      save_session();
      break;
    case notice::focus_out:
    case notice::close_request:
      save_session();
      break;
  }
}

bool session_autosave::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watched_window_ && event->type() == QEvent::Close)
    handle_notice(notice::close_request);
  // The base class returns false, so the close event still reaches the window after the save.
  return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Saving

bool session_autosave::save_session() {
  // A save dropped here is not a failed one: last_save_status, failing_ and the toast stay as they
  // were.
  if (!enabled || restoring || !restore_done_ || !app_.view) return false;
  capture_hub();
  last_save_status = SAVING;
  config_file file;
  file.set_value(session_record::SECTION, session_record::KEY, build_record());
  // config_file::save, except that the previous file is known good without reading it again
  // when it is exactly what this keeper wrote and checked last (reading a large record back
  // would be most of a save's time).
  QString why;
  // From here on why carries the first refusal: each later step runs only while it is empty, so a
  // text that could not be built or checked never reaches the disk.
  const QByteArray text = file.to_text(&why);
  if (why.isEmpty()) why = session_record::check(file);
  // Never a file the reader would refuse as too large.
  if (why.isEmpty() && text.size() > config_file::DEFAULT_MAX_BYTES)
    why = QStringLiteral("The session record is too large.");
  if (why.isEmpty()) {
    const QByteArray& previous = last_written_;
    why = atomic_store::write(
        path, text, true,
        [&previous](const QByteArray& current) {
          // On the first save, or when the file on disk differs from the last text written, the
          // full record check runs instead.
          if (!previous.isEmpty() && current == previous) return QString();
          return config_file::check_record(current, &session_record::check);
        },
        config_file::DEFAULT_MAX_BYTES);
  }
  const bool saved = why.isEmpty();
  // After a failure the shortcut is given up, so the next save checks the file on disk in full.
  // The assignment must stay below the write, whose lambda refers to this member.
  last_written_ = saved ? text : QByteArray();
  last_save_status = saved ? SAVED : NOT_SAVED;
  // Three failures in a row set the toast once; after a success the next failure sets it again.
  if (!saved && !failing_ && app_.toast) app_.toast->setText(SAVE_FAILED_TOAST);
  failing_ = !saved;
  return saved;
}

QVariantMap session_autosave::build_record() {
  // Dereferenced without a test: the caller must have made sure that a view exists, as
  // save_session does.
  world_view& view = *app_.view;
  QVariantMap r;
  r.insert("version", session_record::VERSION);
  r.insert("activity", app_.activity);
  r.insert("hub", hub);
  QVariantMap models;
  for (const auto& [id, m] : app_.models)
    models.insert(id, QVariantMap{{"state", m->serialize_state()}, {"paused", m->paused}});
  r.insert("models", models);
  r.insert("orbit_rate", app_.orbit_days_per_second);
  r.insert("rates", app_.studio_rates);
  r.insert("current_rate", app_.studio_time_scale);
  // The plot of the studio shown now lives in `samples` until the studio is left.
  QVariantMap plots = app_.studio_histories;
  // Samples are left out for gears, for an external studio and for an activity without a model.
  // Otherwise they replace that studio's entry in the local copy, and studio_histories itself
  // stays unchanged.
  if (app_.activity != "gears" && !app_.external_studio && app_.model_for(app_.activity))
    plots.insert(app_.activity, app_.samples);
  r.insert("plots", plots);
  r.insert("progress", app_.progress);
  r.insert("camera", QVariantMap{{"target", variant_reading::vector_value(view.goal_target)},
                                 {"distance", double(view.goal_distance)},
                                 {"yaw", double(view.goal_yaw)},
                                 {"pitch", double(view.goal_pitch)}});
  // Outside orbits an empty text is stored, which restore_camera takes as no body to select.
  r.insert("orbit_focus", app_.activity == "orbits" ? view.orbit_focus_id : QString());
  r.insert("external_pending", external_pending);
  capture_participant(r, "chat");
  r.insert("account_open", app_.account_dialog && app_.account_dialog->isVisible());
  capture_participant(r, "workshop");
  capture_participant(r, "solar_build");
  capture_participant(r, "experiment_draft");
  if (app_.external_studio && app_.activity == "galaxy") capture_participant(r, "galaxy");
  return r;
}

session_participant* session_autosave::participant(const QString& key) const {
  QObject* node = nullptr;
  if (key == "chat")
    node = app_.visitor_dialog;
  else if (key == "workshop")
    node = app_.build_workshop;
  else if (key == "solar_build")
    node = app_.solar_build;
  else if (key == "experiment_draft")
    node = app_.invention_workshop;
  else if (key == "galaxy" && app_.activity == "galaxy")
    node = app_.external_studio.data();
  // dynamic_cast crosses from the QObject to the unrelated interface, and gives null for a missing
  // screen or one that does not implement it.
  return dynamic_cast<session_participant*>(node);
}

void session_autosave::capture_participant(QVariantMap& record, const QString& key) {
  session_participant* p = participant(key);
  if (!p) return;
  const QVariantMap part = p->capture();
  // A value the file cannot hold would refuse the whole save: only this part is left out.
  QString refused;
  // A trial conversion whose text is thrown away; only the refusal matters. A key left out reads
  // back as an invalid value, which the restore skips.
  config_value::to_text(part, &refused);
  if (refused.isEmpty()) record.insert(key, part);
}

void session_autosave::capture_hub() {
  // When a test fails, hub keeps its last snapshot. A save made inside a studio therefore still
  // records the last known hub place.
  if (app_.activity != "hub" || !app_.view || !app_.view->explorer) return;
  const node3d* body = app_.view->explorer->body_node();
  if (!body || !app_.view->in_tree(body)) return;
  hub = app_.view->hub_snapshot();
}

// ---------------------------------------------------------------------------------------------
// Restoring

bool session_autosave::restore_session() {
  // Set before anything can fail: with no file or a refused one the function returns early, and a
  // gate left closed would drop every save of the new game.
  restore_done_ = true;
  if (!enabled) return false;
  config_file file;
  if (file.load(path, config_file::DEFAULT_MAX_BYTES, &session_record::check).contains("error"))
    return false;
  const QVariant saved = file.get_value(session_record::SECTION, session_record::KEY);
  // No game state has been changed up to here, so a refused record leaves the fresh game as it is.
  if (!session_record::check_data(saved).isEmpty()) return false;
  const QVariantMap data = saved.toMap();

  external_pending = session_record::flag(data.value("external_pending"));
  // Models come before the plots, which are read against each model's elapsed time; in the other
  // order the lambda below would report the fresh model's time.
  restore_models(data.value("models"));
  hub = session_record::hub(data.value("hub"), data.value("camera"));

  const QStringList ids = app_.model_ids();
  app_.orbit_days_per_second = session_record::orbit_rate(data.value("orbit_rate"));
  app_.studio_rates = session_record::rates(data.value("rates"), ids);
  app_.studio_histories =
      session_record::plots(data.value("plots"), ids, [this](const QString& id) {
        const simulation_ptr m = app_.model_for(id);
        return m ? m->elapsed : 0.0;
      });
  app_.progress = session_record::progress(data.value("progress"));

  // Re-entering the activity: with `restoring` set it captures neither the hub nor a return
  // location, and every save it causes is dropped. The hub the controller has just built is
  // not built a second time.
  const QString id = session_record::activity(data.value("activity"), ids);
  restoring = true;
  // Hub restores queued under the previous generation no longer match and are dropped, so they
  // cannot move the player after this restore.
  ++app_.navigation_generation;
  if (id != "hub" || app_.activity != "hub") app_.enter_activity(id);
  // What was entered, which is not always what was asked for: the biology lab outside XR is
  // the plants studio, and a studio that cannot open leaves the player in the hub.
  const QString entered = app_.activity;

  // A studio gets the saved hub place as its way back. In the hub, or with no snapshot, the
  // location is emptied.
  app_.return_location =
      entered != "hub" && !hub.isEmpty() ? QVariantMap{{"hub", hub}} : QVariantMap();
  // Applied after entering, so the saved rate replaces whatever rate entering the activity left
  // behind.
  app_.studio_time_scale = session_record::current_rate(data.value("current_rate"), entered);
  if (entered == "hub")
    restore_hub();
  else
    restore_studio(entered, data);
  // The hub is left out here because the saved camera already went into session_record::hub above.
  if (entered != "hub") restore_camera(entered, data);
  if (entered == "galaxy" && app_.external_studio && is_map(data.value("galaxy"))) {
    if (session_participant* galaxy = participant("galaxy"))
      galaxy->restore(galaxy_view_state::read(data.value("galaxy")));
  }
  // Must be cleared before finish_external_return, which does nothing while it is set and would
  // leave the pending mark standing.
  restoring = false;

  restore_participants(data);
  if (session_record::flag(data.value("account_open"))) app_.show_account_settings();
  finish_external_return();
  return true;
}

void session_autosave::restore_models(const QVariant& saved_models) {
  const QVariantMap saved = saved_models.toMap();
  for (const auto& [id, m] : app_.models) {
    const QVariant entry = saved.value(id);
    // A model without a usable entry keeps its fresh state, and the others are still restored.
    if (!is_map(entry)) continue;
    // An entry with no state gives an empty map, which still goes to the probe; a state of another
    // type is skipped.
    const QVariant state = entry.toMap().value("state", QVariantMap());
    if (!is_map(state)) continue;
    // A state goes through a fresh model first: one it refuses never touches the game's.
    const simulation_ptr probe = save_probe::make(id);
    if (!probe || !probe->load_state(state.toMap()).isEmpty()) continue;
    m->load_state(state.toMap());
  }
}

void session_autosave::restore_studio(const QString& entered, const QVariantMap& data) {
  const simulation_ptr m = app_.model_for(entered);
  if (!m) return;
  // The flag is read for the studio that was entered, so a fallback to another studio takes that
  // studio's own flag.
  m->paused = session_record::paused(data.value("models"), entered);
  // The panel was built with the rate the studio had when it was last left; the record's is
  // the one it ran at. The slider only shows it (it reports the player's moves alone).
  if (entered != "gears") {
    if (auto* slider = qobject_cast<step_slider*>(app_.rate_slider.data()))
      slider->set_real_value(app_.studio_time_scale);
  }
  // Hands the restored measurements to the view at once, without waiting for the model to step.
  if (app_.view) app_.view->present(m->get_measurements());
}

void session_autosave::restore_camera(const QString& entered, const QVariantMap& data) {
  world_view* view = app_.view;
  if (!view) return;
  // When the record has no usable camera for this activity, the goals stay as entering left them.
  if (const auto goal = session_record::camera(data.value("camera"), entered)) {
    view->goal_target = goal->target;
    view->goal_distance = goal->distance;
    view->goal_yaw = goal->yaw;
    view->goal_pitch = goal->pitch;
  }
  view->recover_solar_camera();
  const QString focus = session_record::text(data.value("orbit_focus"));
  if (entered != "orbits" || focus.isEmpty()) return;
  // The first entry with the saved id wins; if none has it, nothing is selected and the restored
  // camera stays.
  for (const pickable_entry& entry : view->pickables) {
    if (entry.id != focus) continue;
    // Selecting the body would zoom in; the saved distance stays.
    const float distance = view->goal_distance;
    view->select_hit(entry);
    view->goal_distance = distance;
    return;
  }
}

void session_autosave::restore_participants(const QVariantMap& data) {
  for (const char* key : {"workshop", "solar_build"}) {
    const QVariant part = data.value(key);
    if (!is_map(part)) continue;
    if (session_participant* p = participant(key)) p->restore(part.toMap());
  }
  const QVariantMap draft = session_record::experiment_draft(data.value("experiment_draft"));
  // Empty stands for both an absent and a refused draft, and the workshop is then not called.
  if (!draft.isEmpty()) {
    if (session_participant* p = participant("experiment_draft")) p->restore(draft);
  }
  if (is_map(data.value("chat"))) {
    if (session_participant* p = participant("chat")) p->restore(data.value("chat").toMap());
  }
}

void session_autosave::restore_hub(int expected_generation) {
  if (hub.isEmpty() || app_.activity != "hub") return;
  // A call queued with 7 is dropped once the counter is 8; the default of -1 skips the comparison,
  // as restore_session needs.
  if (expected_generation >= 0 && expected_generation != app_.navigation_generation) return;
  if (app_.view) app_.view->restore_hub_snapshot(hub);
}

// ---------------------------------------------------------------------------------------------
// The browser hand-off

session_autosave::external_result session_autosave::open_external(const QString& url) {
  // The order is mark, save, open: if the game ends while the browser is in front, the record
  // already says that a page was pending.
  external_pending = true;
  const bool saved = save_session();
  // Under "--test-mode" nothing is saved and nothing is checked.
  if (enabled && !saved) {
    // The mark is taken back in memory only, since this call wrote no record that holds it.
    external_pending = false;
    return external_result::not_saved;
  }
  const QString refused =
      browser_opener ? browser_opener(url) : QStringLiteral("No browser is available.");
  if (!refused.isEmpty()) {
    external_pending = false;
    // The first save stored the mark, so a second one is needed to take it out of the record. Its
    // result does not change the answer.
    save_session();
    return external_result::browser_failed;
  }
  return external_result::opened;
}

void session_autosave::finish_external_return() {
  if (!external_pending || restoring) return;
  // Cleared before saving so that the written record no longer holds the mark.
  external_pending = false;
  save_session();
}

bool session_autosave::external_resume_requested(const QString& save_path) {
  const QString file_path =
      save_path.isEmpty() ? user_data::path(session_record::FILE_NAME) : save_path;
  config_file file;
  if (file.load(file_path, config_file::DEFAULT_MAX_BYTES, &session_record::check)
          .contains("error"))
    return false;
  const QVariant data = file.get_value(session_record::SECTION, session_record::KEY);
  // Only reads: the mark stays in the file until a keeper has restored the record and saved again.
  return is_map(data) && session_record::flag(data.toMap().value("external_pending"));
}
