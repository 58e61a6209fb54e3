/*
 * Builds the workshop dialog and moves one working set-up (kind, parameters, duration, active
 * mission, selected design) between its pages, the test engine, the design library, the journal
 * and the studios. Whatever replaces the set-up changes those members first and then calls
 * refresh_editor(), which redraws the Build page from them; actions that use the set-up read the
 * fields back first. A library that could not be read sets library_error, which blocks saving and
 * deleting until a reload succeeds. Designs in memory change only after the file was written.
 */
#include "inventions/invention_workshop.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QTabWidget>
#include <algorithm>

#include "app/menu_history.h"
#include "app/session_autosave.h"
#include "app/settings_pages.h"
#include "app/world_app.h"
#include "engine/core/launch_options.h"
#include "engine/core/text_format.h"
#include "engine/ui/arithmetic_spin_box.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/scroll_column.h"
#include "engine/ui/wheel_focus_guard.h"
#include "inventions/guided_missions.h"
#include "inventions/invention_engine.h"
#include "inventions/invention_files.h"
#include "inventions/invention_storage.h"
#include "inventions/solar_build_playground.h"
#include "inventions/science_journal.h"
#include "inventions/screen_kit.h"
#include "inventions/workshop_journal.h"
#include "inventions/workshop_style.h"
#include "world/galaxy_studio.h"
#include "world/world_view.h"

const QString invention_workshop::TITLE = QStringLiteral("Experiment & Invention Workshop");
const QString invention_workshop::FIRST_RESULT = QStringLiteral(
    "Connect components and choose parameters, then run a test. Results report physical "
    "quantities and conservation checks.");
const QString invention_workshop::NEW_KIND_RESULT =
    QStringLiteral("New free experiment. Change components and parameters, then test.");
const QString invention_workshop::FREE_MODE_RESULT =
    QStringLiteral("Free experimentation: no required goal or completion score.");
const QString invention_workshop::FREE_MODE_LINE =
    QStringLiteral("Free experiment — no mission requirements");
// Used only while a mission is active. A pass here is practice, so the text sends the player to
// Missions for the reward.
const QString invention_workshop::PASSED_HEADING =
    QStringLiteral("Practice goal met — submit in Missions for progression and rewards");
const QString invention_workshop::FAILED_HEADING =
    QStringLiteral("Not solved yet — adjust your design and retry");
const QString invention_workshop::FREE_HEADING = QStringLiteral("Free experiment results");
// Shared by saving and deleting, as both rewrite the whole file and would replace designs that
// were not read.
const QString invention_workshop::LIBRARY_BLOCKED = QStringLiteral(
    "The invention library could not be read; saving is blocked to protect existing designs.");
const QString invention_workshop::NAME_NEEDED =
    QStringLiteral("Give your invention a name before saving.");
const QString invention_workshop::LOAD_FIRST =
    QStringLiteral("Load a saved invention first, or use Save as new invention.");
const QString invention_workshop::READY_TOAST = QStringLiteral(
    "Your invention is ready. Use Run, change parameters, or reopen Workshop to test and save "
    "variants.");
const QString invention_workshop::STATUS_COMPLETED =
    QStringLiteral("Guided mission completed; replay for practice.");
const QString invention_workshop::STATUS_UNLOCKED = QStringLiteral(
    "Available in the guided path. Lesson first; abandoning a started attempt counts as failure.");
const QString invention_workshop::STATUS_LOCKED = QStringLiteral(
    "Complete the preceding mission to unlock this guided task. Free studio experiments are "
    "still available.");
const QString invention_workshop::STATUS_NO_MISSIONS =
    QStringLiteral("Choose a mission or experiment freely.");

namespace {

// In the order of the addTab() calls in the constructor, one icon for each tab. A new tab needs an
// entry here, because the icon loop runs to the tab count.
const char* const TAB_ICONS[] = {"assets/ui/science.svg", "assets/ui/map.svg",
                                 "assets/ui/save.svg", "assets/ui/guide.svg",
                                 "assets/ui/guide.svg"};

}  // namespace

