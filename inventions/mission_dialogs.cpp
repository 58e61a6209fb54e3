/*
 * Builds the mission screens on demand from the state held by guided_missions, and turns button
 * clicks into calls back on it. The missions dialog is one long-lived panel: a show function
 * empties its list, appends labels and buttons and pops it up, so opening one screen replaces the
 * last. Starting a mission goes through request_lesson, which opens the separate briefing, whose
 * button hands over to begin_pending. Widgets that can be destroyed early are held in QPointers,
 * which turn null with them. Screens do not refresh themselves, so a change of state shows only
 * when a show function runs again.
 */
#include "inventions/mission_dialogs.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/menu_history.h"
#include "app/world_app.h"
#include "engine/core/packaged_resources.h"
#include "engine/core/text_format.h"
#include "engine/media/video_player.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/scroll_column.h"
#include "inventions/guided_missions.h"
#include "inventions/invention_engine.h"
#include "inventions/invention_workshop.h"
#include "inventions/mission_lessons.h"
#include "inventions/mission_objective_hud.h"
#include "inventions/screen_kit.h"
#include "inventions/solar_build_playground.h"
#include "inventions/workshop_style.h"
#include "professionals/ai_service_settings.h"

const QString mission_dialogs::PANEL_TITLE = QStringLiteral("Missions");
const QString mission_dialogs::BRIEFING_TITLE = QStringLiteral("Learn before your mission");
const QString mission_dialogs::PATH_INTRO = QStringLiteral(
    "Learn → build or investigate → submit your solution → earn a research badge and 60 research "
    "points on first completion.");
const QString mission_dialogs::PATH_RULES = QStringLiteral(
    "The next mission unlocks when the preceding mission is completed. Free experimentation "
    "remains available. Research points are game achievements, not AI credits, money or academic "
    "degrees.");
const QString mission_dialogs::BRIEFING_HELP = QStringLiteral(
    "Help is optional. There is no countdown and no quiz to pass. Keep trying your ideas; the game "
    "recognises a successful solution automatically. Solar tasks test a power plan for the stated "
    "time using the model, so you do not need to wait an hour.");
const QString mission_dialogs::CURRENT_HELP = QStringLiteral(
    "Take your time. The game recognises a successful solution automatically. You can keep "
    "trying, and Help is optional.");
const QString mission_dialogs::FAILED_INTRO = QStringLiteral(
    "Unfinished, abandoned and timed-out attempts appear here. Complete the mission to resolve its "
    "failed attempts and continue along the mission path. Failure resets the mission streak; saved "
    "work and account/AI credits are never removed.");
const QString mission_dialogs::REWARDS_NOTE = QStringLiteral(
    "First completion awards 60 points and that mission's research badge. Replays are for practice "
    "and cannot duplicate points. These rewards do not spend or create Quorvane AI credits.");
const QString mission_dialogs::NOT_TESTABLE = QStringLiteral(
    "Return to the matching task studio first. For solar, join the three matching pairs of blue "
    "dots; power starts automatically.");
const QString mission_dialogs::TARGET_MET = QStringLiteral("Target met — ready to submit.");
const QString mission_dialogs::TARGET_NOT_MET = QStringLiteral(
    "Target not met yet. Adjust the build and check again; this check does not fail your mission.");

namespace {

// Falls back to the raw id when the catalogue has no such mission, so a stored attempt still gets
// a readable row.
QString title_of(const QString& id) {
  const mission_definition& mission = invention_engine::mission(id);
  return mission.is_empty() ? id : mission.title;
}

}  // namespace

// Reads missions.app right away, so the controller's app reference must be set before this object
// is built.
mission_dialogs::mission_dialogs(guided_missions& missions)
    : QObject(&missions), missions_(missions), app_(missions.app) {
  setObjectName("MissionDialogs");
  panel = new modal_dialog(&app_, PANEL_TITLE);
  panel->setObjectName("MissionsDialog");
  panel->ok_button()->setText(QStringLiteral("Back to game"));
  // The Settings open the failed attempts as a page of their Back chain.
  screen_kit::keep_own_ok(panel, panel->ok_button()->text());
  auto* scroll = new scroll_column(12, panel->content());
  scroll->setObjectName("MissionRows");
  scroll->setMinimumSize(280, 200);
  rows = scroll->column_layout();
  rows->setAlignment(Qt::AlignTop);
  panel->content_layout()->addWidget(scroll, 1);
  // The filter is how hiding the panel, by whichever route, reaches eventFilter and stops the
  // review video.
  panel->installEventFilter(this);
  app_.apply_size_conventions(panel);
}

