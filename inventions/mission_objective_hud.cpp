/*
 * Tells the player which task comes next and what to do for it, on two cards with the same
 * buttons: one in a dialog opened with F4, one beside the solar bench. The constructor builds the
 * dialog, splits the bench's layout to make room for the second card and hooks the frame loop.
 * From then on each frame lays out the split, drops an outdated check result and refills the
 * visible cards. No mission state is kept here; texts and button visibility are worked out afresh
 * from the missions object, so both cards agree. Button clicks go back to that object, apart from
 * the main button, whose action is chosen here.
 */
#include "inventions/mission_objective_hud.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "app/desktop_shortcuts.h"
#include "app/world_app.h"
#include "engine/core/frame_loop.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/scroll_column.h"
#include "inventions/guided_missions.h"
#include "inventions/invention_engine.h"
#include "inventions/invention_workshop.h"
#include "inventions/bench_surface.h"
#include "inventions/mission_dialogs.h"
#include "inventions/screen_kit.h"
#include "inventions/solar_build_playground.h"
#include "inventions/task_card.h"
#include "inventions/workshop_style.h"
#include "world/world_navigation.h"
#include "world/world_view.h"

// Serves both as the step line above the bench card and as the roadmap of a solar task.
const QString mission_objective_hud::STEP_LINE = QStringLiteral("Connect → See it work");

namespace {

// The plain-language goal of each mission.
const QMap<QString, QString> SIMPLE_GOALS = {
    {"cloudy_lights",
     "Help keep a lamp on for one hour when sunlight is weak. The lamp needs 40 watts of power. The "
     "battery stores extra power, like a lunch box stores food for later."},
    {"irrigation",
     "Use a water pump to water the garden. Build a solar plan that can lift 600 litres uphill in 30 "
     "minutes. The game tests all 30 minutes instantly; you do not need to wait."},
    {"safe_lamp",
     "Make a small electric circuit. Let enough electricity through to use 4 to 6 watts, without "
     "letting too much flow. Try changing the two resistors: parts that slow the flow."},
    {"gear_drive",
     "Make the turning wheels give a stronger push. Join the gears, then try a larger wheel on the "
     "side doing the work. Watch how its speed changes."},
    {"drop_timing",
     "Make a ball hit the ground after two seconds. Move its starting point higher or lower, drop it, "
     "and watch the timer."},
    {"orbital_quarter",
     "Watch Earth travel one quarter of the way around the Sun. Speed up time, then pause when Earth "
     "is a quarter-turn from where it started."},
    {"balanced_resources",
     "Help a plant get enough light, water and carbon dioxide, a gas in the air. Share the supplies "
     "between all three. Too much of one cannot replace another."},
    {"robot_target",
     "Move the robot hand to the target. Change one joint angle at a time. Watch where the hand moves, "
     "then try again."},
    {"wing_efficiency",
     "Help a wing lift upward without pushing too hard against the air. Change its size and tilt a "
     "little at a time. Use Check target to see how it works."},
    {"rain_garden",
     "Help soil soak up rain so less water flows away. Change how fast water enters the soil and how "
     "much the soil can hold. Check how much runs off."},
    {"heart_period",
     "Make the model heart beat once every three quarters of a second. Change beats per minute, which "
     "means how many beats happen in one minute. This is a learning model."},
    {"linear_molecule",
     "Find a molecule shaped like a straight line. It must have three atoms, the small pieces shown "
     "as balls, joined by two bonds. Compare the models."},
    {"galaxy_edge",
     "Choose a spiral galaxy. Look at it from the side, like looking at the edge of a plate. Write "
     "what you notice in your Journal."},
};

// Accepts null: qobject_cast then gives null and the answer is false, so callers can pass dialogs
// that don't exist yet. isVisible() is also false when a parent is hidden, so a widget counts only
// if it is really on screen.
bool shown(const QObject* node) {
  const auto* w = qobject_cast<const QWidget*>(node);
  return w && w->isVisible();
}

// Calls a method by name through the meta-object, so the node's class need not be known here. It
// finds only slots or invokable methods without parameters, and the method must return bool. A
// null node, a missing method or a call that fails all leave the answer at false, so renaming the
// method would compile and quietly stop the check from working.
bool offers_true(QObject* node, const char* method) {
  if (!node || node->metaObject()->indexOfMethod(QByteArray(method) + "()") < 0) return false;
  bool value = false;
  QMetaObject::invokeMethod(node, method, Q_RETURN_ARG(bool, value));
  return value;
}

}  // namespace

