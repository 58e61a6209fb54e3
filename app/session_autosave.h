#pragma once
// session_autosave: the session record keeper.
//
// Keeps the whole game in one versioned record, `autosave.cfg` in the per-user data folder
// (its keys and read-back rules: session_record.h), and puts the game back into that state at
// the next start. A child of the application controller, created near the end of its start:
//
//   auto* keeper = new session_autosave(app);   // `enabled` unless "--test-mode" was given
//   keeper->start();                            // the 5 s timer, the notices, the restore
//
// Saving: the record is built from the controller (activity, models with their paused flags,
// rates, plots, progress, the hub snapshot, the view's camera goals...) and from the screens
// that implement session_participant, then written through engine/core's config store: a
// ".tmp" file, the previous good record moved to ".bak", the rename. Only a main file that
// passes the record's own check is moved over ".bak", so a damaged file never pushes out the
// last good copy; the reader falls back to ".bak" for a main file it cannot use.
//
// When: every 5 s; on focus loss, on pause (the application sent to the background, which
// also marks an outside page as pending) and on a close request (the window closing, which is
// also where SIGTERM leads); when the keeper leaves (the controller going away deletes it
// first, while everything it reads still exists); and whenever others ask (Exit game, the game
// reset, teleports, the start-up screen, screens closing). Saves are dropped while `enabled` is
// false, while `restoring` is set, without a world view, and until the start's restore has
// run (a save before it would put a fresh game over the player's record).
//
// Restoring runs once, deferred to the end of the frame in which the keeper started (after the
// controller and all its children exist). It re-enters the saved activity with `restoring`
// set, so that entering it neither captures the hub nor saves, and acts on the activity that
// was actually entered: a studio that cannot open leaves the player in the hub, at the saved
// hub place.
//
// `last_save_status` is "Saving" while a save runs, then "Saved automatically" or "Could not
// save" (any failure; the previous record is then still on disk for the next start). The first
// failure after a success also says so on the toast line, once, so the player knows before
// quitting; the browser hand-off refuses to open a page unless its own save succeeded.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

class QTimer;
class session_participant;
class world_app;

class session_autosave : public QObject {
  Q_OBJECT
  // For callers that reach the keeper through the controller's plain QObject member.
  Q_PROPERTY(bool enabled MEMBER enabled)
  Q_PROPERTY(bool restoring MEMBER restoring)

 public:
  static constexpr int SAVE_PERIOD_MS = 5000;
  static const QString SAVING;     // "Saving"
  static const QString SAVED;      // "Saved automatically"
  static const QString NOT_SAVED;  // "Could not save"
  static const QString SAVE_FAILED_TOAST;

  // What the browser hand-off did.
  enum class external_result {
    opened,          // saved (or test mode), the browser accepted the page
    not_saved,       // the save did not succeed: the browser was not asked
    browser_failed,  // saved, but the browser refused or could not start
  };

  // The application life-cycle notices the keeper answers.
  enum class notice { focus_in, focus_out, paused, close_request };

  explicit session_autosave(world_app& app);
  // Leaving the tree: a last save.
  ~session_autosave() override;

  // The keeper of a controller, or null before it exists.
  static session_autosave* of(const world_app& app);

  world_app& app() const { return app_; }

  // --- members used by others --------------------------------------------------------------
  // The record's file; ".tmp" and ".bak" companions share its name.
  QString path;
  // The last HubSnapshot, or {}. Written by capture_hub, the restore and the start-up screen
  // (variant, profession, character name); cleared by the game reset.
  QVariantMap hub;
  // False under "--test-mode": nothing is read or written.
  bool enabled = true;
  // Set while a restore (or the game reset) runs: saves and the hub captures of entering an
  // activity are dropped, and external_pending is not cleared.
  bool restoring = false;
  QString last_save_status;
  // The player is (or may be) away in the system browser.
  bool external_pending = false;
  // Opens an address in the system browser: "" on success, else why not. By default
  // system_browser::open_url (http, https and mailto only); tests put a fake here.
  std::function<QString(const QString& url)> browser_opener;

  // --- operations --------------------------------------------------------------------------
  // The 5 s timer, the life-cycle notices and the deferred restore (none of them in test
  // mode). Runs once.
  void start();

  // Writes the record. True when this call wrote it; the outcome is in last_save_status.
  bool save_session();
  // Reads the record and restores the game; true when a record was applied.
  bool restore_session();
  // Stores the world view's hub snapshot while the activity is "hub" and the player is in the
  // world; otherwise does nothing.
  Q_INVOKABLE void capture_hub();
  // Hands `hub` to the world view, unless it is empty, the activity is not "hub", or
  // `expected_generation` (>= 0) is no longer the controller's navigation_generation.
  Q_INVOKABLE void restore_hub(int expected_generation = -1);
  // The browser hand-off: saves with external_pending set, then opens `url`.
  external_result open_external(const QString& url);
  // A pending outside page is over: clears the mark and saves (not while restoring).
  void finish_external_return();
  // Whether the record at `save_path` (default: autosave.cfg in the data folder, else its
  // ".bak") says an outside page was pending. Needs no keeper: the start-up screen asks before
  // the game exists.
  static bool external_resume_requested(const QString& save_path = QString());

  void handle_notice(notice n);

  // Whether the start's restore has run (saves wait for it).
  bool restore_done() const { return restore_done_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QVariantMap build_record();
  session_participant* participant(const QString& key) const;
  void capture_participant(QVariantMap& record, const QString& key);
  void restore_models(const QVariant& saved_models);
  void restore_studio(const QString& entered, const QVariantMap& data);
  void restore_camera(const QString& entered, const QVariantMap& data);
  void restore_participants(const QVariantMap& data);

  world_app& app_;
  QTimer* timer_ = nullptr;
  QPointer<QObject> watched_window_;
  bool started_ = false;
  bool restore_done_ = false;
  // The last save failed (the toast says so once per run of failures).
  bool failing_ = false;
  // The text of the last successful save: a main file holding exactly this was checked when it
  // was written.
  QByteArray last_written_;
};