invention_workshop::invention_workshop(world_app& app)
    : modal_dialog(&app, TITLE), app(app), editors(app) {
  setObjectName("InventionWorkshop");
  setMinimumSize(300, 280);
  // Both paths are fixed here for the dialog's lifetime, so later loads and saves of this workshop
  // use the same files.
  library_path = invention_files::designs();
  journal_path = invention_files::journal();

  ok_button()->setText(QStringLiteral("Back to game"));
  // The Settings open the Journal page as a page of their Back chain.
  screen_kit::keep_own_ok(this, ok_button()->text());
  QPushButton* run = add_button(QStringLiteral("Run test"), QStringLiteral("run_test"));
  run->setObjectName("WorkshopRunTest");
  connect(this, &modal_dialog::custom_action, this, [this](const QString& action) {
    if (action != QLatin1String("run_test")) return;
    // The result text is on the Build page, so that page is shown before the test fills it,
    // whichever tab the button was pressed on.
    tabs->setCurrentIndex(BUILD_TAB);
    run_test();
  });

  tabs = new QTabWidget(content());
  tabs->setObjectName("WorkshopTabs");
  tabs->setMinimumSize(280, 200);
  // The pages scroll on the tab frame's dark ground.
  tabs->setStyleSheet(QStringLiteral(
      "QScrollArea, QScrollArea > QWidget#qt_scrollarea_viewport, "
      "QScrollArea > QWidget#qt_scrollarea_viewport > QWidget { background: transparent; border: none; }"));
  content_layout()->addWidget(tabs, 1);
  tabs->addTab(build_build_page(), QStringLiteral("Build"));
  tabs->addTab(build_missions_page(), QStringLiteral("Missions"));
  tabs->addTab(build_saved_page(), QStringLiteral("Saved"));
  tabs->addTab(build_science_page(), QStringLiteral("Science"));
  // Created before its page and before the first reload_journal(), which goes through this
  // pointer.
  journal = new workshop_journal(*this);
  tabs->addTab(journal->build_page(), QStringLiteral("Journal"));
  for (int i = 0; i < tabs->count(); ++i) tabs->setTabIcon(i, world_app::packaged_icon(TAB_ICONS[i]));
  workshop_style::set_font_size(tabs->tabBar(), app.text_size(world_app::MIN_TEXT_SIZE));
  app.apply_size_conventions(this);
  // The pages scroll: a field or list changes by the wheel only once the player has chosen it.
  wheel_focus_guard::protect(this);

  // The pages exist by now, which the next calls need: refresh_editor() fills the Build and
  // Science pages, and update_mission_brief() writes the labels of the Missions page. The defaults
  // come first because the editors are built from `parameters`.
  parameters = invention_engine::defaults(kind);
  refresh_editor();
  update_mission_brief();
  // A test session reads neither file: it starts with no designs and an empty journal.
  if (!launch_options::current().test_mode) {
    reload_library();
    reload_journal();
  }
  if (settings_pages* settings = settings_pages::of(app)) {
    // The settings keep these functions and may call them after this dialog is gone. The guarded
    // pointer then reads as null and the call does nothing.
    const QPointer<invention_workshop> self(this);
    settings->services.show_journal = [self] {
      if (self) self->show_journal();
    };
    settings->services.reset_experiment = [self] {
      if (self) self->reset_experiment();
    };
  }
}

invention_workshop::~invention_workshop() = default;

// Gives nullptr while the app holds no workshop, so callers have to check the answer.
invention_workshop* invention_workshop::of(const world_app& app) {
  return qobject_cast<invention_workshop*>(app.invention_workshop.data());
}

// ---------------------------------------------------------------------------------------------
// Pages

QWidget* invention_workshop::page(const QString& title, QBoxLayout** column) {
  // Created without a parent; addTab() takes ownership of the returned page. The result is always
  // a scroll_column, and the page builders rely on that when they cast it back to reach its inner
  // column.
  auto* scroll = new scroll_column(12);
  scroll->setObjectName(title);
  *column = scroll->column_layout();
  (*column)->setAlignment(Qt::AlignTop);
  (*column)->setContentsMargins(14, 12, 14, 12);
  return scroll;
}

QLabel* invention_workshop::heading(const QString& text, QWidget* parent) {
  return workshop_style::line(app, text, workshop_style::HEADING_SIZE, parent);
}

QLabel* invention_workshop::line(const QString& text, QWidget* parent, int size) {
  return workshop_style::line(app, text, size, parent);
}