// Deletes in the body, while the members are still alive, because a Hide event raised by closing a
// dialog may still reach eventFilter. A briefing that was never opened is a null pointer, and
// deleting null does nothing.
mission_dialogs::~mission_dialogs() {
  // The dialogs are children of the controller; they go with the missions.
  delete briefing.data();
  delete panel;
}

// Only observes: the event is passed on to the base class, so the dialogs still handle their own
// hiding. The player pointers are checked because a dialog may have no player, or one that is
// already gone.
bool mission_dialogs::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide) {
    if (watched == briefing && video) video->stop();
    if (watched == panel && review_video) review_video->stop();
  }
  return QObject::eventFilter(watched, event);
}

QWidget* mission_dialogs::list() const { return rows->parentWidget(); }

// Without a parent, or with a parent that has no layout yet, the line is created but not placed;
// the caller then has to add it. The returned pointer lets callers set an object name for the rows
// that need one.
QLabel* mission_dialogs::label(QWidget* parent, const QString& text) {
  QLabel* l = workshop_style::line(app_, text, workshop_style::LINE_SIZE, parent);
  if (parent && parent->layout()) parent->layout()->addWidget(l);
  return l;
}

QPushButton* mission_dialogs::button(QWidget* parent, const QString& title,
                                     std::function<void()> action) {
  QPushButton* b = workshop_style::button(app_, title, std::move(action), parent);
  if (parent && parent->layout()) parent->layout()->addWidget(b);
  return b;
}

// Empties the list for the next screen. The flag that keeps the Back chain is used up here, so it
// covers exactly one screen change and the following one clears the history again.
void mission_dialogs::clear_panel(const QString& title) {
  if (!keep_chain_) menu_history::clear_history(panel);
  keep_chain_ = false;
  panel->set_title(title);
  while (QLayoutItem* item = rows->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // The click that led here may come from a button in this very list, so the widget must
      // outlive its own signal handler. It is hidden and detached at once, so that list() no
      // longer holds it, and destroyed when control is back in the event loop.
      w->hide();
      w->setParent(nullptr);
      w->deleteLater();
    }
    // takeAt hands over the layout item, which is separate from the widget it wraps and would leak
    // without this.
    delete item;
  }
}

void mission_dialogs::popup() {
  if (missions_.objective_hud) missions_.objective_hud->hide_task_dialog();
  screen_kit::release_player(app_);
  // The size is capped by the window, leaving a margin: a 600 px wide app gives a 568 px dialog,
  // while 1280 px gives the full 700 px.
  panel->popup_centered(
      QSize(std::min(PANEL_WIDTH, app_.width() - 32), std::min(PANEL_HEIGHT, app_.height() - 40)));
}

bool mission_dialogs::briefing_open() const { return briefing && briefing->isVisible(); }

QString mission_dialogs::lesson_video(const QString& kind) {
  return packaged_resources::find("assets/lessons/" + kind + ".ogv");
}

int mission_dialogs::video_height(int app_width) {
  // A width of 400 gives 304 * 9 / 16 = 171; 320 gives 126, raised to 150; 1280 gives 666, lowered
  // to 350.
  return std::clamp(int((app_width - 96) * 9.0 / 16.0), 150, 350);
}

// Adds the frame even when `file` is empty, in which case nothing is connected or played. Callers
// that want no frame must test the file name first, as show_help does.
video_player* mission_dialogs::add_video(QWidget* parent, QVBoxLayout* layout, const QString& file) {
  const int height = video_height(app_.width());
  auto* player = new video_player(parent);
  player->setObjectName("LessonVideo");
  // 16:9, unless a narrow window leaves less width than that (the picture then keeps its shape
  // inside the frame).
  player->setFixedSize(std::min(height * 16 / 9, std::max(160, app_.width() - 96)), height);
  layout->addWidget(player, 0, Qt::AlignHCenter);
  if (!file.isEmpty()) {
    QPointer<video_player> guard(player);
    // Looping is done by starting the file again at each finish. The visibility test ends the loop
    // once the dialog is hidden or the row is removed, so no sound carries on behind the game.
    // With the player as context object, the connection ends with it.
    connect(player, &video_player::finished, player, [guard, file] {
      if (guard && guard->isVisible()) guard->play_file(file);
    });
    player->play_file(file);
  }
  return player;
}

// ---------------------------------------------------------------------------------------------
// Screens