// The missions object becomes the QObject parent, so the hud is deleted with it at the latest and
// the manager reference stays usable in the button handlers.
mission_objective_hud::mission_objective_hud(guided_missions& m)
    : QObject(&m), manager(m), app_(m.app) {
  setObjectName("MissionObjectiveHud");
  task_dialog = new modal_dialog(&app_, QStringLiteral("Task"));
  task_dialog->setObjectName("TaskDialog");
  task_dialog->ok_button()->setText(QStringLiteral("Back to game"));
  auto* scroll = new scroll_column(12, task_dialog->content());
  scroll->setMinimumSize(280, 200);
  task_dialog->content_layout()->addWidget(scroll, 1);
  world_card = std::make_unique<task_card>(app_, scroll->column());
  scroll->column_layout()->addWidget(world_card->root);
  scroll->column_layout()->addStretch(1);
  wire(*world_card);
  app_.apply_size_conventions(task_dialog);

  // The playground must already exist here. Without it the split members and the bench card stay
  // unset, and the frame step tests for that and serves the dialog card alone.
  split_playground();
  if (frame_loop* loop = app_.loop()) connect(loop, &frame_loop::frame_step, this, &mission_objective_hud::process);
}

// The dialog was created with the app, not with this object, so it wouldn't go away with the hud
// on its own.
mission_objective_hud::~mission_objective_hud() { delete task_dialog; }

// Call once per card, as a second call would run every action twice per click. Having `this` as
// the context ends the connections with the hud. The submit button doesn't finish the task itself:
// it opens the panel of the mission under way.
void mission_objective_hud::wire(task_card& card) {
  connect(card.main, &QPushButton::clicked, this, [this] { primary_action(); });
  connect(card.help, &QPushButton::clicked, this, [this] { manager.show_help(); });
  connect(card.check, &QPushButton::clicked, this, [this] { manager.preview_solution(); });
  connect(card.submit, &QPushButton::clicked, this, [this] { manager.show_current(); });
  connect(card.retry, &QPushButton::clicked, this, [this] { manager.retry_task(); });
  connect(card.support, &QPushButton::clicked, this, [this] { manager.open_support(); });
}

void mission_objective_hud::split_playground() {
  solar_build_playground* playground = solar_build_playground::of(app_);
  QWidget* surface = playground ? playground->surface : nullptr;
  QBoxLayout* column = playground ? playground->column : nullptr;
  if (!surface || !column) return;
  // The position is read before the surface is taken out, so the workspace can later go into the
  // same slot, with whatever stood above and below the bench unmoved. An index of -1 means the
  // surface isn't in this column, and nothing has been changed yet at that point.
  const int index = column->indexOf(surface);
  if (index < 0) return;
  column->removeWidget(surface);
  workspace = new QWidget(column->parentWidget());
  workspace->setObjectName("MissionWorkspace");
  split_ = new QBoxLayout(QBoxLayout::LeftToRight, workspace);
  split_->setContentsMargins(0, 0, 0, 0);
  split_->setSpacing(12);
  surface->setParent(workspace);
  // The stretch of 1 against the task area's 0 gives spare room to the bench.
  split_->addWidget(surface, 1);

  task_area = new QWidget(workspace);
  task_area->setObjectName("MissionTaskArea");
  auto* area = new QVBoxLayout(task_area);
  area->setContentsMargins(0, 0, 0, 0);
  area->setSpacing(6);
  current_step = workshop_style::line(app_, STEP_LINE, 15, task_area);
  current_step->setObjectName("MissionCurrentStep");
  current_step->setStyleSheet(QStringLiteral("color: #efc477;"));
  area->addWidget(current_step);
  auto* scroll = new scroll_column(6, task_area);
  task_scroll = scroll;
  card_column_ = scroll->column_layout();
  area_column_ = area;
  build_card = std::make_unique<task_card>(app_, scroll->column());
  scroll->column_layout()->addWidget(build_card->root);
  scroll->column_layout()->addStretch(1);
  area->addWidget(scroll);
  // The buttons stay in view under the scrolled card.
  action_row_ = build_card->actions;
  // The row leaves the card's own layout before it gets a new parent. From here on, hiding the
  // card's root no longer hides the buttons, so the frame step sets the visibility of both.
  build_card->root->layout()->removeWidget(build_card->actions);
  build_card->actions->setParent(task_area);
  area->addWidget(build_card->actions);
  area->addStretch(1);
  wire(*build_card);
  split_->addWidget(task_area, 0);
  column->insertWidget(index, workspace, 1);
}

