/*
 * Builds the gear studio's panel and works on the model, history, settings and progress its
 * callers pass in, keeping nothing between calls. Panel buttons and the slider only forward to
 * studio_actions. Stepping adds to the history, while a mesh toggle or a load replaces it once the
 * model has accepted the change. Refusals travel as message strings.
 */
#include "app/gear_lab.h"

#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/plot_samples.h"
#include "app/studio_panel.h"
#include "models/storage.h"

const QString gear_lab::TOAST =
    "Drag to orbit · middle drag to pan · wheel to zoom · click a gear to inspect";
const QString gear_lab::BASELINE_TOAST =
    "Baseline captured. Keep input conditions fixed to compare gear ratios.";
const QString gear_lab::SAVED_TOAST = "Gear workspace saved locally.";
const QString gear_lab::RESTORED_TOAST = "Saved gears restored, paused.";

studio_controls gear_lab::build_panel(simulation& model, double time_scale, const panel_kit& kit,
                                      studio_actions& actions, QWidget* column, QWidget* readout) {
  studio_controls c;
  // The callbacks keep this raw pointer, so the actions object must outlive the panel's widgets.
  studio_actions* act = &actions;
  auto button = [&](const QString& label, std::function<void()> action) {
    QPushButton* b = kit.button(panel_kit::literal(label), std::move(action), column);
    studio_panel::add(column, b);
    return b;
  };
  studio_panel::add(column, kit.text("Gear laboratory", 24, column));
  studio_panel::paragraph(kit, "Change the ratio. Watch speed trade for torque.", 16, column);
  c.selection = studio_panel::paragraph(kit, "Click a gear to inspect its role.", 14, column);
  for (const studio_fields::entry& entry : studio_fields::for_studio("gears"))
    studio_panel::add_parameter(c, entry, model.parameters.value(entry.key).toDouble(), kit,
                                column);
  button("Apply & reset", [act] { act->apply_parameters(); });
  button("Mesh / separate gears", [act] { act->toggle_mesh(); });
  studio_panel::paragraph(kit, "Display speed (slow motion helps inspection)", 16, column);
  auto* slider = new step_slider(MIN_TIME_SCALE, MAX_TIME_SCALE, 0.05, column);
  slider->setObjectName("DisplaySpeed");
  // Set before the signal is connected, so showing the starting speed does not report a change
  // back to the actions.
  slider->set_real_value(time_scale);
  // The slider is also the connection's context, so the callback goes away with it.
  QObject::connect(slider, &step_slider::real_value_changed, slider,
                   [act](double rate) { act->set_gear_time_scale(rate); });
  studio_panel::add(column, slider);
  c.rate_slider = slider;

  QLabel* readings = kit.text("", 17, readout);
  readings->setObjectName("Readings");
  // Clicks and drags over the text pass through to what lies beneath.
  readings->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The readout may already have a layout, and a widget can hold only one.
  if (!readout->layout()) new QVBoxLayout(readout);
  readout->layout()->addWidget(readings);
  readings->show();  // at once: the readout box is sized from what it shows
  c.readings = readings;

  auto* graph = new history_graph(column);
  studio_panel::add(column, graph);
  c.graph = graph;
  studio_panel::paragraph(
      kit,
      "Power history: cyan input / amber output (W). Recent samples →; y axis auto-scales "
      "from zero.",
      13, column);
  button("Capture comparison", [act] { act->capture_gear_baseline(); });
  auto* store_column = new QWidget(column);
  auto* store_layout = new QVBoxLayout(store_column);
  store_layout->setContentsMargins(0, 0, 0, 0);
  store_layout->addWidget(kit.button(
      "Save gears", [act] { act->save_project(); }, store_column));
  store_layout->addWidget(kit.button(
      "Load gears", [act] { act->load_project(); }, store_column));
  studio_panel::add(column, store_column);
  button("Equations, assumptions & sources", [act] { act->show_science(); });
  c.toast = TOAST;
  return c;
}

QVariantMap gear_lab::frame_step(simulation& model, double dt, const QVariantMap& settings,
                                 QVariantList& history, double& sample_time) {
  // Display speed scales simulated time, not the frame rate: a dt of 0.02 s at speed 0.5 advances
  // the model by 0.01 s.
  model.step_simulation(dt * settings.value("time_scale", DEFAULT_TIME_SCALE).toDouble());
  // Read after the step, so the history row and the returned map describe the same moment.
  const QVariantMap m = model.get_measurements();
  plot_samples::sample_gear(history, sample_time, m, !model.paused);
  return m;
}

QString gear_lab::toggle_mesh(simulation& model, QVariantList& history) {
  // Works on a copy, so the model's own parameters change only through configure. A missing flag
  // reads as false and therefore becomes meshed.
  QVariantMap candidate = model.parameters;
  const bool meshed = !candidate.value("assembled").toBool();
  candidate.insert("assembled", meshed);
  const QString refused = model.configure(candidate);
  // A refusal returns before the history is touched, so the rows still match the unchanged model.
  if (!refused.isEmpty()) return refused;
  history.clear();
  return meshed ? QString("Gears meshed at the common-module center distance.")
                : QString("Output gear separated: no speed or torque is transmitted.");
}

QVariantMap gear_lab::project(simulation& model, const QVariantList& history,
                              const QVariantMap& settings, const QVariantMap& progress) {
  // load_project looks these keys up by name, so a renamed key would read back as empty. It does
  // not read the version or project entries.
  return {{"version", 1},       {"project", "gears"},   {"simulation", model.serialize()},
          {"history", history}, {"settings", settings}, {"progress", progress}};
}

QString gear_lab::save_project(simulation& model, const QVariantList& history,
                               const QVariantMap& settings, const QVariantMap& progress) {
  const QString refused = storage::write_data(project(model, history, settings, progress));
  // An empty string from the store means success; otherwise its message becomes the toast.
  return refused.isEmpty() ? SAVED_TOAST : refused;
}

double gear_lab::time_scale_from(const QVariant& saved) {
  bool ok = false;
  const double value = saved.toDouble(&ok);
  // QVariant would convert a flag or numeric text to a double, so both are ruled out by type. A
  // saved 5 gives 2.0, a saved 0.01 gives 0.05, and the text "1.5" gives the default 0.5.
  const bool number = saved.isValid() && saved.typeId() != QMetaType::Bool &&
                      saved.typeId() != QMetaType::QString && ok && std::isfinite(value);
  return number ? std::clamp(value, MIN_TIME_SCALE, MAX_TIME_SCALE) : DEFAULT_TIME_SCALE;
}

QString gear_lab::load_project(simulation& model, QVariantList& history, QVariantMap& settings,
                               QVariantMap& progress) {
  const QVariantMap data = storage::read_data();
  if (data.contains("error")) return data.value("error").toString();
  // The model is restored first because it can refuse; history, progress and settings are written
  // only after it has accepted.
  const QString refused = model.restore(data.value("simulation").toMap());
  if (!refused.isEmpty()) return refused;
  // Keeps a project that was saved while running from moving on as soon as it loads.
  model.pause();
  // A project without this key yields an empty list, so rows of the previous workspace never
  // remain.
  history = data.value("history").toList();
  progress = data.value("progress").toMap();
  // Only the display speed is taken from the saved settings; the current theme is left as it is.
  settings.insert("time_scale",
                  time_scale_from(data.value("settings").toMap().value("time_scale")));
  return {};
}
