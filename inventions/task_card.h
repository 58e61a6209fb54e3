#pragma once
// task_card: what the player is to do next in the guided missions, shown in the Task dialog and
// beside the solar playground's workbench. In display order: the heading (`title`), the
// mission and its plain-language goal (`objective`, at most 12 visible lines), the next step
// (`step`), the progress line (`progress`), the stage line (`roadmap`), a flowing row of
// buttons (`actions`: main, Help, Check target, Finish task, Try again, Contact admin /
// Support) and the support hint.
//
// The card only holds the widgets; mission_objective_hud fills them every frame and wires the
// buttons. Buttons keep their label on one line (at least 125 px wide, as high as the house's
// buttons) and flow onto further rows when the card is narrow.
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>

class world_app;

class task_card {
 public:
  static constexpr int MAX_OBJECTIVE_LINES = 12;
  static constexpr int BUTTON_MIN_WIDTH = 125;
  static const QString SUPPORT_HINT_PREFIX;

  // Builds the card under `parent` (the caller puts `root` into its layout).
  task_card(world_app& app, QWidget* parent);

  QFrame* root = nullptr;  // "MissionObjective"
  QLabel* title = nullptr;
  QLabel* objective = nullptr;
  QLabel* step = nullptr;
  QLabel* progress = nullptr;
  QLabel* roadmap = nullptr;
  QWidget* actions = nullptr;
  QLabel* support_hint = nullptr;
  QPushButton* main = nullptr;
  QPushButton* help = nullptr;
  QPushButton* check = nullptr;
  QPushButton* submit = nullptr;
  QPushButton* retry = nullptr;
  QPushButton* support = nullptr;

  // The objective's text, cut to MAX_OBJECTIVE_LINES lines at the label's width (the last kept
  // line ends with an ellipsis).
  void set_objective(const QString& text);
  // Sets a label's text only when it changed (no relayout otherwise).
  static void set_text(QLabel* label, const QString& text);
  static void set_visible(QWidget* w, bool on);

 private:
  QString objective_text_;
  int objective_width_ = -1;
};