// ---------------------------------------------------------------------------------------------
// Operations

const mission_definition* mission_objective_hud::next_mission() const {
  // A mission under way wins; otherwise it is the first one in catalogue order that isn't marked
  // completed. An id missing from the completed map reads as false, so new missions count as open.
  // Null means that nothing is active and everything is completed, and callers must handle it.
  const mission_definition& active = manager.active_spec();
  if (!active.is_empty()) return &active;
  const QVariantMap completed = manager.data.value("completed").toMap();
  for (const mission_definition& m : invention_engine::MISSIONS)
    if (!completed.value(m.id).toBool()) return &m;
  return nullptr;
}

// Follows the same next_mission() that fills the cards, so the button acts on the task the player
// is reading. With no mission left it shows the path instead.
void mission_objective_hud::primary_action() {
  hide_task_dialog();
  const mission_definition* mission = next_mission();
  if (!mission) {
    manager.show_path();
    return;
  }
  // With nothing active, the click starts a task and stops here. The remembered failed mission is
  // retried only if it is also the next one; otherwise the next one begins.
  if (manager.active_id().isEmpty()) {
    if (manager.last_failed_id == mission->id)
      manager.retry_task();
    else
      manager.begin_task(mission->id, true);
    return;
  }
  // A task is active, so the click means going back to it. The missions panel and the workshop are
  // closed first so that they don't cover the place being opened.
  manager.dialogs->panel->hide_dialog();
  if (invention_workshop* workshop = invention_workshop::of(app_)) workshop->hide_dialog();
  if (mission->kind == QLatin1String("solar")) {
    if (solar_build_playground* playground = solar_build_playground::of(app_)) playground->open();
  } else {
    // For kinds other than solar, the kind doubles as the activity name. The main button's
    // visibility relies on the same match.
    app_.enter_activity(mission->kind);
  }
}

// The order of the tests decides the wording: an active task comes before a failure, and a failure
// before an earlier success. With one task completed and the next one failed, the button reads
// "Retry task", not "Next task".
QString mission_objective_hud::main_label() const {
  const mission_definition* mission = next_mission();
  if (!mission) return QStringLiteral("Choose a task");
  const bool active = !manager.active_id().isEmpty();
  const bool failed = unresolved_failure(*mission);
  const solar_build_playground* playground = solar_build_playground::of(app_);
  if (active) return QStringLiteral("Continue task");
  if (failed) return QStringLiteral("Retry task");
  if (!manager.last_completed_id.isEmpty()) return QStringLiteral("Next task");
  if (playground && playground->isVisible()) return QStringLiteral("Try task");
  return QStringLiteral("Start task");
}

// One open attempt is enough, even if later attempts at the same mission are resolved. An entry
// without a "resolved" value counts as open, because a missing value reads as false.
bool mission_objective_hud::unresolved_failure(const mission_definition& mission) const {
  for (const QVariant& a : manager.data.value("attempts").toList()) {
    const QVariantMap attempt = a.toMap();
    if (attempt.value("id") == mission.id && !attempt.value("resolved").toBool()) return true;
  }
  return false;
}