QWidget* invention_workshop::build_build_page() {
  QBoxLayout* col = nullptr;
  QWidget* root = page(QStringLiteral("Build"), &col);
  QWidget* parent = static_cast<scroll_column*>(root)->column();
  col->addWidget(heading(QStringLiteral("Free Experiment Mode"), parent));
  col->addWidget(line(QStringLiteral("Test every studio freely. Missions are optional. Save designs "
                                     "or experiment/observation presets; visualizations do not "
                                     "become predictive simulations."),
                      parent));
  // Titles are added in the order of KINDS, so a row number is also an index into KINDS.
  // refresh_editor() relies on the same match in the other direction.
  QStringList titles;
  for (const QString& k : invention_engine::KINDS) titles << invention_engine::TITLES.value(k);
  kind_choice = workshop_style::choice(titles, app, parent);
  kind_choice->setObjectName("WorkshopKind");
  // activated is sent only when the player chooses a row. refresh_editor() sets the row from code,
  // and with currentIndexChanged that would call select_kind() and replace a loaded design's
  // parameters with the defaults.
  connect(kind_choice, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    if (i >= 0 && i < invention_engine::KINDS.size()) select_kind(invention_engine::KINDS[i]);
  });
  col->addWidget(kind_choice);
  mode_label = line(FREE_MODE_LINE, parent);
  mode_label->setObjectName("WorkshopMode");
  col->addWidget(mode_label);
  col->addWidget(workshop_style::button(app, QStringLiteral("Free experiment / leave mission"),
                                        [this] { free_mode(); }, parent));

  columns = new QWidget(parent);
  columns->setObjectName("WorkshopColumns");
  // The direction here is only a start value; layout_columns() turns it by the dialog's width.
  columns_layout_ = new QBoxLayout(QBoxLayout::LeftToRight, columns);
  columns_layout_->setContentsMargins(0, 0, 0, 0);
  columns_layout_->setSpacing(24);
  fields_column = new QWidget(columns);
  fields_column->setObjectName("WorkshopEditors");
  auto* fields_layout = new QVBoxLayout(fields_column);
  fields_layout->setContentsMargins(0, 0, 0, 0);
  fields_layout->setSpacing(8);
  fields_layout->setAlignment(Qt::AlignTop);
  // The editors and the output both get a stretch of 1, so neither side is favoured when they
  // share the width.
  columns_layout_->addWidget(fields_column, 1);

  auto* output = new QWidget(columns);
  output->setObjectName("WorkshopOutput");
  auto* out = new QVBoxLayout(output);
  out->setContentsMargins(0, 0, 0, 0);
  out->setSpacing(12);
  out->setAlignment(Qt::AlignTop);
  out->addWidget(line(QStringLiteral("Test duration (simulated seconds)"), output));
  duration = new arithmetic_spin_box(output);
  duration->setObjectName("WorkshopDuration");
  duration->setDecimals(1);
  // The widest range for a start. set_duration() and refresh_editor() set the maximum to the
  // current kind's own limit.
  duration->setRange(0.1, invention_engine::MAX_DURATION_S);
  duration->setSingleStep(0.1);
  duration->setValue(invention_engine::DEFAULT_TEST_SECONDS);
  duration->setMinimumHeight(parameter_editors::CONTROL_HEIGHT);
  workshop_style::set_font_size(duration, app.text_size(world_app::MIN_TEXT_SIZE));
  out->addWidget(duration);
  out->addWidget(line(QStringLiteral("Prediction / hypothesis (optional; 500 characters)"), output,
                      parameter_editors::LABEL_SIZE));
  hypothesis = new QLineEdit(output);
  hypothesis->setObjectName("WorkshopHypothesis");
  hypothesis->setMaxLength(science_journal::MAX_HYPOTHESIS);
  hypothesis->setPlaceholderText(QStringLiteral("I expect this change to…"));
  hypothesis->setMinimumHeight(parameter_editors::CONTROL_HEIGHT);
  out->addWidget(hypothesis);
  out->addWidget(workshop_style::button(app, QStringLiteral("Run scientific test"),
                                        [this] { run_test(); }, output));
  result = line(FIRST_RESULT, output);
  result->setObjectName("WorkshopResult");
  out->addWidget(result);
  out->addWidget(workshop_style::button(app, QStringLiteral("Open this design in 3D studio"),
                                        [this] { open_studio(); }, output));
  out->addWidget(line(QStringLiteral("Name your design / experiment preset"), output));
  design_name = new QLineEdit(output);
  design_name->setObjectName("WorkshopDesignName");
  // The line edit also cuts text that is set from code, so a restored draft name is held to the
  // storage limit as well.
  design_name->setMaxLength(invention_storage::MAX_NAME_LENGTH);
  design_name->setPlaceholderText(QStringLiteral("e.g. Cloudy-day garden pump"));
  design_name->setMinimumHeight(parameter_editors::CONTROL_HEIGHT);
  out->addWidget(design_name);
  out->addWidget(workshop_style::button(app, QStringLiteral("Save as new invention"),
                                        [this] { save_design(false); }, output));
  out->addWidget(workshop_style::button(app, QStringLiteral("Update loaded invention"),
                                        [this] { save_design(true); }, output));
  columns_layout_->addWidget(output, 1);
  col->addWidget(columns);
  for (QLineEdit* field : {hypothesis, design_name})
    workshop_style::set_font_size(field, app.text_size(world_app::MIN_TEXT_SIZE));
  return root;
}

QWidget* invention_workshop::build_missions_page() {
  QBoxLayout* col = nullptr;
  QWidget* root = page(QStringLiteral("Missions"), &col);
  QWidget* parent = static_cast<scroll_column*>(root)->column();
  col->addWidget(heading(QStringLiteral("Problem-solving missions"), parent));
  col->addWidget(line(QStringLiteral("Choose a challenge, build a solution and check measured "
                                     "results. No mission is required to play or invent."),
                      parent));
  // Row i of the list is mission i of MISSIONS; the brief and the lesson button look the mission
  // up by that index.
  QStringList titles;
  for (const mission_definition& m : invention_engine::MISSIONS) titles << m.title;
  mission_choice = workshop_style::choice(titles, app, parent);
  mission_choice->setObjectName("WorkshopMissionList");
  // Here changes made from code count too. The titles were added before this connection, so the
  // first row sends no signal, and the constructor calls update_mission_brief() itself once the
  // labels below exist.
  connect(mission_choice, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this] { update_mission_brief(); });
  col->addWidget(mission_choice);
  mission_brief = line(QString(), parent);
  mission_brief->setObjectName("WorkshopMissionBrief");
  col->addWidget(mission_brief);
  mission_status = line(QString(), parent);
  mission_status->setObjectName("WorkshopMissionStatus");
  col->addWidget(mission_status);
  QPushButton* lesson = workshop_style::button(
      app, QStringLiteral("Lesson & guided mission"),
      [this] {
        // The press only asks for the lesson. The set-up on the Build page stays as it is until
        // start_mission() is called for the mission.
        const int i = mission_choice->currentIndex();
        guided_missions* missions = guided_missions::of(this->app);
        if (missions && i >= 0 && i < invention_engine::MISSIONS.size())
          missions->request_lesson(invention_engine::MISSIONS[i].id);
      },
      parent);
  lesson->setObjectName("WorkshopLesson");
  col->addWidget(lesson);
  col->addWidget(workshop_style::button(app, QStringLiteral("Return to free experimentation"),
                                        [this] { free_mode(); }, parent));
  return root;
}