QString mission_dialogs::support_line() const {
  return "For new or unfinished activities, contact the admin on " + ai_service_settings::bare_domain() +
         ": choose Dovrin, then Support. Internet is required.";
}

void mission_dialogs::add_support(QWidget* parent) {
  label(parent, support_line())->setObjectName("SupportHint");
  button(parent, "Contact admin / Support", [this] { missions_.open_support(); })
      ->setObjectName("SupportButton");
}

// An opener result of 0 means that the browser was started. A missing opener is treated as a
// failure, and then the address is shown as text so the player can still reach it by hand.
void mission_dialogs::open_support() {
  const QString home = ai_service_settings::origin() + "/";
  const int code = missions_.support_opener ? missions_.support_opener(home) : 1;
  if (code == 0) return;
  clear_panel("Contact admin / Support");
  label(list(), "Could not open the browser. Open " + home + ", then choose Dovrin → Support.");
  popup();
}

void mission_dialogs::show_path() {
  clear_panel("Mission path");
  QWidget* p = list();
  label(p, PATH_INTRO);
  label(p, PATH_RULES);
  if (!missions_.storage_error.isEmpty()) label(p, missions_.storage_error)->setObjectName("StorageError");
  // Maps mission ids to a flag; an id that is absent reads as false, so a new ledger simply shows
  // nothing completed.
  const QVariantMap completed = missions_.data.value("completed").toMap();
  // Stays true only while each mission so far is done; the support rows at the end depend on it.
  bool all = true;
  for (const mission_definition& m : invention_engine::MISSIONS) {
    const bool done = completed.value(m.id).toBool();
    const bool open = missions_.unlocked(m.id);
    all = all && done;
    // Completion is tested before the lock, so a finished mission is labelled as practice whatever
    // unlocked() says.
    const QString text = done ? "Completed · Practice: " + m.title
                         : open ? "Start: " + m.title
                                : "Locked: " + m.title;
    const QString id = m.id;
    QPushButton* b = button(p, text, [this, id] { missions_.request_lesson(id); });
    b->setObjectName("Path_" + m.id);
    // While progress cannot be stored no mission may be started from here; request_lesson applies
    // the same two conditions and would lead back to this screen.
    b->setEnabled(open && missions_.storage_error.isEmpty());
  }
  button(p, "Failed missions / retry", [this] { show_failed(); });
  button(p, "Research points & badges", [this] { show_rewards(); });
  if (all) add_support(p);
  popup();
}

void mission_dialogs::show_unavailable(const QString& title) {
  clear_panel("Task not available yet");
  QWidget* p = list();
  // The title can be an unknown id passed straight from request_lesson, so its length is limited
  // before it is shown.
  label(p, text_format::left(title, MAX_TITLE) +
               " is under development. There is no playable task for it yet. You can keep playing "
               "the available activities.");
  add_support(p);
  popup();
}

void mission_dialogs::show_failed() {
  clear_panel("Failed missions — retry to move forward");
  QWidget* p = list();
  label(p, FAILED_INTRO);
  const QVariantList attempts = missions_.data.value("attempts").toList();
  if (attempts.isEmpty()) label(p, "No failed missions yet.");
  // Walks the stored list backwards, so the last entry comes first.
  for (auto it = attempts.crbegin(); it != attempts.crend(); ++it) {
    const QVariantMap a = it->toMap();
    const QString id = a.value("id").toString();
    const bool resolved = a.value("resolved").toBool();
    label(p, (resolved ? "Resolved: " : "Failed: ") + title_of(id) + "\n" + a.value("reason").toString());
    QPushButton* b = button(p, resolved ? "Replay" : "Retry this mission",
                            [this, id] { missions_.request_lesson(id); });
    // Only the lock is checked here. With a storage error the button stays enabled, and
    // request_lesson then opens the mission path, where the error is displayed.
    b->setEnabled(missions_.unlocked(id));
  }
  button(p, "Mission path", [this] { show_path(); });
  popup();
}

void mission_dialogs::show_failed_from_settings() {
  // Must be set before show_failed, whose clear_panel reads and resets it; set afterwards, it
  // would keep the chain for some later screen instead.
  keep_chain_ = true;
  show_failed();
}