// Returns the first step that is still undone, so the order of the tests is the order the player
// works in. With PV joined but BAT and LOAD open, only the BAT hint appears.
QString mission_objective_hud::next_action(const mission_definition& mission) const {
  if (manager.active_id().isEmpty()) {
    // The hint names the main button as it reads now; the blue dots are the solar bench's.
    const QString press = "Press " + main_label() + " to try. ";
    if (mission.kind != QLatin1String("solar"))
      return press + QStringLiteral("The studio opens with the task's conditions. Help is optional.");
    return press + QStringLiteral("Connect the matching blue dots. The device starts by itself. Help is optional.");
  }
  if (mission.kind == QLatin1String("solar")) {
    const solar_build_playground* playground = solar_build_playground::of(app_);
    if (!playground || !playground->isVisible())
      return QStringLiteral("Press Continue task to return to your parts. Your work is still there.");
    // A link missing from the map reads as false, so an untouched bench starts with the PV hint.
    const QMap<QString, bool>& links = playground->bench.links;
    if (!links.value("pv_connected"))
      return QStringLiteral("Connect PV: tap the blue PV dot on the solar panel. Then tap the PV dot on the "
                            "green box.");
    if (!links.value("battery_connected"))
      return QStringLiteral("Connect BAT: tap the blue BAT dot on the battery. Then tap the BAT dot on the "
                            "green box.");
    if (!links.value("load_connected"))
      return QStringLiteral("Connect LOAD: tap the blue LOAD dot on the lamp or pump. Then tap the LOAD dot "
                            "on the green box.");
    if (!playground->running())
      return QStringLiteral("Join all three pairs of matching blue dots. The lamp or pump starts by itself.");
    // Reached only with all pairs joined and the device running. The ready id is cleared by the
    // frame step when the set-up changes, which brings back the "Watch the lamp" hint.
    if (manager.checked_ready_id == mission.id)
      return QStringLiteral("Well done! Your last check passed. Press Finish task. If you change anything, "
                            "check it again first.");
    return QStringLiteral("Watch the lamp or pump. Try Rating + on the solar panel if it needs more power. "
                          "The game will tell you when your plan works.");
  }
  if (app_.activity != mission.kind)
    return QStringLiteral("Press Continue task to return to your experiment. Your task is still there.");
  return QStringLiteral("Try one change at a time. Watch what happens. Press Check target to see if you "
                        "reached the goal. Press Help if you need an example.");
}

// The card is filled before the dialog appears because the frame step refills it only while it is
// open; otherwise old text could show first. The size is capped to leave 24 pixels of the window's
// width and 64 of its height: a 400 × 600 window allows at most 376 × 536.
void mission_objective_hud::open_task() {
  screen_kit::release_player(app_);
  fill(*world_card, false);
  const QSize size(int(std::floor(std::min(double(DIALOG_WIDTH), app_.width() - 24.0))),
                   int(std::floor(std::min(double(DIALOG_HEIGHT), app_.height() - 64.0))));
  task_dialog->resize(size);
  task_dialog->popup_centered(size);
}

void mission_objective_hud::hide_task_dialog() { task_dialog->hide_dialog(); }

bool mission_objective_hud::task_dialog_open() const { return task_dialog->isVisible(); }