QWidget* invention_workshop::build_saved_page() {
  QBoxLayout* col = nullptr;
  QWidget* root = page(QStringLiteral("Saved"), &col);
  QWidget* parent = static_cast<scroll_column*>(root)->column();
  col->addWidget(heading(QStringLiteral("Saved designs & experiment presets"), parent));
  col->addWidget(line(QStringLiteral("Save multiple original configurations, modify a loaded "
                                     "design, or save a variant as a new invention. Reloading "
                                     "starts a fresh test; it does not reuse old results."),
                      parent));
  saved_choice = workshop_style::choice({}, app, parent);
  saved_choice->setObjectName("WorkshopSavedList");
  // Stays disabled until refresh_library_list() finds at least one design, so an empty list cannot
  // be opened.
  saved_choice->setEnabled(false);
  col->addWidget(saved_choice);
  col->addWidget(workshop_style::button(app, QStringLiteral("Load selected invention"),
                                        [this] { load_selected_design(); }, parent));
  col->addWidget(workshop_style::button(app, QStringLiteral("Refresh saved inventions"),
                                        [this] { reload_library(); }, parent));
  col->addWidget(workshop_style::button(app, QStringLiteral("Delete selected invention"),
                                        [this] { delete_selected_design(); }, parent));
  saved_message = line(QString(), parent);
  saved_message->setObjectName("WorkshopSavedMessage");
  col->addWidget(saved_message);
  return root;
}

QWidget* invention_workshop::build_science_page() {
  QBoxLayout* col = nullptr;
  QWidget* root = page(QStringLiteral("Science"), &col);
  QWidget* parent = static_cast<scroll_column*>(root)->column();
  col->addWidget(heading(QStringLiteral("Formulas, units and model limits"), parent));
  science_text = line(QString(), parent);
  science_text->setObjectName("WorkshopScience");
  col->addWidget(science_text);
  col->addWidget(line(QStringLiteral("These are bounded educational models, not engineering "
                                     "certification or instructions for real electrical "
                                     "installations. Tests use the same model scripts as the "
                                     "playable studios. No AI account or internet is required."),
                      parent));
  return root;
}

// ---------------------------------------------------------------------------------------------
// The dialog

void invention_workshop::open() {
  // Opened any other way than by the Settings, the dialog leads back to the game.
  if (!keep_chain_) menu_history::clear_history(this);
  // The flag holds for one opening only. show_journal() sets it just before calling open(); left
  // standing, it would make a later opening from the game keep an old Back chain.
  keep_chain_ = false;
  screen_kit::release_player(app);
  // Missions may have been completed or unlocked since the dialog was last shown, so the status
  // line is worked out again.
  update_mission_brief();
  // The preferred size, reduced to leave a margin in the game window: a window 800 pixels wide
  // allows a dialog of at most 768.
  popup_centered(QSize(std::min(WIDTH, app.width() - 32), std::min(HEIGHT, app.height() - 40)));
  // Called directly as well, since an opening at an unchanged size need not bring a resize event.
  layout_columns();
}

void invention_workshop::resizeEvent(QResizeEvent* event) {
  modal_dialog::resizeEvent(event);
  layout_columns();
}

void invention_workshop::layout_columns() {
  // A resize can arrive before the Build page has made the layout; there is nothing to arrange
  // then.
  if (!columns_layout_) return;
  const auto direction = width() < STACK_BELOW ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
  // Set only on a real change, so that dragging the dialog's edge does not restart the layout at
  // each step.
  if (columns_layout_->direction() != direction) columns_layout_->setDirection(direction);
}

// ---------------------------------------------------------------------------------------------
// Kinds, missions, editors

void invention_workshop::set_duration(double seconds, double maximum) {
  // The maximum goes first because a spin box clamps a new value to its current range. Coming from
  // a kind limited to 10 s, a value of 60 set first would end as 10 even if the new kind allows
  // 100.
  duration->setMaximum(maximum);
  duration->setValue(seconds);
}

// The last result goes with the texts, as it belongs to the set-up being replaced. The callers set
// the result label themselves afterwards.
void invention_workshop::clear_setup_texts() {
  design_name->clear();
  hypothesis->clear();
  last_result.clear();
}