void mission_dialogs::show_rewards() {
  clear_panel("Research rewards");
  QWidget* p = list();
  label(p, text_format::format("Research points: %d · completion streak: %d",
                               {missions_.data.value("points"), missions_.data.value("streak")}));
  if (!missions_.storage_error.isEmpty()) {
    label(p, missions_.storage_error)->setObjectName("StorageError");
    // Drawing the screen again after the attempt makes the error and this button disappear if
    // saving worked, or shows the current error if it did not.
    button(p, "Retry saving progress", [this] {
      missions_.retry_saving();
      show_rewards();
    })->setObjectName("RetrySaving");
  }
  label(p, REWARDS_NOTE);
  const QVariantMap completed = missions_.data.value("completed").toMap();
  for (const mission_definition& m : invention_engine::MISSIONS)
    if (completed.value(m.id).toBool()) label(p, "Research badge: " + m.title);
  popup();
}

// Decides what a request for a mission leads to. An unknown id gets the unavailable notice, a
// locked mission or a storage error gets the mission path, and a mission already running gets its
// own screen, so a second one cannot be started over it. Only when none of these applies is the
// briefing built.
void mission_dialogs::request_lesson(const QString& id) {
  const mission_definition& mission = invention_engine::mission(id);
  if (mission.is_empty()) {
    show_unavailable(id);
    return;
  }
  screen_kit::release_player(app_);
  if (!missions_.unlocked(id) || !missions_.storage_error.isEmpty()) {
    show_path();
    return;
  }
  if (!missions_.active_id().isEmpty()) {
    show_current();
    return;
  }
  // Records the choice before the briefing opens, because the start button passes no id and calls
  // begin_pending without arguments.
  missions_.pending_id = id;
  panel->hide_dialog();
  if (invention_workshop* workshop = invention_workshop::of(app_)) workshop->hide_dialog();
  // Drops the previous briefing together with its child widgets, so `video` and `start_button`
  // turn null until they are assigned again below. On the first request there is nothing to
  // delete.
  delete briefing.data();

  briefing = new modal_dialog(&app_, BRIEFING_TITLE);
  briefing->setObjectName("LessonBriefing");
  briefing->ok_button()->setText(QStringLiteral("Not now — return to game"));
  // Each briefing is a new object, so the filter that stops its video has to be installed every
  // time.
  briefing->installEventFilter(this);
  auto* scroll = new scroll_column(12, briefing->content());
  scroll->setMinimumSize(280, 200);
  QVBoxLayout* col = scroll->column_layout();
  col->setAlignment(Qt::AlignTop);
  briefing->content_layout()->addWidget(scroll, 1);
  // This widget's layout is `col`, so the labels added through the parent and the video added
  // through `col` share one column and appear in call order.
  QWidget* p = scroll->column();
  label(p, mission.title)->setObjectName("BriefingTitle");
  video = add_video(p, col, video_for(mission.kind));
  label(p, mission_lessons::text(mission.kind))->setObjectName("BriefingLesson");
  label(p, "Your problem: " + mission.brief);
  label(p, BRIEFING_HELP);
  start_button = button(p, "Try task now", [this] { missions_.begin_pending(); });
  start_button->setObjectName("BriefingStart");
  app_.apply_size_conventions(briefing);
  briefing->popup_centered(QSize(std::min(BRIEFING_WIDTH, app_.width() - 32),
                                 std::min(BRIEFING_HEIGHT, app_.height() - 40)));
}

// Also the place request_lesson leads to while a mission is active. With no active mission it
// falls back to the path, so the panel never shows a heading without a task.
void mission_dialogs::show_current() {
  const mission_definition& mission = missions_.active_spec();
  if (mission.is_empty()) {
    show_path();
    return;
  }
  clear_panel("Current mission: " + mission.title);
  QWidget* p = list();
  label(p, mission.brief);
  label(p, CURRENT_HELP);
  button(p, "Submit solution", [this] { missions_.submit_solution(); })->setObjectName("SubmitSolution");
  button(p, "Review lesson / how to solve", [this] { show_help(); });
  button(p, "Journal / practice calculations", [this] {
    // The panel is hidden first so that it does not stay over the workshop, which may not exist
    // yet and is then skipped.
    panel->hide_dialog();
    if (invention_workshop* workshop = invention_workshop::of(app_)) workshop->open();
  });
  button(p, "Abandon mission — record failure",
         [this] { missions_.fail_active(guided_missions::ABANDONED); })
      ->setObjectName("AbandonMission");
  // Records the failure first, then closes the playground and the workshop, each only if it
  // exists.
  button(p, "Abandon and return to game", [this] {
    missions_.fail_active(guided_missions::ABANDONED);
    if (solar_build_playground* playground = solar_build_playground::of(app_)) playground->close();
    if (invention_workshop* workshop = invention_workshop::of(app_)) workshop->hide_dialog();
  })->setObjectName("AbandonAndReturn");
  popup();
}

