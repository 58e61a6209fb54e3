#pragma once
// studio_controls: the controls of the current studio panel that the host reads and writes
// after the panel is built. Every reference is weak: the panel is freed on the next change of
// activity, and a handler that finds its control gone does nothing with it.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QString>

#include "app/history_graph.h"
#include "app/metric_plot.h"
#include "app/parameter_field.h"
#include "app/step_slider.h"

struct studio_controls {
  // Parameter key -> its field, and the text it showed when built or last applied.
  QMap<QString, QPointer<parameter_field>> fields;
  QMap<QString, QString> field_text;
  QPointer<QLabel> readings;
  QPointer<QLabel> selection;
  QPointer<QLabel> mechanism;
  QPointer<metric_plot> plot;
  QPointer<history_graph> graph;
  QPointer<step_slider> rate_slider;
  QPointer<QDoubleSpinBox> orbital_rate_control;
  QPointer<QComboBox> circuit_topology_control;
  QMap<QString, QPointer<QCheckBox>> connection_controls;
  QPointer<QComboBox> molecule_choice;
  // The toast the panel leaves when it is built.
  QString toast;

  // Drops every reference (the widgets themselves belong to the panel).
  void clear() { *this = studio_controls(); }
};