// Brings the Build and Science pages in line with kind, parameters and active_mission. It rebuilds
// the editors from `parameters`, so a caller that wants to keep typed values must read them with
// read_editors() before calling this.
void invention_workshop::refresh_editor() {
  const mission_definition& mission = invention_engine::mission(active_mission);
  mode_label->setText(mission.is_empty() ? FREE_MODE_LINE : QStringLiteral("Mission: ") + mission.title);
  // Lowering the maximum also lowers a larger value already in the field, so the duration fits the
  // kind even when the caller did not set it.
  duration->setMaximum(invention_engine::max_duration(kind));
  if (!mission.is_empty()) {
    // The mission's fixed values overwrite those in the working set, so whatever the set held
    // before, the editors show what the mission demands. They remain in `parameters` after the
    // mission is left.
    for (auto it = mission.fixed.constBegin(); it != mission.fixed.constEnd(); ++it)
      parameters.insert(it.key(), it.value());
    // A mission that does not let the player choose the duration puts its own back on every
    // refresh, and the field is disabled below.
    if (!mission.choose_duration) duration->setValue(mission.seconds);
  }
  duration->setEnabled(mission.is_empty() || mission.choose_duration);
  editors.build(fields_column, kind, parameters, mission.fixed);
  kind_choice->setCurrentIndex(invention_engine::KINDS.indexOf(kind));
  science_text->setText(invention_engine::TITLES.value(kind) + "\n\n" +
                        invention_engine::FORMULAS.value(kind));
  layout_columns();
}

// Running a test, saving, opening a studio and leaving a mission start with this call and store
// the answer in `parameters`, so they work on what the fields show.
QVariantMap invention_workshop::read_editors() { return editors.read(parameters, true); }

// A full reset to the kind's defaults; an unknown kind changes nothing. The mission is cleared
// before refresh_editor(), which would otherwise write its fixed values into the new kind's set.
// Clearing the selected ID means that a following update asks for a design to be loaded first.
void invention_workshop::select_kind(const QString& value) {
  if (!invention_engine::is_kind(value)) return;
  kind = value;
  set_duration(invention_engine::DEFAULT_TEST_SECONDS, invention_engine::max_duration(kind));
  parameters = invention_engine::defaults(kind);
  active_mission.clear();
  selected_design_id.clear();
  clear_setup_texts();
  result->setText(NEW_KIND_RESULT);
  refresh_editor();
}

// Leaves the mission but keeps the player's work: the fields are read before the refresh rebuilds
// them, and the design name, prediction and selected design stay. Only the result is dropped,
// since it was judged by the mission's rule.
void invention_workshop::free_mode() {
  parameters = read_editors();
  active_mission.clear();
  last_result.clear();
  result->setText(FREE_MODE_RESULT);
  refresh_editor();
  tabs->setCurrentIndex(BUILD_TAB);
}

void invention_workshop::update_mission_brief() {
  const int i = mission_choice->currentIndex();
  // The index is -1 when nothing is selected, and the labels then keep their text.
  if (i < 0 || i >= invention_engine::MISSIONS.size()) return;
  const mission_definition& mission = invention_engine::MISSIONS[i];
  mission_brief->setText(mission.brief);
  const guided_missions* missions = guided_missions::of(app);
  // The cases are ordered: completed is asked before unlocked, so a finished mission that still
  // counts as unlocked is shown as finished.
  if (!missions)
    mission_status->setText(STATUS_NO_MISSIONS);
  else if (missions->data.value("completed").toMap().value(mission.id).toBool())
    mission_status->setText(STATUS_COMPLETED);
  else if (missions->unlocked(mission.id))
    mission_status->setText(STATUS_UNLOCKED);
  else
    mission_status->setText(STATUS_LOCKED);
}

// Replaces the whole set-up with the mission's kind, starter parameters and duration. An unknown
// ID returns before anything is touched. active_mission has to be set before refresh_editor(),
// which takes the title and fixed values from it, and the selected design is dropped so that an
// update cannot overwrite it with mission work.
void invention_workshop::start_mission(const QString& id) {
  const mission_definition& mission = invention_engine::mission(id);
  if (mission.is_empty()) return;
  active_mission = id;
  kind = mission.kind;
  parameters = invention_engine::starter(id);
  set_duration(mission.seconds, invention_engine::max_duration(kind));
  selected_design_id.clear();
  clear_setup_texts();
  result->setText(mission.brief);
  refresh_editor();
  tabs->setCurrentIndex(BUILD_TAB);
}

// ---------------------------------------------------------------------------------------------
// Tests

