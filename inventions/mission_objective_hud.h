#pragma once
// mission_objective_hud: shows the player what to do next in the guided missions. The same task
// card (task_card) appears twice:
//   - in the Task dialog ("Task"), opened by the header's Task button, the touch menu's Task
//     entry and the F4 key;
//   - beside the solar playground's 3D workbench: at its creation the display takes the
//     playground's surface out of its column and puts a split box (`workspace`) in its place,
//     holding the surface and the task area (`current_step`, the scrolling build card, the
//     card's button row). In portrait the task area stands above the surface, in landscape to
//     its right.
//
// A child of the guided missions, created by them. Its frame step rebuilds the card texts from
// the ledger, the missions' last ids and checks, the playground and the current activity; it
// touches a label only when its text changed. The "Check target" and "Finish task" buttons are
// shown while a mission is active, since the hints ask the player to press them.
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "inventions/mission_definition.h"

class QBoxLayout;
class QKeyEvent;
class QLabel;
class QScrollArea;
class QWidget;
class guided_missions;
class modal_dialog;
class task_card;
class world_app;

class mission_objective_hud : public QObject {
  Q_OBJECT

 public:
  static constexpr int DIALOG_WIDTH = 660;
  static constexpr int DIALOG_HEIGHT = 540;
  static constexpr int PORTRAIT_SCROLL = 160;
  static constexpr int LANDSCAPE_WIDTH = 340;
  static constexpr double LANDSCAPE_SHARE = 0.34;  // of the workspace, beyond the minimum
  static const QString STEP_LINE;  // "Connect → See it work"

  explicit mission_objective_hud(guided_missions& manager);
  ~mission_objective_hud() override;

  guided_missions& manager;
  modal_dialog* task_dialog = nullptr;
  std::unique_ptr<task_card> world_card;
  std::unique_ptr<task_card> build_card;
  // The split beside the playground's surface (null without a playground).
  QWidget* workspace = nullptr;
  QWidget* task_area = nullptr;
  QScrollArea* task_scroll = nullptr;
  QLabel* current_step = nullptr;

  // The active mission; without one the first mission not completed; null when all are.
  const mission_definition* next_mission() const;
  // The card's main button.
  void primary_action();
  // The next-step hint for a mission.
  QString next_action(const mission_definition& mission) const;
  // The main button's label now: "Continue task" during a mission; else "Retry task" after its
  // failure, "Next task" after a completion, "Try task" over the playground, "Start task";
  // "Choose a task" when every task is done.
  QString main_label() const;
  // Frees the mouse and pops the Task dialog up centred at
  // floor(min(660, width - 24)) x floor(min(540, height - 64)) of the controller.
  void open_task();
  void hide_task_dialog();
  bool task_dialog_open() const;
  // F4 (a press, no repeat, without Alt or Ctrl), unless the build screen is shown or a
  // missions dialog is open: opens the Task dialog. True when the key was taken.
  bool handle_key(QKeyEvent* key);

  // Whether the build card is held back: the build screen, a missions or other dialog is open,
  // or the player in the hub faces the 3D build station.
  bool blocked() const;

  // The frame step.
  void process(double dt);
  // Fills one card as the frame step does.
  void fill(task_card& card, bool build_card_side);

 private:
  void split_playground();
  bool unresolved_failure(const mission_definition& mission) const;
  void wire(task_card& card);
  void lay_out_split();

  world_app& app_;
  QBoxLayout* split_ = nullptr;
  QBoxLayout* card_column_ = nullptr;  // inside the card's scroll area
  QBoxLayout* area_column_ = nullptr;  // the task area's own column
  QPointer<QWidget> action_row_;
};
