#pragma once
// invention_workshop: the "Experiment & Invention Workshop" dialog (the controller's
// `invention_workshop`), in which the player designs and tests inventions of the twelve kinds of
// the catalogue (invention_engine): choose a kind, edit its parameter set, state a prediction,
// run a test and read its evidence, work under a mission's conditions, keep designs, read the
// formulas and limits, and keep the journal.
//
// An in-window modal dialog over the controller, created once (hidden) during its start and
// then only shown and hidden. Its five tabs have fixed indices that other screens use:
//   0 Build     kind list, editors, duration, prediction, test, result, name, open, save
//   1 Missions  mission list, brief, status, the hand-over to the lesson briefing
//   2 Saved     the saved designs list (invention_storage) and its buttons
//   3 Science   title and formulas of the current kind
//   4 Journal   the journal page (workshop_journal)
//
// Modes: free (`active_mission` empty) and mission (start_mission): a mission's fixed values
// are locked in the editors and written over the values on every refresh, and the duration
// follows the mission unless it lets the player choose. select_kind, free_mode, loading a
// design and reusing a journal set-up return to free mode. A test that passes under a mission
// marks "mission:<id>" in the controller's progress; the mission itself is completed only by the
// guided missions.
//
// The session record keeps the unsaved set-up under "experiment_draft" (session_participant):
// {kind, parameters (the editors' values now), name (the design name as typed)}.
//
// Files: the designs library and the journal of this run (invention_files: under "--test-mode"
// test files of their own, not read at start), so a test session never replaces the player's.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "app/session_participant.h"
#include "engine/ui/modal_dialog.h"
#include "inventions/parameter_editors.h"
#include "inventions/workshop_link.h"

class QBoxLayout;
class QTabWidget;
class arithmetic_spin_box;
class confirmation_dialog;
class workshop_journal;
class world_app;

class invention_workshop : public modal_dialog, public session_participant, public workshop_link {
  Q_OBJECT

 public:
  enum tab { BUILD_TAB = 0, MISSIONS_TAB = 1, SAVED_TAB = 2, SCIENCE_TAB = 3, JOURNAL_TAB = 4 };

  static const QString TITLE;
  static constexpr int WIDTH = 1000;
  static constexpr int HEIGHT = 760;
  static constexpr int STACK_BELOW = 740;  // narrower dialogs stack the Build columns

  // Texts of the result line and the pages, as the player reads them.
  static const QString FIRST_RESULT;
  static const QString NEW_KIND_RESULT;
  static const QString FREE_MODE_RESULT;
  static const QString FREE_MODE_LINE;
  static const QString PASSED_HEADING;
  static const QString FAILED_HEADING;
  static const QString FREE_HEADING;
  static const QString LIBRARY_BLOCKED;
  static const QString NAME_NEEDED;
  static const QString LOAD_FIRST;
  static const QString READY_TOAST;
  static const QString STATUS_COMPLETED;
  static const QString STATUS_UNLOCKED;
  static const QString STATUS_LOCKED;
  static const QString STATUS_NO_MISSIONS;

  explicit invention_workshop(world_app& app);
  ~invention_workshop() override;

  // The workshop of a controller, or null.
  static invention_workshop* of(const world_app& app);

  world_app& app;
  QString kind = QStringLiteral("solar");
  QVariantMap parameters;
  QString active_mission;
  QVariantList designs;
  QString selected_design_id;
  QString library_path;
  QString library_error;
  QVariantMap last_result;
  QString journal_path;
  parameter_editors editors;

  // Controls.
  QTabWidget* tabs = nullptr;
  QComboBox* kind_choice = nullptr;
  QLabel* mode_label = nullptr;
  QWidget* fields_column = nullptr;
  QWidget* columns = nullptr;
  arithmetic_spin_box* duration = nullptr;
  QLineEdit* hypothesis = nullptr;
  QLabel* result = nullptr;
  QLineEdit* design_name = nullptr;
  QComboBox* mission_choice = nullptr;
  QLabel* mission_brief = nullptr;
  QLabel* mission_status = nullptr;
  QComboBox* saved_choice = nullptr;
  QLabel* saved_message = nullptr;
  QLabel* science_text = nullptr;
  workshop_journal* journal = nullptr;
  // Asks before a saved design is deleted (made on first use).
  QPointer<confirmation_dialog> delete_confirmation;

  // --- the dialog ------------------------------------------------------------------------------
  // Frees the player's (and an open galaxy studio's) mouse, updates the mission brief and shows
  // the dialog centred at min(1000, width - 32) x min(760, height - 40) of the controller.
  void open();
  // Side by side, or stacked below STACK_BELOW pixels of width.
  void layout_columns();

  // --- kinds, missions, editors ----------------------------------------------------------------
  // A free experiment of that kind with its defaults (ignored for a kind outside the catalogue).
  void select_kind(const QString& value);
  // Works under a mission: its kind, starter values and duration (ignored for an unknown id).
  void start_mission(const QString& id);
  // Leaves the mission, keeping the current values (its fixed ones become ordinary values).
  void free_mode();
  // Rebuilds the editors, the mode line and the Science text for the kind and mission.
  void refresh_editor();
  // The values shown now; typed arithmetic is committed first.
  QVariantMap read_editors();
  // The brief and status of the mission selected on the Missions page.
  void update_mission_brief();

  // --- tests, designs, studios -----------------------------------------------------------------
  // Tests the set-up, shows the evidence, records it in the journal.
  void run_test();
  void save_design(bool update);
  void load_selected_design();
  // The Saved page's "Delete selected invention": asks first (delete_confirmation), then
  // delete_design.
  void delete_selected_design();
  // Removes a saved design from the library file; "" or the library's message.
  QString delete_design(const QString& id);
  void reload_library();
  void refresh_library_list();
  // Opens the set-up in its 3D studio (the galaxy studio, the controller's studio of the kind,
  // the solar playground over the solar studio).
  void open_studio();
  // The set-up of a recorded test back in free mode (the journal page's "Reuse").
  void reuse_setup(const QVariantMap& entry);
  // The solar playground's "Missions / Journal" outside a mission: this build in the editors,
  // the workshop open on its Missions tab.
  void open_solar_design(const QVariantMap& build) override;
  // The journal page's operation, reached through the workshop as the settings do.
  void reload_journal();
  // The Settings' "Science Knowledge Journal": the journal read again, the dialog open on its
  // Journal tab.
  void show_journal();
  // The game reset's step: a new free solar experiment with its defaults, no design name.
  void reset_experiment();

  // --- session_participant ("experiment_draft") --------------------------------------------
  QVariantMap capture() override;
  void restore(const QVariantMap& saved) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* build_build_page();
  QWidget* build_missions_page();
  QWidget* build_saved_page();
  QWidget* build_science_page();
  QWidget* page(const QString& title, QBoxLayout** column);
  QLabel* heading(const QString& text, QWidget* parent);
  QLabel* line(const QString& text, QWidget* parent, int size = 18);
  void set_duration(double seconds, double maximum);
  // The next open() keeps the Back chain the Settings just linked the dialog into.
  bool keep_chain_ = false;
  void clear_setup_texts();

  QBoxLayout* columns_layout_ = nullptr;
};