void invention_workshop::run_test() {
  parameters = read_editors();
  // The active mission's ID goes along and is empty in free mode. The answer is kept in
  // last_result even when it holds an error.
  last_result = invention_engine::evaluate(kind, parameters, active_mission, duration->value());
  // A test that could not run ends here, so it leaves no journal entry and no progress.
  if (last_result.contains("error")) {
    result->setText(QStringLiteral("Test could not run: ") + last_result.value("error").toString());
    return;
  }
  const bool passed = last_result.value("passed").toBool();
  // Pass or fail is worded only for a mission; a free test gets the neutral heading whatever
  // `passed` says.
  const QString head = active_mission.isEmpty() ? FREE_HEADING : passed ? PASSED_HEADING : FAILED_HEADING;
  QString text = head + "\n\n" + last_result.value("evidence").toString() + "\n\n" +
                 text_format::format("Simulated time: %.1f s", {last_result.value("seconds")});
  const QString name = design_name->text().trimmed();
  // Recorded whether the test passed or not. A name of spaces trims to nothing, and the entry is
  // then titled after the kind. A journal that cannot be written changes only the last line of the
  // text, and the measured results are still shown.
  const QVariantMap recorded = science_journal::record(
      last_result, name.isEmpty() ? invention_engine::TITLES.value(kind) : name, hypothesis->text(),
      journal_path);
  text += QStringLiteral("\n\nJournal: ") +
          (recorded.contains("error")
               ? QStringLiteral("not saved — ") + recorded.value("error").toString()
               : QStringLiteral("test recorded; add notes or compare attempts in Journal."));
  result->setText(text);
  reload_journal();
  // A pass counts only inside a mission. It is stored under the mission's ID with a prefix, so
  // mission \"a\" becomes the key \"mission:a\", and the session is saved at once instead of
  // waiting for the next regular save.
  if (!active_mission.isEmpty() && passed) {
    app.progress.insert("mission:" + active_mission, true);
    if (session_autosave* keeper = session_autosave::of(app)) keeper->save_session();
    update_mission_brief();
  }
}

// ---------------------------------------------------------------------------------------------
// Designs

void invention_workshop::reload_library() {
  const QVariantMap loaded = invention_storage::load_library(library_path);
  // `designs` and the list keep their earlier content on a failure, while library_error stops
  // save_design() and delete_design() from writing that content over a file that could not be
  // read.
  if (loaded.contains("error")) {
    library_error = loaded.value("error").toString();
    saved_message->setText(library_error + QStringLiteral(" The file was not overwritten."));
    return;
  }
  // A successful read lifts the block, so the refresh button is the way back after the file has
  // been restored.
  library_error.clear();
  designs = loaded.value("designs").toList();
  refresh_library_list();
  const QString warning = loaded.value("warning").toString();
  saved_message->setText(warning + "\n" +
                         text_format::format("%d saved inventions. No mission completion is "
                                             "required to load a design.",
                                             {designs.size()}));
}

// Rows must stay in the order of `designs`, because loading and deleting use the row number as an
// index into it. Call this after each change to `designs`.
void invention_workshop::refresh_library_list() {
  saved_choice->clear();
  for (const QVariant& d : designs) {
    const QVariantMap design = d.toMap();
    saved_choice->addItem(design.value("name").toString() + QStringLiteral(" — ") +
                          invention_engine::TITLES.value(design.value("kind").toString()));
  }
  saved_choice->setEnabled(!designs.isEmpty());
}

void invention_workshop::save_design(bool update) {
  if (!library_error.isEmpty()) {
    result->setText(LIBRARY_BLOCKED);
    return;
  }
  parameters = read_editors();
  // save_library() validates too, but checking here reports a bad parameter before the name is
  // asked for and before a record is built.
  const QString refused = invention_engine::validate_parameters(kind, parameters);
  if (!refused.isEmpty()) {
    result->setText(refused);
    return;
  }
  if (design_name->text().trimmed().isEmpty()) {
    result->setText(NAME_NEEDED);
    return;
  }
  // All changes are made on a copy. If the save fails, `designs` and the list still match the
  // file.
  QVariantList next = designs;
  QVariantMap entry =
      invention_storage::new_design(design_name->text(), kind, parameters, duration->value());
  if (update) {
    // The design is found by ID and not by the selected row, since the row may have moved on after
    // loading. With nothing loaded, or the loaded design deleted, the position stays -1 and the
    // player is told to load one.
    int at = -1;
    for (int i = 0; i < next.size(); ++i)
      if (!selected_design_id.isEmpty() && next[i].toMap().value("id") == selected_design_id) at = i;
    if (at < 0) {
      result->setText(LOAD_FIRST);
      return;
    }
    const QVariantMap old = next[at].toMap();
    // new_design() gave the record a fresh ID; the old one goes back in so that the entry remains
    // the same design after the update.
    entry.insert("id", old.value("id"));
    // The workbench layout is not edited here and would be lost with the rebuilt record. It is
    // carried over only for solar, because validation refuses a layout on any other kind and would
    // reject the whole library.
    if (kind == QLatin1String("solar") && old.contains("layout")) entry.insert("layout", old.value("layout"));
    next[at] = entry;
  } else {
    next.append(entry);
  }
  const QString failed = invention_storage::save_library(next, library_path);
  if (!failed.isEmpty()) {
    result->setText(failed);
    return;
  }
  designs = next;
  // A newly saved design becomes the selected one, so the next update goes to it without loading
  // it first.
  selected_design_id = entry.value("id").toString();
  refresh_library_list();
  result->setText(QStringLiteral("Saved: ") + entry.value("name").toString() +
                  QStringLiteral(". Find it under Saved; load, modify and test it again at any time."));
  saved_message->setText(
      text_format::format("%d reusable inventions saved on this device.", {designs.size()}));
}

