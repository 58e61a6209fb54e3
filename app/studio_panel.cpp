/*
 * Turns a studio id and the current model values into a column of widgets, plus a readings label
 * placed in a separate readout widget. build() works from top to bottom: header, the studio's own
 * body, then a tail of rate, readings, notes, storage and plot. User input leaves through
 * studio_actions, and the widgets that the caller must update later are returned in
 * studio_controls. Widgets receive their starting values before their signals are connected, so
 * filling the panel does not trigger those actions.
 */
#include "app/studio_panel.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "models/model_factory.h"
#include "models/molecule_data.h"
#include "models/orbit_model.h"
#include "models/science_notes.h"

// Entry 0 is a prompt, not a scenario. The text of the others is what start_solar_scenario
// receives, so rewording one also changes the value its handler has to recognize.
const QStringList studio_panel::SOLAR_SCENARIOS = {
    "Choose and run…", "Sunny charging", "Night on battery", "Empty battery", "Polarity fault"};
// The order is a contract: build() preselects lamp, fan and pump as 0, 1 and 2, and the same index
// goes to select_solar_load.
const QStringList studio_panel::SOLAR_APPLIANCES = {"Lamp · 60 W", "Fan · 30 W",
                                                    "Water pump · 120 W"};
const QString studio_panel::PLANET_CREDIT =
    "Planet maps: painted by the game's own texture generator from published colours and "
    "banding; illustrative, not spacecraft imagery.";
const QString studio_panel::TOAST_ORBITS =
    "Drag / swipe: rotate · middle / Shift-drag: pan · wheel / buttons: zoom · click a planet: "
    "focus";
const QString studio_panel::TOAST_STUDIO =
    "Drag to orbit · middle drag to pan · wheel to zoom · click a model part to inspect";

namespace {

// Creates the vertical layout on first use, so a caller may pass a bare widget. The widget must
// not already have a layout of another kind, because Qt does not install a second one.
QVBoxLayout* layout_of(QWidget* column) {
  if (auto* existing = qobject_cast<QVBoxLayout*>(column->layout())) return existing;
  auto* layout = new QVBoxLayout(column);
  layout->setSpacing(10);
  return layout;
}

QCheckBox* toggle(QWidget* column, const QString& label, bool on) {
  QCheckBox* box = panel_kit::toggle(label, on, column);
  studio_panel::add(column, box);
  return box;
}

QComboBox* choice(QWidget* column, const QStringList& items, int current) {
  QComboBox* box = panel_kit::choice(items, current, column);
  studio_panel::add(column, box);
  return box;
}

}  // namespace

// No range means no slider. Gears, orbits and molecules are excluded by name, and an id unknown to
// the model factory is rejected too; solar alone gets the higher maximum.
std::optional<std::pair<double, double>> studio_panel::rate_slider_range(const QString& activity) {
  if (activity == "gears" || activity == "orbits" || activity == "molecules" ||
      !model_factory::activity_ids().contains(activity))
    return std::nullopt;
  return std::make_pair(RATE_MIN, activity == "solar" ? SOLAR_RATE_MAX : RATE_MAX);
}

void studio_panel::add(QWidget* column, QWidget* widget) {
  layout_of(column)->addWidget(widget);
}

QLabel* studio_panel::paragraph(const panel_kit& kit, const QString& text, int size,
                                QWidget* column) {
  QLabel* label = kit.text(text, size, column);
  add(column, label);
  return label;
}

// Adds the label and the input, then files the input under its key so that Apply can find it.
parameter_field* studio_panel::add_parameter(studio_controls& controls,
                                             const studio_fields::entry& entry, double value,
                                             const panel_kit& kit, QWidget* column) {
  add(column, kit.text(entry.label, 14, column));
  auto* field = new parameter_field(entry, column);
  field->setValue(value);
  add(column, field);
  controls.fields.insert(entry.key, field);
  // Records the text the field shows after setValue, not the number passed in. Comparing text with
  // text later means that rounding for display does not look like an edit by the user.
  controls.field_text.insert(entry.key, field->text());
  return field;
}

