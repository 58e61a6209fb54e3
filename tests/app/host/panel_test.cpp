// The studio panels built from real models: fields from each model's parameters, the studio's
// own controls wired to the host's actions, the common tail; the gear lab's panel, frame step
// and project save; the studio save round trip.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "app/gear_lab.h"
#include "app/studio_archive.h"
#include "app/studio_panel.h"
#include "engine/core/user_data.h"
#include "models/model_factory.h"
#include "models/studio_storage.h"
#include "recording_actions.h"

namespace {

// Finds a button by its visible label. The label goes through panel_kit::literal first because Qt
// reads a single & in a button's text as a shortcut mark, and labels such as "Apply parameters &
// reset energy" contain one. Returns null when no button matches; most callers click the result
// directly, so their labels must match the panel's exactly.
QPushButton* button_named(QWidget* root, const QString& label) {
  for (QPushButton* b : root->findChildren<QPushButton*>())
    if (b->text() == panel_kit::literal(label)) return b;
  return nullptr;
}

// The search is recursive, so labels nested in rows or groups below `root` are found too.
QStringList labels_of(QWidget* root) {
  QStringList texts;
  for (QLabel* l : root->findChildren<QLabel*>()) texts << l->text();
  return texts;
}

// One studio's panel built outside the host: two bare widgets receive the controls, a recorder
// stands in for the host, and the model is kept so tests can compare it with the fields.
// `activity` and `model` in the inputs are overwritten here; callers set just the other inputs.
// Calls made during the build are already in `actions` when the constructor returns.
struct built_panel {
  QWidget column, readout;
  recording_actions actions;
  simulation_ptr model;
  studio_controls controls;
  built_panel(const QString& id, studio_panel::inputs in = {}) {
    // "biology_lab" is a panel without a model id of its own here, so it is built on the plants
    // model.
    model = model_factory::make_model(id == "biology_lab" ? "plants" : id);
    in.activity = id;
    in.model = model;
    controls = studio_panel::build(in, panel_kit::plain(), actions, &column, &readout);
  }
};

// Compares each built panel with the studio's field table and with its model, then checks which
// optional controls that studio has. A new studio has to be added to the list and to the
// conditions at the end of the loop.
TEST(studio_panel_test, every_studio_gets_its_fields_from_its_model) {
  const QStringList STUDIOS = {"robotics",    "aeronautics", "earth_science", "plants",
                               "biology_lab", "circuit",     "solar",         "gravity",
                               "orbits",      "heart",       "molecules"};
  for (const QString& id : STUDIOS) {
    studio_panel::inputs in;
    // Given to every studio, but expected to show just in the robotics fields: x is the shoulder
    // angle, y the elbow angle.
    in.robot_target = QPointF(-20, 30);
    built_panel p(id, in);
    const QList<studio_fields::entry> entries = studio_fields::for_studio(id);
    // Equal counts come first: with the lookup by key below, they also rule out a field that the
    // table does not name.
    ASSERT_EQ(p.controls.fields.size(), entries.size()) << id.toStdString();
    for (const studio_fields::entry& entry : entries) {
      parameter_field* field = p.controls.fields.value(entry.key);
      ASSERT_TRUE(field) << entry.key.toStdString();
      EXPECT_TRUE(p.model->parameters.contains(entry.key)) << entry.key.toStdString();
      EXPECT_EQ(field->minimum(), entry.minimum);
      EXPECT_EQ(field->maximum(), entry.maximum);
      double expected = p.model->parameters.value(entry.key).toDouble();
      // The robot's angle fields show the pose asked for, not the angles the model holds at the
      // moment.
      if (id == "robotics" && entry.key == "shoulder_deg") expected = -20;  // the target pose
      if (id == "robotics" && entry.key == "elbow_deg") expected = 30;
      // A field snaps to its step, so it may differ from the model's value by up to half a step:
      // 0.25 for a step of 0.5.
      EXPECT_NEAR(field->value(), expected, entry.step / 2) << entry.key.toStdString();
      // The panel also hands back the text each field showed when built, under the same key as the
      // field.
      EXPECT_EQ(p.controls.field_text.value(entry.key), field->text());
      EXPECT_TRUE(labels_of(&p.column).contains(entry.label));
    }
    // The common tail.
    EXPECT_TRUE(p.controls.readings && p.controls.readings->parent() == &p.readout);
    EXPECT_TRUE(p.controls.selection);
    EXPECT_TRUE(button_named(&p.column, "Save studio") && button_named(&p.column, "Load studio"));
    // Orbits sets its speed in days per second through orbital_rate_control, and the molecules
    // clock ignores the rate, so neither gets this slider. The bool casts turn "is there such a
    // control" into a value that can be compared.
    EXPECT_EQ(bool(p.controls.rate_slider), id != "orbits" && id != "molecules")
        << id.toStdString();
    EXPECT_EQ(bool(p.controls.plot), id == "gravity" || id == "solar" || id == "circuit");
    EXPECT_EQ(bool(p.controls.mechanism),
              QStringList({"plants", "biology_lab", "circuit", "molecules", "solar", "robotics"})
                  .contains(id));
    EXPECT_EQ(p.controls.toast,
              id == "orbits" ? studio_panel::TOAST_ORBITS : studio_panel::TOAST_STUDIO);
  }
}

// Works the controls as a player would and compares the recorder's list, order included. Each
// block builds a fresh panel, so its list starts with whatever that build itself asked for.
TEST(studio_panel_test, controls_call_the_host) {
  {
    built_panel p("circuit");
    EXPECT_EQ(p.actions.calls, QStringList({"refresh_geometry"}));  // the exhibit's topology
    p.controls.connection_controls.value("bypass")->setChecked(true);
    // Emitting activated imitates the player's pick: Qt sends that signal for a user's choice, not
    // when code sets the index.
    p.controls.circuit_topology_control->activated(1);
    button_named(&p.column, "Apply parameters & reset energy")->click();
    button_named(&p.column, "Capture circuit comparison")->click();
    // mid(1) skips the refresh_geometry call that the build made. Booleans are recorded as 0 or 1,
    // hence "bypass,1".
    EXPECT_EQ(p.actions.calls.mid(1), QStringList({"set_connection(bypass,1)", "choose_topology(1)",
                                                   "apply_parameters", "capture_comparison"}));
  }
  {
    built_panel p("solar");
    // The two lists are told apart by their order in the panel: scenarios first, loads second.
    // Adding a list before them shifts these indexes.
    QList<QComboBox*> choices = p.column.findChildren<QComboBox*>();
    ASSERT_EQ(choices.size(), 2);
    choices[0]->activated(0);  // "Choose and run…" does nothing
    choices[0]->activated(2);
    choices[1]->activated(2);
    // The solar slider's top position stands for 120 model seconds per real second; the host
    // receives the rate, not the slider's position.
    p.controls.rate_slider->setValue(p.controls.rate_slider->maximum());
    EXPECT_EQ(p.actions.calls, QStringList({"start_solar_scenario(Night on battery)",
                                            "select_solar_load(2)", "set_time_scale(120)"}));
  }
  {
    built_panel p("robotics");
    button_named(&p.column, "Try left pickup")->click();
    button_named(&p.column, "Home arm")->click();
    button_named(&p.column, "Apply target")->click();
    EXPECT_EQ(p.actions.calls,
              QStringList({"run_robot_sample(-55,-100)", "home_arm", "apply_parameters"}));
  }
  {
    studio_panel::inputs in;
    // A value unlike the usual 8 days per second shows that the control starts from the inputs.
    in.orbit_days_per_second = 5000;
    built_panel p("orbits", in);
    EXPECT_EQ(p.controls.orbital_rate_control->value(), 5000);
    QComboBox* bodies = p.column.findChildren<QComboBox*>().value(0);
    ASSERT_EQ(bodies->count(), 12);
    EXPECT_EQ(bodies->itemText(10), "Pluto · dwarf planet");
    EXPECT_EQ(bodies->itemText(11), "Earth's Moon");
    bodies->activated(11);
    // A factor below one zooms in.
    button_named(&p.column, "Zoom in +")->click();
    EXPECT_EQ(p.actions.calls, QStringList({"inspect_orbital_body(11)", "zoom_view(0.8)"}));
  }
  {
    built_panel p("gravity");
    // Nothing is clicked here: building the gravity panel is itself what asks for the fit.
    EXPECT_EQ(p.actions.calls, QStringList({"fit_gravity"}));
  }
  {
    studio_panel::inputs in;
    built_panel p("molecules", in);
    EXPECT_EQ(p.controls.molecule_choice->itemText(1), "Carbon dioxide · CO₂");
  }
}

// Two separate rules: giving the slider its starting rate must not call the host, and the touch
// kit leaves out the zoom buttons.
TEST(studio_panel_test, slider_shows_the_rate_and_touch_layout_drops_zoom_buttons) {
  studio_panel::inputs in;
  in.time_scale = 1.5;
  built_panel p("gravity", in);
  EXPECT_DOUBLE_EQ(p.controls.rate_slider->real_value(), 1.5);
  EXPECT_TRUE(p.actions.calls.filter("set_time_scale").isEmpty());  // showing is not moving

  // Built by hand because built_panel always uses the plain kit.
  QWidget column, readout;
  recording_actions actions;
  panel_kit kit = panel_kit::plain();
  kit.mobile_ui = true;
  in.activity = "orbits";
  in.model = model_factory::make_model("orbits");
  studio_panel::build(in, kit, actions, &column, &readout);
  EXPECT_FALSE(button_named(&column, "Zoom in +"));
  // The button for the whole view stays in the touch layout; just the zoom step is dropped.
  EXPECT_TRUE(button_named(&column, "Show whole solar system"));
}

// Holds the state that the gear functions take by reference and change: rows, time of the last
// row, and settings. googletest makes a new object for each test, so none of it carries over.
class gear_lab_test : public testing::Test {
 protected:
  void SetUp() override {
    QDir folder(user_data::folder());
    // Saved files outlive a test, so they are removed first; refused_load_changes_nothing depends
    // on finding no project.
    for (const QString& name : folder.entryList(QDir::Files)) folder.remove(name);
  }
  simulation_ptr model = model_factory::make_model("gears");
  QVariantList history;
  double sample_time = 0.0;
  QVariantMap settings{{"light_theme", false}, {"time_scale", 0.5}};
};

TEST_F(gear_lab_test, half_speed_records_a_row_every_0_4_real_seconds_while_running) {
  // A new model starts paused.
  for (int frame = 0; frame < 60; ++frame)  // paused: no rows
    gear_lab::frame_step(*model, 1.0 / 60, settings, history, sample_time);
  EXPECT_TRUE(history.isEmpty());
  model->resume();
  // Each frame adds 1/120 model second, so a 0.2 s gap takes 24 frames and 600 frames give 25
  // rows. If rounding leaves the sum a hair short, a row waits for a 25th frame and 24 rows
  // result; the bounds below allow both.
  for (int frame = 0; frame < 600; ++frame)  // 10 real s = 5 model s
    gear_lab::frame_step(*model, 1.0 / 60, settings, history, sample_time);
  EXPECT_NEAR(model->elapsed, 5.0, 1e-9);
  EXPECT_GE(history.size(), 24);
  EXPECT_LE(history.size(), 25);
  EXPECT_EQ(history.back().toMap().value("time_s").toDouble(), sample_time);
}

TEST_F(gear_lab_test, separating_resets_empties_the_history_and_transmits_nothing) {
  // A row put in by hand, so that an emptied history can be told from one that never had rows.
  history = {QVariantMap{{"time_s", 1.0}}};
  EXPECT_EQ(gear_lab::toggle_mesh(*model, history),
            "Output gear separated: no speed or torque is transmitted.");
  EXPECT_TRUE(history.isEmpty());
  EXPECT_FALSE(model->parameters.value("assembled").toBool());
  EXPECT_EQ(model->measurements().value("output_power_w").toDouble(), 0.0);
  EXPECT_EQ(gear_lab::toggle_mesh(*model, history),
            "Gears meshed at the common-module center distance.");
}

// The loading side starts with different values everywhere, so each match must have come from the
// file.
TEST_F(gear_lab_test, project_round_trip_replaces_progress_and_defaults_the_speed) {
  model->resume();
  for (int frame = 0; frame < 120; ++frame)
    gear_lab::frame_step(*model, 1.0 / 60, settings, history, sample_time);
  // Changed after the run, so it affects what is saved but not the elapsed time, which is 1 s from
  // 120 frames at half speed.
  settings.insert("time_scale", 1.25);
  QVariantMap progress{{"gears_opened", true}};
  ASSERT_EQ(gear_lab::save_project(*model, history, settings, progress), gear_lab::SAVED_TOAST);

  auto other = model_factory::make_model("gears");
  QVariantList loaded_history;
  QVariantMap loaded_settings{{"time_scale", 0.5}};
  QVariantMap loaded_progress{{"heart_opened", true}};
  // An empty string means success; otherwise the text is the message for the player.
  ASSERT_EQ(gear_lab::load_project(*other, loaded_history, loaded_settings, loaded_progress), "");
  EXPECT_NEAR(other->elapsed, model->elapsed, 1e-9);
  // The model was running when saved, yet a loaded one waits for the player to start it.
  EXPECT_TRUE(other->paused);
  EXPECT_EQ(loaded_history.size(), history.size());
  EXPECT_EQ(loaded_progress, progress);  // replaced, not merged
  EXPECT_DOUBLE_EQ(loaded_settings.value("time_scale").toDouble(), 1.25);

  // A missing value gives the default 0.5, 7.0 is cut to the maximum 2.0, and text is not
  // converted: "1.0" also gives the default.
  EXPECT_DOUBLE_EQ(gear_lab::time_scale_from(QVariant()), 0.5);
  EXPECT_DOUBLE_EQ(gear_lab::time_scale_from(7.0), 2.0);
  EXPECT_DOUBLE_EQ(gear_lab::time_scale_from("1.0"), 0.5);
}

TEST_F(gear_lab_test, refused_load_changes_nothing) {
  QVariantMap progress{{"heart_opened", true}};
  const QString message = gear_lab::load_project(*model, history, settings, progress);
  EXPECT_FALSE(message.isEmpty());
  EXPECT_EQ(progress, QVariantMap({{"heart_opened", true}}));
}

TEST_F(gear_lab_test, panel_has_five_fields_graph_and_speed_slider) {
  QWidget column, readout;
  recording_actions actions;
  studio_controls c =
      gear_lab::build_panel(*model, 0.5, panel_kit::plain(), actions, &column, &readout);
  // The expected keys are in alphabetical order.
  EXPECT_EQ(c.fields.keys(), QStringList({"driven_teeth", "driver_teeth", "efficiency",
                                          "omega_rad_s", "torque_nm"}));
  EXPECT_TRUE(c.graph && c.readings);
  EXPECT_DOUBLE_EQ(c.rate_slider->real_value(), 0.5);
  // The slider's lowest position is a rate of 0.05, not zero, so the slider cannot stop the clock.
  c.rate_slider->setValue(0);
  button_named(&column, "Mesh / separate gears")->click();
  button_named(&column, "Load gears")->click();
  EXPECT_EQ(actions.calls,
            QStringList({"set_gear_time_scale(0.05)", "toggle_mesh", "load_project"}));
}

// Derived for the emptied save folder; the gear members go unused.
class studio_archive_test : public gear_lab_test {};

TEST_F(studio_archive_test, save_then_load_round_trips_state_samples_rates_and_merges_progress) {
  auto solar = model_factory::make_model("solar");
  solar->resume();
  solar->step(30.0);
  // The last sample is at 30 s, the model's own time after the step, so the samples count as
  // current and are kept.
  QVariantList samples = {QVariantList{0.0, 180000.0}, QVariantList{30.0, 179000.0}};
  ASSERT_EQ(studio_archive::save("solar", *solar, samples, 60.0, 5000.0, {{"solar_opened", true}}),
            studio_archive::SAVED_TOAST);

  auto fresh = model_factory::make_model("solar");
  const studio_archive::loaded back = studio_archive::load("solar", *fresh);
  ASSERT_EQ(back.error, "");
  EXPECT_DOUBLE_EQ(fresh->elapsed, 30.0);
  EXPECT_TRUE(fresh->paused);
  EXPECT_EQ(back.samples, samples);
  EXPECT_DOUBLE_EQ(back.time_scale, 60.0);
  EXPECT_DOUBLE_EQ(back.orbit_days_per_second, 5000.0);
  EXPECT_EQ(back.progress.value("solar_opened"), true);
}

TEST_F(studio_archive_test, stale_samples_never_block_a_save_and_robot_has_none) {
  // A new model is at 0 s while the samples below reach 1 s, which marks them as stale.
  auto gravity = model_factory::make_model("gravity");
  // Samples from a run the model no longer has (it was reset elsewhere).
  QVariantList samples = {QVariantList{0.0, 10.0}, QVariantList{1.0, 5.0}};
  EXPECT_EQ(studio_archive::save("gravity", *gravity, samples, 1.0, 8.0, {}),
            studio_archive::SAVED_TOAST);
  // save takes the list by reference and empties the caller's copy, so the plot starts afresh too.
  EXPECT_TRUE(samples.isEmpty());

  auto robot = model_factory::make_model("robotics");
  QVariantList none;
  // The store refuses studios it does not keep; its message is what the toast shows.
  const QString refused = studio_archive::save("robotics", *robot, none, 1.0, 8.0, {});
  EXPECT_NE(refused, studio_archive::SAVED_TOAST);
  EXPECT_FALSE(refused.isEmpty());
  EXPECT_FALSE(studio_archive::load("robotics", *robot).error.isEmpty());
  // Nothing has been saved for the heart since SetUp emptied the folder.
  const studio_archive::loaded missing = studio_archive::load("heart", *robot);
  EXPECT_FALSE(missing.error.isEmpty());
}

}  // namespace

namespace {

// The order of the rules shows in the rows: 2*5 is evaluated to 10, 7.3 goes to the nearest half,
// 7.5, and 1000 and -4 stop at the limits 30 and 1. Text that is no expression keeps the former
// value, 12.
TEST(parameter_field_test, typed_text_is_evaluated_clamped_and_snapped) {
  const studio_fields::entry entry{"height_m", "Release height · m", 1, 30, 0.5};
  struct row {
    const char* typed;
    double expected;
  };
  const row ROWS[] = {{"2*5", 10.0}, {"7.3", 7.5}, {"1000", 30.0}, {"-4", 1.0}, {"oops", 12.0}};
  for (const row& r : ROWS) {
    // A new field for each row, so "oops" falls back to 12 and not to the previous row's result.
    parameter_field field(entry);
    field.setValue(12.0);
    // setText does not count as finished editing in Qt, so the test calls commit itself.
    field.findChild<QLineEdit*>()->setText(r.typed);
    EXPECT_DOUBLE_EQ(field.commit(), r.expected) << r.typed;
  }
}

}  // namespace