// Takes the design from memory, not from the file, and ends any active mission. The kind is set
// before the duration, whose limit depends on it, and the ID is remembered as the target of a
// later update.
void invention_workshop::load_selected_design() {
  const int i = saved_choice->currentIndex();
  if (designs.isEmpty() || i < 0 || i >= designs.size()) return;
  const QVariantMap design = designs[i].toMap();
  kind = design.value("kind").toString();
  parameters = design.value("parameters").toMap();
  // test_seconds is optional in the file, so a design without it gets the default duration.
  set_duration(design.value("test_seconds", invention_engine::DEFAULT_TEST_SECONDS).toDouble(),
               invention_engine::max_duration(kind));
  selected_design_id = design.value("id").toString();
  design_name->setText(design.value("name").toString());
  active_mission.clear();
  last_result.clear();
  result->setText(QStringLiteral("Loaded ") + design.value("name").toString() +
                  QStringLiteral(". Edit to create a new version or run a fresh test."));
  refresh_editor();
  tabs->setCurrentIndex(BUILD_TAB);
}

void invention_workshop::delete_selected_design() {
  const int i = saved_choice->currentIndex();
  if (designs.isEmpty() || i < 0 || i >= designs.size()) return;
  if (!library_error.isEmpty()) {
    saved_message->setText(LIBRARY_BLOCKED);
    return;
  }
  const QVariantMap design = designs[i].toMap();
  // The confirmation is created on the first request and reused; only its text and its connection
  // change for each design.
  if (!delete_confirmation) {
    delete_confirmation = new confirmation_dialog(&app, QStringLiteral("Delete saved invention"));
    delete_confirmation->setObjectName("DeleteInvention");
    delete_confirmation->ok_button()->setText(QStringLiteral("Delete"));
    delete_confirmation->cancel_button()->setText(QStringLiteral("Keep it"));
    app.apply_size_conventions(delete_confirmation);
  }
  delete_confirmation->set_text("Delete “" + design.value("name").toString() +
                                "” from this device? Its tests stay in the journal.");
  // Drops the connection of the previous request. Without this, asking about design A, keeping it
  // and then confirming B would run both handlers and delete A as well.
  delete_confirmation->disconnect(this);
  // The ID is captured instead of the row, so the confirmed deletion still hits this design if the
  // list changes while the question is open.
  const QString id = design.value("id").toString();
  connect(delete_confirmation, &modal_dialog::confirmed, this, [this, id] {
    const QString failed = delete_design(id);
    if (!failed.isEmpty()) saved_message->setText(failed);
  });
  delete_confirmation->popup_centered(QSize(std::min(560, app.width() - 32), std::min(260, app.height() - 40)));
}

// Returns an empty string on success and also when no design has this ID, and a message when the
// deletion is blocked or the save fails. The library is written without the design first, and only
// then do the memory and the list follow.
QString invention_workshop::delete_design(const QString& id) {
  if (!library_error.isEmpty()) return LIBRARY_BLOCKED;
  QVariantList next;
  QString name;
  for (const QVariant& d : designs) {
    if (d.toMap().value("id") == id)
      name = d.toMap().value("name").toString();
    else
      next.append(d);
  }
  // Nothing was left out, so the ID is unknown and the file need not be written.
  if (next.size() == designs.size()) return QString();
  const QString failed = invention_storage::save_library(next, library_path);
  if (!failed.isEmpty()) return failed;
  designs = next;
  // The deleted design can no longer be the target of an update; the next attempt asks for a
  // design to be loaded.
  if (selected_design_id == id) selected_design_id.clear();
  refresh_library_list();
  saved_message->setText(text_format::format("Deleted “%s”. %d saved inventions.", {name, designs.size()}));
  return QString();
}

// ---------------------------------------------------------------------------------------------
// Opening a design in its studio