// The actions object must outlive the widgets in the column, because their callbacks keep a plain
// pointer to it. The returned controls point at widgets owned by the column and the readout, so
// they go stale once those widgets are deleted.
studio_controls studio_panel::build(const inputs& in, const panel_kit& kit, studio_actions& actions,
                                    QWidget* column, QWidget* readout) {
  studio_controls c;
  const QString& id = in.activity;
  // Without a model the map is empty: numeric fields then start from 0 and the connection boxes
  // are unchecked.
  const QVariantMap params = in.model ? in.model->parameters : QVariantMap();
  // Callbacks copy this pointer, since they run long after build() has returned and its locals are
  // gone.
  studio_actions* act = &actions;
  // This helper captures locals by reference, so it may be used only while build() runs. The
  // action it is given is moved into the button and must capture by value.
  auto button = [&](const QString& label, std::function<void()> action) {
    QPushButton* b = kit.button(panel_kit::literal(label), std::move(action), column);
    add(column, b);
    return b;
  };

  // Header.
  const science_notes::title_row row = science_notes::TITLES.value(id);
  add(column,
      kit.text(id == "robotics" ? QString("Robotics sorting cell") : row.panel_title, 24, column));
  paragraph(kit,
            id == "robotics"
                ? QString("Automatic pick-and-place: watch the arm grab a parcel from the moving "
                          "infeed, lift it, carry it to the bin and return for the next one.")
                : row.instruction,
            15, column);

  // Robot joint angles come from the target pose, not from the model's parameters, so the fields
  // show where the arm was told to go. The link lengths still come from the model.
  auto fields = [&] {
    for (const studio_fields::entry& entry : studio_fields::for_studio(id)) {
      double value = params.value(entry.key).toDouble();
      if (id == "robotics" && entry.key == "shoulder_deg") value = in.robot_target.x();
      if (id == "robotics" && entry.key == "elbow_deg") value = in.robot_target.y();
      add_parameter(c, entry, value, kit, column);
    }
  };
  auto apply_button = [&](const QString& label) {
    button(label, [act] { act->apply_parameters(); });
  };

  // Studio bodies.
  if (id == "robotics") {
    paragraph(kit,
              "Watch the robot pick a parcel from the moving infeed, carry it across the cell, "
              "and drop it in the bin. Try the sample poses below, or set both joints yourself.",
              15, column);
    fields();
    apply_button("Apply target");
    button("Home arm", [act] { act->home_arm(); });
    paragraph(kit,
              "Samples: straight reach (0°, 0°); left pickup (-55°, -100°); right-side placement "
              "(55°, 100°). These illustrate forward kinematics. Motor torque and collision "
              "physics are not simulated.",
              15, column);
    button("Try straight reach", [act] { act->run_robot_sample(0, 0); });
    button("Try left pickup", [act] { act->run_robot_sample(-55, -100); });
    button("Try right placement", [act] { act->run_robot_sample(55, 100); });
    QCheckBox* animate =
        toggle(column, "Animate toward target with Run", in.robot_target_animation);
    // The box is also the context object, so the connection ends when the box is destroyed.
    QObject::connect(animate, &QCheckBox::toggled, animate,
                     [act](bool on) { act->set_robot_target_animation(on); });
  } else if (id == "aeronautics") {
    fields();
    apply_button("Apply & reset");
    paragraph(kit,
              "Try doubling air speed: lift and drag should quadruple. Set angle to zero or "
              "negative and compare lift. Run moves airflow markers; Pause freezes them. "
              "Fixed-mounted wing, no takeoff or stall simulation.",
              15, column);
  } else if (id == "earth_science") {
    fields();
    apply_button("Apply & reset");
    // At 1× an hour of model time takes 60 real seconds of Run; this button skips that wait.
    button("Advance 1 model hour", [act] { act->advance_model_hour(); });
    paragraph(kit,
              "Run advances one model minute per real second at 1×. Try dry soil, saturated "
              "soil, and zero infiltration. Excess rain becomes runoff; the water-balance error "
              "should remain zero.",
              15, column);
  } else if (id == "plants") {
    fields();
    apply_button("Apply & reset");
    paragraph(kit,
              "Challenge: set water to 0.25. Can more light increase the rate? Apply, Run, then "
              "restore water and compare. Fractions and rate are normalized teaching values.",
              15, column);
  } else if (id == "biology_lab") {
    paragraph(kit,
              "Aim at the in-room controls and press a controller trigger. Compare "
              "water-limited and CO₂-limited trials.",
              16, column);
  } else if (id == "circuit") {
    fields();
    // Only the exact value "parallel" selects entry 1; a missing or different value shows Series.
    QComboBox* topology = choice(column, {"Series", "Parallel"},
                                 params.value("topology").toString() == "parallel" ? 1 : 0);
    // activated is emitted for a choice by the user, not when code sets the index, so the caller
    // can bring the box in line with the model without starting another topology change.
    QObject::connect(topology, qOverload<int>(&QComboBox::activated), topology,
                     [act](int index) { act->choose_topology(index); });
    c.circuit_topology_control = topology;
    apply_button("Apply parameters & reset energy");
    const QList<std::pair<QString, QString>> CONNECTIONS = {
        {"switch_closed", "Source switch closed"},
        {"r1_connected", "R1 installed"},
        {"r2_connected", "R2 installed"},
        {"bypass", "Bypass resistor network"}};
    for (const auto& [key, label] : CONNECTIONS) {
      QCheckBox* box = toggle(column, label, params.value(key).toBool());
      // Unlike activated, toggled also fires when code changes the box, so an update from the
      // model has to block signals or it calls set_connection again. The init capture k = key is
      // needed because a structured binding cannot be captured directly before C++20.
      QObject::connect(box, &QCheckBox::toggled, box,
                       [act, k = key](bool on) { act->set_connection(k, on); });
      c.connection_controls.insert(key, box);
    }
    button("Capture circuit comparison", [act] { act->capture_comparison(); });
  } else if (id == "solar") {
    add(column, kit.text("Playable experiments", 20, column));
    QComboBox* scenarios = choice(column, SOLAR_SCENARIOS, 0);
    // activated also fires when the current entry is picked again, so the same scenario can be
    // rerun. The index check keeps the prompt from being started as a scenario.
    QObject::connect(scenarios, qOverload<int>(&QComboBox::activated), scenarios,
                     [act, scenarios](int index) {
                       if (index > 0) act->start_solar_scenario(scenarios->itemText(index));
                     });
    add(column, kit.text("Choose a 12 V DC appliance", 16, column));
    // A missing load_kind counts as a lamp, and so does an unknown value: only "fan" and "pump"
    // lead to entries 1 and 2.
    const QString kind = params.value("load_kind", "lamp").toString();
    const int appliance = kind == "fan" ? 1 : kind == "pump" ? 2 : 0;
    QComboBox* appliances = choice(column, SOLAR_APPLIANCES, appliance);
    QObject::connect(appliances, qOverload<int>(&QComboBox::activated), appliances,
                     [act](int index) { act->select_solar_load(index); });
    paragraph(kit,
              "Appliances use the adjustable demand below. Fan speed, light and water motion "
              "show delivered-power fraction; motor startup and pump hydraulics are not solved.",
              15, column);
    fields();
    apply_button("Apply & reset energy");
    const QList<std::pair<QString, QString>> CONNECTIONS = {
        {"pv_connected", "Panel → controller"},
        {"battery_connected", "Battery ↔ controller"},
        {"load_connected", "Controller → DC load"},
        {"polarity_ok", "Correct battery polarity"}};
    for (const auto& [key, label] : CONNECTIONS) {
      QCheckBox* box = toggle(column, label, params.value(key).toBool());
      QObject::connect(box, &QCheckBox::toggled, box,
                       [act, k = key](bool on) { act->set_connection(k, on); });
      // Stored under the parameter key, so a scenario that changes a connection can find the
      // matching box.
      c.connection_controls.insert(key, box);
    }
    button("Capture solar comparison", [act] { act->capture_comparison(); });
  } else if (id == "gravity") {
    fields();
    apply_button("Apply & reset");
    // Called while the panel is still being built: the new controls have not been returned yet, so
    // the handler cannot reach this panel's widgets through them.
    actions.fit_gravity();
  } else if (id == "orbits") {
    paragraph(kit, PLANET_CREDIT, 13, column);
    button("Show whole solar system", [act] { act->inspect_orbital_body(0); });
    // The touch layout has no zoom buttons. The factors are reciprocal, 1.25 · 0.8 = 1, so one
    // step out and one step in cancel out unless a zoom limit intervenes.
    if (!kit.mobile_ui) {
      button("Zoom out −", [act] { act->zoom_view(1.25); });
      button("Zoom in +", [act] { act->zoom_view(0.8); });
    }
    QCheckBox* rotate = toggle(column, "Rotate with drag / swipe", in.orbit_rotate_drag);
    QObject::connect(rotate, &QCheckBox::toggled, rotate,
                     [act](bool on) { act->set_orbit_rotate_drag(on); });
    paragraph(kit,
              "Click any planet to focus and follow it, then zoom in. Rotate mode or right-drag "
              "turns around that planet. Turn Rotate mode off to drag across the map; panning "
              "releases focus.",
              15, column);
    paragraph(kit,
              "Controls: drag or swipe rotates; middle-drag or Shift-drag pans; the wheel or the "
              "zoom buttons change magnification; \"Show whole solar system\" restores the "
              "overview.",
              15, column);
    paragraph(kit,
              "Sun → Mercury → Venus → Earth → Mars → Jupiter → Saturn → Uranus → Neptune → "
              "Pluto (dwarf)",
              15, column);
    paragraph(kit, "Inspect a body (drag to move; wheel to zoom)", 15, column);
    // The index is passed on unchanged, so this order must match inspect_orbital_body: 0 is the
    // whole system, 1 the Sun, BODIES[i] sits at i + 2, and the Moon comes last. Inserting an
    // entry shifts those behind it.
    QStringList bodies = {"Whole solar system", "Sun"};
    for (const orbit_model::body& b : orbit_model::BODIES)
      bodies << (QString(b.name) == "Pluto" ? QString("Pluto · dwarf planet") : QString(b.name));
    bodies << "Earth's Moon";
    QComboBox* body_choice = choice(column, bodies, 0);
    QObject::connect(body_choice, qOverload<int>(&QComboBox::activated), body_choice,
                     [act](int index) { act->inspect_orbital_body(index); });
    paragraph(kit,
              "Run advances every orbit at its documented period. Pause freezes time; Step "
              "advances one Earth day. Try 1000 days/second for outer planets. Reset returns to "
              "the illustrative starting alignment.",
              15, column);
    add(column, kit.text("Time acceleration · Earth days / real second", 16, column));
    auto* days = new QDoubleSpinBox(column);
    days->setObjectName("OrbitDaysPerSecond");
    // Decimals come before the range because the spin box rounds its limits to the current
    // decimals, and the range comes before the value because the default maximum of 99.99 would
    // cut down a larger stored rate.
    days->setDecimals(1);
    days->setRange(ORBIT_RATE_MIN, ORBIT_RATE_MAX);
    days->setSingleStep(0.1);
    // Without this, typing 250 would report 2, 25 and 250 in turn, and the orbits would briefly
    // run at each rate. Now the value is reported on Enter or when the focus leaves.
    days->setKeyboardTracking(false);
    days->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    days->setValue(in.orbit_days_per_second);
    QObject::connect(days, qOverload<double>(&QDoubleSpinBox::valueChanged), days,
                     [act](double value) { act->set_orbit_days_per_second(value); });
    add(column, days);
    c.orbital_rate_control = days;
  } else if (id == "heart") {
    fields();
    apply_button("Apply & reset");
    paragraph(kit,
              "Blue: oxygen-poor blood\nRed: oxygen-rich blood\nArrows: direction of "
              "circulation\nRight heart appears on your left.",
              15, column);
  } else if (id == "molecules") {
    add(column, kit.text("Choose a documented structure", 16, column));
    // Names are listed in the order of MOLECULES, so the chosen index can be used directly as a
    // position in that list.
    QStringList names;
    for (const QString& molecule : molecule_data::MOLECULES)
      names << molecule_data::structure(molecule).value("name").toString();
    // indexOf gives -1 for a missing or unknown molecule; the maximum with 0 turns that into the
    // first entry.
    QComboBox* molecules =
        choice(column, names,
               std::max<qsizetype>(
                   0, molecule_data::MOLECULES.indexOf(params.value("molecule").toString())));
    QObject::connect(molecules, qOverload<int>(&QComboBox::activated), molecules,
                     [act](int index) { act->choose_molecule(index); });
    c.molecule_choice = molecules;
    paragraph(kit,
              "H · hydrogen · Z = 1\nC · carbon · Z = 6\nO · oxygen · Z = 8\nSphere sizes are "
              "symbolic. No reactions or electron trajectories are simulated.",
              15, column);
  }

  // Common tail.
  if (id != "molecules") {
    add(column, kit.text(id == "earth_science" ? QString("Model minutes per real second")
                         : id == "orbits"      ? QString("Use days/second above")
                                               : QString("Simulation seconds per real second"),
                         13, column));
    if (const auto range = rate_slider_range(id)) {
      auto* slider = new step_slider(range->first, range->second, RATE_STEP, column);
      slider->setObjectName("RateSlider");
      // Set before connecting, so showing the stored rate does not call set_time_scale.
      slider->set_real_value(in.time_scale);
      QObject::connect(slider, &step_slider::real_value_changed, slider,
                       [act](double rate) { act->set_time_scale(rate); });
      add(column, slider);
      c.rate_slider = slider;
    }
  }
  static const QStringList WITH_MECHANISM = {"plants",    "biology_lab", "circuit",
                                             "molecules", "solar",       "robotics"};
  // The explanation starts empty and is filled in later through c.mechanism. The other studios
  // never assign that member here, so code that writes to it must allow for its absence.
  if (WITH_MECHANISM.contains(id)) {
    add(column, kit.text("How it works", 20, column));
    c.mechanism = paragraph(kit, "", 15, column);
  }
  // The readings live in the readout, not in the scrolling column, and start empty; the text is
  // written while the studio runs.
  QLabel* readings = kit.text("", 17, readout);
  readings->setObjectName("Readings");
  // Lets clicks and drags pass through the text, so the label does not block whatever lies beneath
  // it.
  readings->setAttribute(Qt::WA_TransparentForMouseEvents);
  readings->setWordWrap(true);
  layout_of(readout)->addWidget(readings);
  readings->show();  // at once: the readout box is sized from what it shows
  c.readings = readings;
  c.selection = paragraph(kit,
                          id == "heart" ? QString("Click a chamber to inspect its pathway.")
                                        : QString("Click an object to inspect it."),
                          15, column);
  button("Scientific notes & sources", [act] { act->show_science(); });
  // Save and Load get a column of their own, built with kit.button directly because the local
  // helper would parent the buttons to the main column. Zero margins keep them aligned with the
  // buttons above.
  auto* store_column = new QWidget(column);
  auto* store_layout = new QVBoxLayout(store_column);
  store_layout->setContentsMargins(0, 0, 0, 0);
  store_layout->addWidget(kit.button(
      "Save studio", [act] { act->save_studio(); }, store_column));
  store_layout->addWidget(kit.button(
      "Load studio", [act] { act->load_studio(); }, store_column));
  add(column, store_column);
  // Only these studios have a plotted quantity. The caption states what the samples mean, so it
  // must change together with the value that is sampled.
  if (id == "gravity" || id == "solar" || id == "circuit") {
    auto* plot = new metric_plot(column);
    add(column, plot);
    c.plot = plot;
    add(column, kit.text(id == "gravity" ? QString("Height (m) versus time (s)")
                         : id == "solar" ? QString("Stored energy (J) versus time (s)")
                                         : QString("Current (A) versus time (s)"),
                         13, column));
  }
  // Comes last, but still before the controls are returned, so the handler has to draw from the
  // model and not from this panel's widgets.
  if (id == "circuit" || id == "molecules") actions.refresh_geometry();
  c.toast = id == "orbits" ? TOAST_ORBITS : TOAST_STUDIO;
  return c;
}
