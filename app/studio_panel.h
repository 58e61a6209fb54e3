#pragma once
// studio_panel: builds the side panel of every studio but the gear lab.
//
// From top to bottom: title and instruction, the parameter fields (from the studio's field
// table, showing the model's current values), the studio's own controls, the rate control, the
// "How it works" area, the readings label (into the readout box), the selection label, the
// notes button, "Save studio" / "Load studio" and, for gravity, solar and circuit, the plot.
// Every control calls the host through studio_actions; the returned studio_controls holds the
// references the run loop needs. Nothing here changes a model.
#include <QPointF>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>

#include "app/panel_kit.h"
#include "app/studio_actions.h"
#include "app/studio_controls.h"
#include "models/simulation.h"

class studio_panel {
 public:
  // What the panel shows when it is built.
  struct inputs {
    QString activity;
    simulation_ptr model;
    double time_scale = 1.0;
    double orbit_days_per_second = 8.0;
    QPointF robot_target{45.0, 60.0};
    bool robot_target_animation = true;
    bool orbit_rotate_drag = true;
  };

  static constexpr double ORBIT_RATE_MIN = 0.1;
  static constexpr double ORBIT_RATE_MAX = 5000.0;
  // The rate slider's range (simulation seconds, or model minutes, per real second): 0.1..2,
  // 0.1..120 in "solar". None for the studios without one: the gear lab has its own display
  // speed, the orbits studio its days per second, and molecules no rate at all.
  static constexpr double RATE_MIN = 0.1;
  static constexpr double RATE_MAX = 2.0;
  static constexpr double SOLAR_RATE_MAX = 120.0;
  static constexpr double RATE_STEP = 0.1;
  static std::optional<std::pair<double, double>> rate_slider_range(const QString& activity);

  static const QStringList SOLAR_SCENARIOS;   // "Choose and run…" first
  static const QStringList SOLAR_APPLIANCES;  // lamp, fan, pump
  static const QString PLANET_CREDIT;
  static const QString TOAST_ORBITS;
  static const QString TOAST_STUDIO;

  // Builds the panel of `in.activity` into `column` (the side panel's column) and the readings
  // label into `readout`; both get a vertical layout when they have none.
  static studio_controls build(const inputs& in, const panel_kit& kit, studio_actions& actions,
                               QWidget* column, QWidget* readout);

  // One parameter field: a label (14) and the field, set to `value`, recorded in `controls`.
  static parameter_field* add_parameter(studio_controls& controls,
                                        const studio_fields::entry& entry, double value,
                                        const panel_kit& kit, QWidget* column);

  // A wrapping plain-text label.
  static QLabel* paragraph(const panel_kit& kit, const QString& text, int size, QWidget* column);
  // Appends a widget to the column's layout.
  static void add(QWidget* column, QWidget* widget);
};