// With no active mission it returns before clear_panel, so the screen that is already showing
// stays as it is.
void mission_dialogs::show_help() {
  const mission_definition& mission = missions_.active_spec();
  if (mission.is_empty()) return;
  clear_panel("Review lesson");
  QWidget* p = list();
  label(p, mission_lessons::text(mission.kind));
  label(p, mission.brief);
  const QString file = video_for(mission.kind);
  // Set to null when the kind has no video, so eventFilter does not act on a player from an
  // earlier review that is still waiting to be destroyed.
  review_video = file.isEmpty() ? nullptr : add_video(p, rows, file);
  button(p, "Return to current mission", [this] { show_current(); });
  popup();
}

// ---------------------------------------------------------------------------------------------
// The mission cycle's panels

void mission_dialogs::show_congratulations(const mission_definition& mission, const QVariantMap& result,
                                           int reward, const QString& next_title) {
  clear_panel(guided_missions::CONGRATULATIONS_TITLE);
  QWidget* p = list();
  const QString name = missions_.player_name();
  // The name is optional: without one the line reads "Congratulations! You did it!".
  QLabel* cheer = label(p, (name.isEmpty() ? QStringLiteral("Congratulations!")
                                           : "Congratulations, " + name + "!") +
                               " You did it!");
  cheer->setObjectName("Cheer");
  workshop_style::set_font_size(cheer, app_.text_size(26));
  cheer->setStyleSheet(QStringLiteral("color: #efc477;"));
  label(p, "You finished “" + mission.title +
               "”. Well done for testing your ideas and finding a solution!");
  label(p, "Completed: " + mission.title + "\n" + result.value("evidence").toString());
  label(p, text_format::format("+%d research points. Research badge earned. Failed attempts for this "
                               "task are now resolved; the next mission is unlocked.",
                               {reward}));
  // A reward of 0 marks a replay; the line above then says "+0", and this one explains why.
  if (reward == 0)
    label(p, "Practice replay: points were already awarded for this mission, so no additional points "
             "were created.");
  if (!missions_.storage_error.isEmpty())
    label(p, missions_.storage_error + " Open Research rewards and retry saving before exiting.");
  // An empty next title only changes the caption. Either way the panel closes and the objective
  // HUD decides what follows, the same hand-over that "Continue building" uses in show_check.
  button(p, next_title.isEmpty() ? QStringLiteral("Choose a replay") : "Next task: " + next_title, [this] {
    panel->hide_dialog();
    if (missions_.objective_hud) missions_.objective_hud->primary_action();
  })->setObjectName("NextTask");
  button(p, "Try this task again", [this] { missions_.retry_task(); });
  button(p, "Research rewards", [this] { show_rewards(); });
  popup();
}

void mission_dialogs::show_check(const mission_definition& mission, const QVariantMap& result,
                                 bool testable) {
  clear_panel(guided_missions::CHECK_TITLE);
  QWidget* p = list();
  // Untestable missions come with an empty result, so it is not read in this branch.
  if (!testable) {
    label(p, NOT_TESTABLE);
  } else {
    // An error outweighs a pass: a result holding both `passed` and `error` is reported as not
    // met, and the error text replaces the evidence below.
    label(p, result.value("passed").toBool() && !result.contains("error") ? TARGET_MET : TARGET_NOT_MET)
        ->setObjectName("CheckVerdict");
    label(p, result.contains("error") ? result.value("error").toString()
                                      : result.value("evidence").toString());
  }
  label(p, mission.brief);
  button(p, "Continue building", [this] {
    panel->hide_dialog();
    if (missions_.objective_hud) missions_.objective_hud->primary_action();
  });
  button(p, "How to do it", [this] { show_help(); });
  // Offered whatever the verdict was, including when the mission cannot be tested here; the
  // decision is left to submit_solution.
  button(p, "Final submission", [this] { missions_.submit_solution(); })->setObjectName("FinalSubmission");
  popup();
}

// Only reports a failure: nothing in the ledger is changed here, so the streak and the attempt
// have to be recorded by the caller. The reason forms the first line of the text.
void mission_dialogs::show_failure(const QString& reason) {
  clear_panel(guided_missions::FAILURE_TITLE);
  QWidget* p = list();
  label(p, reason +
               "\nYour mission streak was reset. The next mission remains locked until you complete "
               "this one. Your saved work and AI credits are kept.");
  button(p, "Failed missions / retry", [this] { show_failed(); });
  popup();
}
