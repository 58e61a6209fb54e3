#pragma once
// build_workshop: the "3D Build" screen, a full-window creative corner with five modes:
//   car, building  fit the pieces of a toy car or house onto their see-through targets
//   coding         program a toy LED in a tiny instruction language (led_program)
//   formulas       build a car distance or a tower from a typed formula (formula_builder)
//   solar          the solar playground, hosted in this screen's work area
//
// Created once, hidden, by the application controller (after the solar playground, before
// the guided missions) and opened when the player enters "build_workshop" (the hall's 3D build
// pedestal):
//
//   auto* b = new build_workshop(app);   // the controller's `build_workshop`; car mode
//   b->open();  ...  b->close();         // close saves the session record first
//
// Each mode the player leaves keeps its state as a BuildDraft (build_draft.h) in `drafts`, and
// coming back restores it; the session record carries {mode, drafts} ("workshop"). "Save a copy"
// writes the current mode's draft to the one build copy file (build_copy.h); "Load build" reads
// it back. In the solar mode both act on the playground's saved designs instead.
//
// The solar mode borrows the controller's playground: it is moved into `solar_host`, embedded
// and opened; leaving the mode or closing the screen closes it and gives it back. A screen
// closed in the solar mode takes the playground again when it opens.
//
// For the game reset: reset_drafts() empties the drafts and rebuilds the car mode from scratch.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariantMap>
#include <memory>

#include "app/session_participant.h"
#include "inventions/build_kit.h"
#include "inventions/full_window_screen.h"
#include "inventions/led_runner.h"

class QDoubleSpinBox;
class QVBoxLayout;
class bench_surface;
class build_bench_scene;
class solar_build_playground;
class world_app;

class build_workshop : public full_window_screen, public session_participant {
  Q_OBJECT

 public:
  static const QStringList MODES;  // car, building, coding, formulas, solar
  static constexpr double PICK_RADIUS_PX = 80.0;

  explicit build_workshop(world_app& app);
  ~build_workshop() override;

  QString mode = QStringLiteral("car");
  // The car's or the house's pieces (an empty kit in the other modes).
  build_kit kit;
  QString dragging;
  double clock = 0.0;
  std::unique_ptr<build_bench_scene> scene;

  bench_surface* surface = nullptr;
  QVBoxLayout* column = nullptr;
  QWidget* tools = nullptr;
  QWidget* workspace = nullptr;
  QWidget* solar_host = nullptr;
  QLabel* greeting = nullptr;
  QLabel* message = nullptr;

  // Coding mode.
  QPlainTextEdit* code = nullptr;
  led_runner runner;
  // Formulas mode.
  QLineEdit* formula = nullptr;
  QComboBox* formula_kind = nullptr;
  QDoubleSpinBox* speed = nullptr;
  QDoubleSpinBox* duration = nullptr;
  double formula_value = 0.0;

  // The build copy file for this run (test mode has its own), fixed at creation.
  QString storage_path;
  QPushButton* next_task_button = nullptr;
  QPushButton* retry_task_button = nullptr;
  // mode -> BuildDraft of each mode the player has left.
  QVariantMap drafts;
  bool applying_draft = false;

  // --- modes ------------------------------------------------------------------------------------
  void choose(const QString& kind);
  void move_piece(const QString& id, const QVector3D& point);
  void pointer_input(QEvent* event);
  void compile_program();
  void update_formula();
  bool complete() const { return kit.complete(); }

  // --- opening and closing ----------------------------------------------------------------------
  Q_INVOKABLE void open();
  Q_INVOKABLE void close();
  void detach_solar();
  void restart();
  // Whether the playground sits in this screen now.
  bool holds_solar() const;

  // --- every frame
  // --------------------------------------------------------------------------------
  void process(double dt);

  // --- drafts and the build copy -------------------------------------------------------------
  void save_build();
  void load_build();
  QVariantMap draft_snapshot() const;
  QVariantMap autosave_snapshot();
  void restore_drafts(const QVariantMap& data);
  // Applies a BuildDraft; false (and the screen as it was) when the draft is refused. A draft
  // without a valid mode says so in the message line.
  bool apply_build(const QVariant& data);
  // The game reset: no drafts, the car mode built from scratch.
  void reset_drafts();

  // session_participant ("workshop")
  QVariantMap capture() override { return autosave_snapshot(); }
  void restore(const QVariantMap& saved) override { restore_drafts(saved); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void build_screen();
  void clear_tools();
  void build_coding_tools();
  void build_formula_tools();
  QDoubleSpinBox* number(QWidget* parent, double value);
  void attach_solar();
  solar_build_playground* playground() const;
  QString player_name() const;
  void mark_mode_button();

  bool built_ = false;
  QList<QPushButton*> mode_buttons_;
};