// Returns true only when the key was used, so the caller can pass everything else on. Alt and Ctrl
// combinations are refused, which leaves Alt+F4 to the window system, and auto-repeat is ignored
// so that holding the key doesn't reopen the dialog.
bool mission_objective_hud::handle_key(QKeyEvent* key) {
  if (key->type() != QEvent::KeyPress || key->key() != Qt::Key_F4 || key->isAutoRepeat() ||
      (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
    return false;
  if (shown(app_.build_workshop) || manager.is_open()) return false;
  open_task();
  return true;
}

// ---------------------------------------------------------------------------------------------
// The frame step

bool mission_objective_hud::blocked() const {
  // Answers whether something else has the player's attention, so that the bench card stays
  // hidden. Dialogs that were never created count as closed.
  if (shown(app_.build_workshop) || manager.is_open()) return true;
  for (const QObject* dialog :
       {static_cast<const QObject*>(app_.invention_workshop.data()), static_cast<const QObject*>(app_.settings_dialog.data()),
        static_cast<const QObject*>(app_.account_dialog.data()), static_cast<const QObject*>(app_.character_dialog.data()),
        static_cast<const QObject*>(app_.visitor_dialog.data()), static_cast<const QObject*>(app_.reset_game_dialog.data()),
        static_cast<const QObject*>(app_.details.data())})
    if (shown(dialog)) return true;
  if (offers_true(app_.background_music, "is_menu_open")) return true;
  if (const world_navigation* travel = world_navigation::of(app_); travel && travel->is_open()) return true;
  // In the hub's walk mode, merely facing the build workshop blocks too. The view is tested first,
  // and the hit may be empty when the player faces nothing.
  if (app_.activity == QLatin1String("hub") && app_.view && app_.view->walk_mode) {
    const auto hit = app_.view->interaction_hit();
    if (hit && hit->id == QLatin1String("build_workshop")) return true;
  }
  return false;
}

// Runs each frame while the bench is visible, so window resizing needs no handler of its own. Does
// nothing if the playground was never split.
void mission_objective_hud::lay_out_split() {
  if (!split_) return;
  const bool portrait = app_.width() < app_.height();
  // The surface is the layout's first item: bottom-to-top puts the task area above it.
  const auto direction = portrait ? QBoxLayout::BottomToTop : QBoxLayout::LeftToRight;
  if (split_->direction() != direction) split_->setDirection(direction);
  if (portrait) {
    // Lifts the limits set by the landscape branch, which would otherwise survive a turn to
    // portrait. A square window counts as landscape.
    task_area->setMinimumWidth(0);
    task_area->setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    // At least 340 wide; the bench keeps the larger share of a wide window.
    task_area->setMinimumWidth(LANDSCAPE_WIDTH);
    task_area->setMaximumWidth(std::max(LANDSCAPE_WIDTH, int(workspace->width() * LANDSCAPE_SHARE)));
  }
  // The button row stays under the scrolled card and takes the lines it needs; the card gets
  // what is left, at most 160 in portrait. When a short landscape workspace (the touch canvas)
  // cannot hold the row below a readable card, the row scrolls with the card instead, and the
  // step line, which the card's stage line repeats, gives way.
  QWidget* row = build_card->actions;
  // heightForWidth() gives -1 when the row's height doesn't depend on its width; the minimum size
  // hint then decides.
  const int row_h = std::max(row->heightForWidth(task_area->width()), row->minimumSizeHint().height());
  const int step_h = current_step->sizeHint().height();
  // The 12 covers the two 6-pixel gaps around the scrolled card, and 2 * 80 asks for twice the
  // smallest card height. With a step line of 20 and a row of 80 the limit is 272, so a workspace
  // 271 high is short.
  const bool short_space = !portrait && workspace->height() < step_h + row_h + 12 + 2 * 80;
  task_card::set_visible(current_step, !short_space);
  // The row's current parent serves as the record of where it is, so the moves below happen only
  // when the case changes, not every frame.
  const bool row_in_card = row->parentWidget() == task_scroll->widget();
  if (short_space && !row_in_card) {
    area_column_->removeWidget(row);
    row->setParent(task_scroll->widget());
    // Index 1 lies between the card and the closing stretch, so the buttons follow directly under
    // the card.
    card_column_->insertWidget(1, row);
    // Undoes the fixed height given to the row while it stood outside the card.
    row->setMinimumHeight(0);
    row->setMaximumHeight(QWIDGETSIZE_MAX);
  } else if (!short_space && row_in_card) {
    card_column_->removeWidget(row);
    row->setParent(task_area);
    // Index 2 puts the row back after the step line and the scroll area, before the closing
    // stretch.
    area_column_->insertWidget(2, row);
  }
  if (short_space) {
    task_scroll->setFixedHeight(std::max(80, workspace->height() - 6));
  } else {
    row->setFixedHeight(row_h);
    // In a workspace 500 high, with a step line of 20 and a row of 80, 388 remain. In landscape a
    // card of 300 gets its 300, while one of 450 is cut to 388 and scrolls.
    const int available = std::max(80, workspace->height() - step_h - row_h - 12);
    const int card_h = build_card->root->heightForWidth(task_scroll->viewport()->width());
    const int cap = portrait ? PORTRAIT_SCROLL : available;
    task_scroll->setFixedHeight(std::min(card_h > 0 ? card_h : build_card->root->sizeHint().height(), cap));
  }
}

// The elapsed time is ignored, since everything here is read from current state rather than
// accumulated.
void mission_objective_hud::process(double) {
  const bool build_screen = shown(app_.build_workshop);
  const solar_build_playground* playground = solar_build_playground::of(app_);
  const bool playground_shown = playground && playground->isVisible();
  if (task_area) task_card::set_visible(task_area, !build_screen);
  if (playground_shown) lay_out_split();

  // A passing manual check goes stale once the set-up changes.
  const mission_definition* mission = next_mission();
  const bool active = !manager.active_id().isEmpty();
  if (active && mission && manager.checked_ready_id == mission->id) {
    // The parameters are compared as text with those of the passed check. An empty map offers
    // nothing to compare, so it leaves the result standing. A solar check also lapses when the
    // visible bench stops running, whatever its parameters say.
    const QVariantMap now = manager.current_parameters(*mission);
    if ((!now.isEmpty() && guided_missions::parameters_text(now) != manager.checked_parameters) ||
        (mission->kind == QLatin1String("solar") && playground_shown && !playground->running()))
      manager.checked_ready_id.clear();
  }
  if (task_dialog_open()) fill(*world_card, false);
  if (build_card) {
    // The blocking set (with its facing test in the hub) matters only while the bench is shown.
    const bool show = playground_shown && !blocked();
    task_card::set_visible(build_card->root, show);
    task_card::set_visible(build_card->actions, show);
    if (show) fill(*build_card, true);
  }
}

// Computes every text and visibility from scratch, so it can run each frame and in any state. The
// flag marks the bench card, the only one that can show the free experiment text.
void mission_objective_hud::fill(task_card& card, bool build_card_side) {
  const mission_definition* mission = next_mission();
  const bool active = !manager.active_id().isEmpty();
  const solar_build_playground* playground = solar_build_playground::of(app_);
  const bool playground_shown = playground && playground->isVisible();
  const bool failed = mission && unresolved_failure(*mission);
  if (current_step) task_card::set_text(current_step, STEP_LINE);

  QString title = active ? QStringLiteral("YOUR TASK") : failed ? QStringLiteral("TRY THIS TASK AGAIN")
                                                                : QStringLiteral("YOUR NEXT TASK");
  // A mission id without a row in SIMPLE_GOALS shows its title over an empty line. The goals spell
  // out figures such as 600 litres in 30 minutes, so changing a mission's target means editing its
  // goal too.
  QString objective = (mission ? mission->title : QStringLiteral("All tasks finished")) + "\n" +
                      (mission ? SIMPLE_GOALS.value(mission->id)
                            : QStringLiteral("Play a task again or try your own experiment."));
  QString step = mission ? next_action(*mission)
                      : QStringLiteral("Replay a completed task, or contact admin about new tasks.");
  // Replaces the texts above once a task is completed, unless one is active or the next one has an
  // open failure. Because this case comes first, the free experiment text appears only while no
  // last completed task is remembered.
  if (!active && !failed && !manager.last_completed_id.isEmpty()) {
    title = QStringLiteral("TASK COMPLETED");
    objective = "Well done! You finished “" + invention_engine::mission(manager.last_completed_id).title +
                "”.\n" + (mission ? "Next: " + mission->title : QStringLiteral("You finished every task!"));
    step = QStringLiteral("Choose Next task to continue, or Try again to replay.");
  } else if (build_card_side && !active && !failed && playground_shown) {
    title = QStringLiteral("FREE EXPERIMENT");
    objective = (playground->build_celebrated ? QStringLiteral("Well done! Your build works.")
                                                : QStringLiteral("Hello! Try connecting the matching blue dots.")) +
                "\nYou can play here without starting a mission.";
    step = QStringLiteral("Want a challenge? Press Try task. Keep your parts and wires; only the task "
                          "conditions change. Help is there if you need it.");
  }
  task_card::set_text(card.title, title);
  card.set_objective(objective);
  task_card::set_text(card.step, step);
  task_card::set_text(card.progress, manager.task_progress());
  const QString roadmap = mission && mission->kind == QLatin1String("solar")
                              ? STEP_LINE
                              : QStringLiteral("Try a change → Watch → See the result");
  task_card::set_text(card.roadmap, roadmap);
  task_card::set_visible(card.roadmap, active);
  // The support button and its hint take over when there is no mission left to offer.
  task_card::set_visible(card.support, !mission);
  task_card::set_visible(card.support_hint, !mission);
  task_card::set_visible(card.progress, !card.progress->text().isEmpty());

  const QString main = main_label();
  // The last wording is remembered on the button itself, so the label is set again only when it
  // changes and not every frame.
  if (card.main->property("base_label").toString() != main) {
    card.main->setProperty("base_label", main);
    desktop_shortcuts::set_label(card.main, main);
  }
  // During a task the main button only leads back to it, so it disappears once the player is
  // there: at the visible bench for solar, or in the activity of that kind. With no active task it
  // stays, since it is then the way to start one.
  const bool main_visible = !active || !mission ||
                            (mission->kind == QLatin1String("solar") ? !playground_shown
                                                                  : app_.activity != mission->kind);
  task_card::set_visible(card.main, main_visible);
  task_card::set_visible(card.help, active);
  // Retry is also offered between tasks, as long as a completed or failed one is remembered to go
  // back to.
  task_card::set_visible(card.retry, active || !manager.last_completed_id.isEmpty() ||
                                         !manager.last_failed_id.isEmpty());
  task_card::set_visible(card.check, active);
  task_card::set_visible(card.submit, active);
}
