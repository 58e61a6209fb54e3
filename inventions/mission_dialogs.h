#pragma once
// mission_dialogs: the screens of the guided missions.
//
// One reusable missions dialog ("Missions", OK "Back to game") whose scrolling list `rows` is
// rebuilt for each screen: the mission path, the current mission, the lesson review, the failed
// attempts, the rewards, the "not available yet" notice, and the mission cycle's
// congratulations, check and failure panels. Each screen starts with clear_panel() and ends with
// popup(). The lesson briefing shown before a mission starts is a dialog of its own, replaced
// by the next request_lesson.
//
// Lesson videos are the optional packaged files "assets/lessons/<kind>.ogv". The briefing's
// 16:9 frame stays empty without one and the review then has no frame; a video loops while its
// dialog is shown and stops when the dialog is hidden.
//
// Text from the ledger (attempt reasons) and the catalogue is shown as plain text.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "inventions/mission_definition.h"

class guided_missions;
class modal_dialog;
class video_player;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;
class world_app;

class mission_dialogs : public QObject {
  Q_OBJECT

 public:
  static const QString PANEL_TITLE;
  static const QString BRIEFING_TITLE;
  static const QString PATH_INTRO;
  static const QString PATH_RULES;
  static const QString BRIEFING_HELP;
  static const QString CURRENT_HELP;
  static const QString FAILED_INTRO;
  static const QString REWARDS_NOTE;
  static const QString NOT_TESTABLE;
  static const QString TARGET_MET;
  static const QString TARGET_NOT_MET;
  static constexpr int PANEL_WIDTH = 700;
  static constexpr int PANEL_HEIGHT = 650;
  static constexpr int BRIEFING_WIDTH = 800;
  static constexpr int BRIEFING_HEIGHT = 740;
  static constexpr int MAX_TITLE = 100;

  explicit mission_dialogs(guided_missions& missions);
  ~mission_dialogs() override;

  modal_dialog* panel = nullptr;
  QVBoxLayout* rows = nullptr;
  QPointer<modal_dialog> briefing;
  QPointer<video_player> video;
  QPointer<QPushButton> start_button;
  // The review's player (inside the missions dialog), or null.
  QPointer<video_player> review_video;
  // Finds a kind's lesson video (by default lesson_video; a test can leave a kind without one).
  std::function<QString(const QString& kind)> video_for = &mission_dialogs::lesson_video;

  // Building blocks: a word-wrapped plain-text line, and a button (at least 48 px high, its
  // title wrapped) that runs `action`; both appended to `parent`'s layout.
  QLabel* label(QWidget* parent, const QString& text);
  QPushButton* button(QWidget* parent, const QString& title, std::function<void()> action);
  // The list's parent widget (where screens put their entries).
  QWidget* list() const;

  void clear_panel(const QString& title);
  // Hides the Task dialog, frees the mouse and pops the missions dialog up centred.
  void popup();
  bool briefing_open() const;

  void show_path();
  void show_current();
  void show_help();
  void show_failed();
  // The failed attempts as a page of the Settings' Back chain: "Back" returns to the Settings
  // until the player moves on to another screen of the dialog.
  void show_failed_from_settings();
  void show_rewards();
  void show_unavailable(const QString& title);
  void add_support(QWidget* parent);
  void open_support();
  void request_lesson(const QString& id);

  // The mission cycle's panels.
  void show_congratulations(const mission_definition& mission, const QVariantMap& result, int reward,
                            const QString& next_title);
  // `result` is {} when the mission is not testable here.
  void show_check(const mission_definition& mission, const QVariantMap& result, bool testable);
  void show_failure(const QString& reason);

  // The packaged lesson video of a kind, or "" when it is not shipped.
  static QString lesson_video(const QString& kind);
  // The 16:9 frame's height for a controller width: (width - 96) / (16 / 9) within 150..350.
  static int video_height(int app_width);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A 16:9 frame with a looping player of `file`, appended to the layout of `parent`.
  video_player* add_video(QWidget* parent, QVBoxLayout* layout, const QString& file);
  QString support_line() const;

  guided_missions& missions_;
  world_app& app_;
  // The next clear_panel keeps the Back chain the Settings just linked the dialog into; every
  // other screen ends it, so that a dialog hidden by the missions' own moves never leads back
  // to the Settings later.
  bool keep_chain_ = false;
};