void invention_workshop::open_studio() {
  solar_build_playground* playground = solar_build_playground::of(app);
  // The solar playground belongs to solar designs only, so it is closed before another kind's
  // studio opens.
  if (kind != QLatin1String("solar") && playground) playground->close();
  parameters = read_editors();
  const mission_definition& mission = invention_engine::mission(active_mission);
  // The mission's fixed values are laid over a copy, so the studio receives them whatever the
  // fields gave. In free mode there is nothing to add.
  QVariantMap set = parameters;
  for (auto it = mission.fixed.constBegin(); it != mission.fixed.constEnd(); ++it)
    set.insert(it.key(), it.value());

  // The galaxy kind passes no model through configure(), which refuses bad sets for the other
  // kinds, so its set is validated here. This happens before the dialog is hidden, while a refusal
  // can still be read.
  if (kind == QLatin1String("galaxy")) {
    const QString refused = invention_engine::validate_parameters(kind, set);
    if (!refused.isEmpty()) {
      result->setText(refused);
      return;
    }
    hide_dialog();
    app.enter_activity(QStringLiteral("galaxy"));
    // The studio is looked up after entering the activity. If the open studio is not the galaxy
    // studio, the cast gives null and the presets are skipped.
    if (auto* studio = qobject_cast<galaxy_studio*>(app.external_studio.data())) {
      studio->select_galaxy(int(galaxy_studio::GALAXIES.indexOf(set.value("galaxy").toString())));
      studio->set_destination(set.value("view").toString());
      studio->set_speed(set.value("flight_speed").toDouble());
    }
    return;
  }

  const simulation_ptr model = app.model_for(kind);
  if (!model) {
    result->setText(invention_engine::NOT_AVAILABLE);
    return;
  }
  // Configured before the dialog closes: on a refusal the player stays here with the reason in the
  // result text, and no activity is entered.
  const QString refused = model->configure(set);
  if (!refused.isEmpty()) {
    result->setText(refused);
    return;
  }
  hide_dialog();
  // The orbits are advanced by the chosen duration and then paused, so with 60 s in the field the
  // studio opens on the state 60 simulated seconds after the start.
  if (kind == QLatin1String("orbits")) {
    model->resume();
    model->step(duration->value());
    model->pause();
  }
  app.enter_activity(kind);
  // The demo and the target animation are switched off and pose and target are made equal, so the
  // arm has nowhere to move and stays at the designed angles. The point holds the shoulder angle
  // as x and the elbow angle as y, in degrees. The set is applied once more after entering the
  // activity.
  if (kind == QLatin1String("robotics")) {
    app.robot_demo_active = false;
    app.robot_target_animation = false;
    const QPointF pose(set.value("shoulder_deg").toDouble(), set.value("elbow_deg").toDouble());
    app.robot_pose = pose;
    app.robot_target = pose;
    model->configure(set);
  }
  // Shown only if the app really switched to this kind; otherwise the view would get another
  // activity's measurements.
  if (app.view && app.activity == kind) app.view->present(model->get_measurements());
  if (kind == QLatin1String("solar") && playground) {
    // The playground gets its configuration before it opens, so it appears with this design.
    playground->apply_configuration(set);
    playground->open();
  }
  app.show_toast(READY_TOAST);
}

// ---------------------------------------------------------------------------------------------
// Journal hand-overs

void invention_workshop::reload_journal() { journal->reload_journal(); }

void invention_workshop::show_journal() {
  reload_journal();
  // Must be set before open(), which otherwise clears the Back chain that leads to the Settings.
  keep_chain_ = true;
  open();
  tabs->setCurrentIndex(JOURNAL_TAB);
}

void invention_workshop::reset_experiment() {
  // A new kind clears the design name, the prediction and the last result too.
  select_kind(QStringLiteral("solar"));
}

// Rebuilds the set-up from a journal entry as a free experiment. The mission is cleared, so
// running it again cannot count for one, and no saved design is selected, so it can be saved only
// as a new invention.
void invention_workshop::reuse_setup(const QVariantMap& entry) {
  const QVariantMap recorded = entry.value("result").toMap();
  kind = recorded.value("kind").toString();
  parameters = recorded.value("parameters").toMap();
  // Raises a very short or absent duration to 0.1 s, the field's smallest value: a record without
  // seconds reads as 0 and becomes 0.1.
  set_duration(std::max(0.1, recorded.value("seconds").toDouble()), invention_engine::max_duration(kind));
  active_mission.clear();
  selected_design_id.clear();
  // A journal title may be longer than a design name is allowed to be, so it is cut to the storage
  // limit.
  design_name->setText(text_format::left(entry.value("title").toString(), invention_storage::MAX_NAME_LENGTH));
  hypothesis->setText(entry.value("hypothesis").toString());
  last_result.clear();
  result->setText(workshop_journal::REUSED);
  refresh_editor();
  tabs->setCurrentIndex(BUILD_TAB);
}

void invention_workshop::open_solar_design(const QVariantMap& build) {
  // Loads the solar defaults first. A build that fails validation is ignored and the dialog opens
  // with those defaults.
  select_kind(QStringLiteral("solar"));
  if (invention_engine::validate_parameters(QStringLiteral("solar"), build).isEmpty())
    parameters = build;
  refresh_editor();
  open();
  tabs->setCurrentIndex(MISSIONS_TAB);
}

// ---------------------------------------------------------------------------------------------
// The session record's draft

QVariantMap invention_workshop::capture() {
  // Typed arithmetic is evaluated for the record but left in the field: the save every 5 s
  // must not rewrite what the player is typing.
  return {{"kind", kind},
          {"parameters", editors.read(parameters, false)},
          {"name", design_name->text()}};
}

// Takes over a session's draft only when it is valid as a whole; otherwise the set-up stays as it
// is. A restored draft is always a free experiment, since select_kind() clears the mission.
void invention_workshop::restore(const QVariantMap& saved) {
  // Only a text kind and a record of parameters: a number or a list would read as "" or {},
  // and an empty record is a valid orbits set-up.
  if (saved.value("kind").typeId() != QMetaType::QString ||
      saved.value("parameters").typeId() != QMetaType::QVariantMap)
    return;
  const QString draft_kind = saved.value("kind").toString();
  const QVariantMap draft = saved.value("parameters").toMap();
  if (!invention_engine::validate_parameters(draft_kind, draft).isEmpty()) return;
  select_kind(draft_kind);
  // These values go in after select_kind(), which fills in the defaults and empties the name
  // field; set earlier, they would be lost.
  parameters = draft;
  refresh_editor();
  design_name->setText(saved.value("name").toString());
}
