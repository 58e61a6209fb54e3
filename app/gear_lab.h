#pragma once
// gear_lab: the gear studio's panel, frame step, mesh toggle and project save.
//
// The gear lab keeps its own state in the controller (history of measurement rows, the time of
// the last row, the captured baseline and its settings {"light_theme", "time_scale"}); these
// functions work on that state as handed in. The history, baseline and display speed survive
// changes of activity; Apply, Reset and meshing empty the history.
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

#include "app/panel_kit.h"
#include "app/studio_actions.h"
#include "app/studio_controls.h"
#include "models/simulation.h"

class gear_lab {
 public:
  static constexpr double MIN_TIME_SCALE = 0.05;
  static constexpr double MAX_TIME_SCALE = 2.0;
  static constexpr double DEFAULT_TIME_SCALE = 0.5;
  static const QString TOAST;
  static const QString BASELINE_TOAST;
  static const QString SAVED_TOAST;
  static const QString RESTORED_TOAST;

  // The panel: title, instruction, selection label, the five fields, Apply and mesh buttons,
  // the display-speed slider, the readings label (into `readout`), the history graph with its
  // caption, "Capture comparison", "Save gears" / "Load gears" and the notes button.
  static studio_controls build_panel(simulation& model, double time_scale, const panel_kit& kit,
                                     studio_actions& actions, QWidget* column, QWidget* readout);

  // One frame: steps the model by dt x settings.time_scale and records a history row when due
  // (plot_samples::sample_gear). Returns the measurements after the step.
  static QVariantMap frame_step(simulation& model, double dt, const QVariantMap& settings,
                                QVariantList& history, double& sample_time);

  // Flips `assembled` through configure (the model resets, paused), empties the history and
  // returns the toast.
  static QString toggle_mesh(simulation& model, QVariantList& history);

  // The GearProjectSave record of the current workspace.
  static QVariantMap project(simulation& model, const QVariantList& history,
                             const QVariantMap& settings, const QVariantMap& progress);
  // Writes the project; returns the toast ("Gear workspace saved locally." or the store's
  // message).
  static QString save_project(simulation& model, const QVariantList& history,
                              const QVariantMap& settings, const QVariantMap& progress);
  // Reads the project and, when the store accepts it, restores the model (paused), takes the
  // history, replaces the progress and sets the display speed (a finite saved value clamped to
  // 0.05..2, else 0.5). Returns "" or the store's message (then nothing changed).
  static QString load_project(simulation& model, QVariantList& history, QVariantMap& settings,
                              QVariantMap& progress);

  // A saved display speed as the lab uses it.
  static double time_scale_from(const QVariant& saved);
};
