// The invention workshop through the real controller: its tabs and editors for kinds and
// missions, typed arithmetic, tests and the journal record, the designs library against a data
// folder, opening set-ups in their studios, and the session record's draft.
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QPlainTextEdit>

#include "app/session_autosave.h"
#include "engine/ui/confirmation_dialog.h"
#include "inventions/invention_storage.h"
#include "inventions/studio_snapshot.h"
#include <QKeyEvent>
#include <ctime>
#include "missions_test_support.h"
#include "world/galaxy_studio.h"

using namespace missions_test;

namespace {

// The game is a local of each test and not part of the fixture, so one test can run several
// sessions in turn, as the session record test does.
class workshop_test : public data_folder_test {};

QStringList editor_keys(invention_workshop& w) { return w.editors.controls.keys(); }

// The result is null when the current kind has no such key or its editor is of another type, and
// callers use it unchecked. The set of editors changes with the kind, so look the box up again
// after a switch.
arithmetic_spin_box* spin(invention_workshop& w, const QString& key) {
  return qobject_cast<arithmetic_spin_box*>(w.editors.controls.value(key).data());
}

QComboBox* choice(invention_workshop& w, const QString& key) {
  return qobject_cast<QComboBox*>(w.editors.controls.value(key).data());
}

QCheckBox* toggle(invention_workshop& w, const QString& key) {
  return qobject_cast<QCheckBox*>(w.editors.controls.value(key).data());
}

// The editor labels shown in the editors column, in order.
QStringList column_labels(invention_workshop& w) {
  QStringList out;
  // Only direct children are taken, so labels that sit inside other widgets of the column do not
  // get into the list.
  for (QLabel* l : w.fields_column->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
    if (!l->isHidden() || l->isVisibleTo(w.fields_column)) out << l->text();
  return out;
}

// The text goes in as key strokes over the selected old text. No Enter follows, so it stays
// uncommitted until something commits it or reads the editors.
void type_into(arithmetic_spin_box* box, const QString& text) {
  field_of(box)->selectAll();
  QTest::keyClicks(field_of(box), text);
}

}  // namespace

TEST_F(workshop_test, starts_as_a_free_solar_experiment_and_switches_kinds) {
  game g;
  invention_workshop& w = g.workshop();
  EXPECT_EQ(w.kind, "solar");
  EXPECT_EQ(w.parameters, invention_engine::defaults("solar"));
  EXPECT_TRUE(w.active_mission.isEmpty());
  EXPECT_DOUBLE_EQ(w.duration->value(), 60.0);
  EXPECT_EQ(w.kind_choice->currentText(), "Solar power system");
  EXPECT_EQ(w.kind_choice->itemText(w.kind_choice->count() - 1), "Galaxy observation setup");
  EXPECT_EQ(w.mode_label->text(), invention_workshop::FREE_MODE_LINE);
  EXPECT_EQ(w.tabs->count(), 5);
  EXPECT_EQ(w.tabs->tabText(invention_workshop::JOURNAL_TAB), "Journal");
  EXPECT_TRUE(w.science_text->text().startsWith("Solar power system\n\nPV = rated power"));
  // Solar: seven fields, four switches, the appliance list.
  EXPECT_EQ(w.editors.controls.size(), 12);
  EXPECT_EQ(toggle(w, "polarity_ok")->text(), "Polarity Ok");
  EXPECT_EQ(choice(w, "load_kind")->currentText(), "lamp");

  // Choosing "Vacuum drop tower" in the list: four spin boxes, the heading, nothing else.
  w.kind_choice->setCurrentIndex(invention_engine::KINDS.indexOf("gravity"));
  // Setting the index from code does not send activated, which Qt keeps for a choice by the user,
  // so the test sends it itself.
  emit w.kind_choice->activated(invention_engine::KINDS.indexOf("gravity"));
  EXPECT_EQ(w.kind, "gravity");
  EXPECT_EQ(editor_keys(w), (QStringList{"gravity_m_s2", "height_m", "mass_kg", "velocity_m_s"}));
  EXPECT_TRUE(column_labels(w).contains(parameter_editors::ASSEMBLE_HEADING));
  EXPECT_EQ(w.fields_column->findChildren<QComboBox*>().size(), 0);
  EXPECT_EQ(w.fields_column->findChildren<QCheckBox*>().size(), 0);
  EXPECT_EQ(w.result->text(), invention_workshop::NEW_KIND_RESULT);

  // Orbits has no editor at all; the duration's range grows to a thousand years.
  w.select_kind("orbits");
  EXPECT_TRUE(w.editors.controls.isEmpty());
  EXPECT_DOUBLE_EQ(w.duration->maximum(), invention_engine::MAX_ORBITS_DURATION_S);
  // Unknown kinds change nothing.
  w.select_kind("time_machine");
  EXPECT_EQ(w.kind, "orbits");
}

TEST_F(workshop_test, editors_show_snapped_values_whole_teeth_and_key_words) {
  game g;
  invention_workshop& w = g.workshop();
  w.select_kind("gears");
  // pi rad/s on the 0.1 grid counted from -20.
  EXPECT_EQ(spin(w, "omega_rad_s")->text(), "3.1");
  EXPECT_DOUBLE_EQ(w.read_editors().value("omega_rad_s").toDouble(), 3.1);
  EXPECT_EQ(spin(w, "driver_teeth")->decimals(), 0);
  type_into(spin(w, "driven_teeth"), "40.6");
  // Teeth are whole numbers, so the typed 40.6 is rounded to 41 when the editors are read.
  EXPECT_DOUBLE_EQ(w.read_editors().value("driven_teeth").toDouble(), 41.0);
  EXPECT_EQ(toggle(w, "assembled")->text(), "Assembled");
  // A value beyond the field's range is kept within it.
  type_into(spin(w, "torque_nm"), "500");
  EXPECT_DOUBLE_EQ(w.read_editors().value("torque_nm").toDouble(), 100.0);
  for (const auto& [key, words] : std::vector<std::pair<QString, QString>>{
           {"load_kind", "Load Kind"}, {"pv_connected", "Pv Connected"}, {"switch_closed", "Switch Closed"}})
    EXPECT_EQ(parameter_editors::key_words(key), words);
}

TEST_F(workshop_test, typed_arithmetic_goes_through_the_evaluator_and_saves_leave_it_alone) {
  game g;
  invention_workshop& w = g.workshop();
  // Orbits is chosen first because its duration reaches far enough: 91.314 * 86400 is 7889529.6 s.
  w.select_kind("orbits");
  type_into(w.duration, "91.314*86400");
  w.duration->commit_typed_text();
  EXPECT_DOUBLE_EQ(w.duration->value(), 7889529.6);
  w.select_kind("gravity");
  // The caret means a power here: 0.5 * 9.81 * 4 is 19.62.
  type_into(spin(w, "height_m"), "0.5*9.81*2^2");
  // The session record reads the evaluated value but leaves the typed text in the field.
  const QVariantMap draft = w.capture();
  EXPECT_DOUBLE_EQ(draft.value("parameters").toMap().value("height_m").toDouble(), 19.62);
  EXPECT_EQ(field_of(spin(w, "height_m"))->text(), "0.5*9.81*2^2");
  // A test commits it.
  EXPECT_DOUBLE_EQ(w.read_editors().value("height_m").toDouble(), 19.62);
  EXPECT_EQ(field_of(spin(w, "height_m"))->text(), "19.62");
  // Anything the evaluator refuses keeps the previous value.
  type_into(spin(w, "height_m"), "system(\"ls\")");
  EXPECT_DOUBLE_EQ(w.read_editors().value("height_m").toDouble(), 19.62);
}

TEST_F(workshop_test, missions_lock_their_conditions_and_free_mode_releases_them) {
  game g;
  invention_workshop& w = g.workshop();
  w.start_mission("drop_timing");
  EXPECT_EQ(w.kind, "gravity");
  EXPECT_EQ(w.mode_label->text(), "Mission: Time a two-second vacuum drop");
  EXPECT_EQ(w.tabs->currentIndex(), invention_workshop::BUILD_TAB);
  for (const char* key : {"gravity_m_s2", "velocity_m_s", "mass_kg"}) {
    EXPECT_TRUE(spin(w, key)->isReadOnly()) << key;
    // Exactly three labels carry the suffix, one for each fixed condition, so the height, which
    // the player has to find, is not marked.
    EXPECT_TRUE(column_labels(w).filter(parameter_editors::LOCKED_SUFFIX).size() == 3);
  }
  EXPECT_FALSE(spin(w, "height_m")->isReadOnly());
  EXPECT_DOUBLE_EQ(w.duration->value(), 6.0);
  EXPECT_FALSE(w.duration->isEnabled());
  EXPECT_EQ(w.result->text(), invention_engine::mission("drop_timing").brief);

  w.free_mode();
  EXPECT_TRUE(w.active_mission.isEmpty());
  for (const char* key : {"gravity_m_s2", "velocity_m_s", "mass_kg"}) EXPECT_FALSE(spin(w, key)->isReadOnly());
  // Leaving the mission opens the fields but does not reset them: gravity, mass and the 6 s
  // duration remain as the mission set them.
  EXPECT_DOUBLE_EQ(w.parameters.value("gravity_m_s2").toDouble(), 9.81);
  EXPECT_DOUBLE_EQ(w.parameters.value("mass_kg").toDouble(), 1.0);
  EXPECT_DOUBLE_EQ(w.duration->value(), 6.0);
  EXPECT_TRUE(w.duration->isEnabled());
  EXPECT_EQ(w.result->text(), invention_workshop::FREE_MODE_RESULT);

  w.start_mission("orbital_quarter");
  EXPECT_TRUE(w.editors.controls.isEmpty());
  EXPECT_DOUBLE_EQ(w.duration->value(), 86400.0);
  // The duration stays open in this mission, unlike in the drop, since orbits has no other control
  // the player could change.
  EXPECT_TRUE(w.duration->isEnabled());

  w.start_mission("cloudy_lights");
  EXPECT_EQ(choice(w, "load_kind")->currentText(), "lamp");
  // A list has no read-only state as a spin box has, so a fixed choice is locked by disabling it.
  EXPECT_FALSE(choice(w, "load_kind")->isEnabled());
  EXPECT_TRUE(column_labels(w).contains("Load Kind"));
  // Only the appliance is fixed among these controls. The switches stay usable, because wiring the
  // system is left to the player.
  for (const QString& key : invention_engine::bools("solar")) EXPECT_TRUE(toggle(w, key)->isEnabled());
  EXPECT_DOUBLE_EQ(w.parameters.value("rated_power_w").toDouble(), 80.0);
  // An unknown mission leaves the workshop as it is.
  w.start_mission("nope");
  EXPECT_EQ(w.active_mission, "cloudy_lights");
}

TEST_F(workshop_test, tests_record_in_the_journal_and_only_a_mission_pass_marks_progress) {
  game g;
  invention_workshop& w = g.workshop();
  // A passing drop under its mission.
  w.start_mission("drop_timing");
  // A fall from 19.62 m at 9.81 m/s² takes the square root of 2 * 19.62 / 9.81, which is 2 s, the
  // time the result reports.
  spin(w, "height_m")->set_snapped_value(19.62);
  w.hypothesis->setText("About 19.6 m for two seconds");
  w.run_test();
  EXPECT_TRUE(w.result->text().startsWith(invention_workshop::PASSED_HEADING + "\n\nFirst contact 2.00000 s"));
  EXPECT_TRUE(w.result->text().contains("Simulated time: 6.0 s"));
  EXPECT_TRUE(w.result->text().endsWith("test recorded; add notes or compare attempts in Journal."));
  EXPECT_TRUE(g.app().progress.value("mission:drop_timing").toBool());
  // The guided mission itself is not completed by the workshop.
  EXPECT_FALSE(g.missions().data.value("completed").toMap().contains("drop_timing"));

  // The same rule met freely: a free experiment, no progress.
  g.app().progress.clear();
  // Free mode keeps the height, so the next run is the same drop and only the missing mission
  // makes the difference.
  w.free_mode();
  w.run_test();
  EXPECT_TRUE(w.result->text().startsWith(invention_workshop::FREE_HEADING));
  EXPECT_TRUE(g.app().progress.isEmpty());

  // A failing mission test.
  w.start_mission("drop_timing");
  // From 5 m the fall takes about 1.01 s, far from the two seconds the mission asks for.
  spin(w, "height_m")->set_snapped_value(5.0);
  w.run_test();
  EXPECT_TRUE(w.result->text().startsWith(invention_workshop::FAILED_HEADING));

  // A test that cannot run is not recorded.
  w.select_kind("aeronautics");
  // The aspect ratio is the span squared over the area: 36 / 20 is 1.8, below the 3 the model
  // needs.
  spin(w, "span_m")->set_snapped_value(6.0);
  spin(w, "area_m2")->set_snapped_value(20.0);
  w.run_test();
  EXPECT_EQ(w.result->text(), "Test could not run: Use aspect ratio ≥ 3: increase span or reduce area.");

  const QVariantList entries = science_journal::load_journal(w.journal_path).value("entries").toList();
  // Four runs leave three entries: the pass, the free run and the failure. The refused wing adds
  // none.
  ASSERT_EQ(entries.size(), 3);
  // Blank design name: the kind's title; the prediction is kept.
  EXPECT_EQ(entries[0].toMap().value("title"), "Vacuum drop tower");
  EXPECT_EQ(entries[0].toMap().value("hypothesis"), "About 19.6 m for two seconds");
  EXPECT_EQ(w.journal->journal_entries.size(), 3);
  // The test session's journal, never the player's.
  EXPECT_EQ(QFileInfo(w.journal_path).fileName(), invention_files::JOURNAL_TEST_MODE);
}

TEST_F(workshop_test, narrow_dialogs_stack_the_build_columns) {
  game g;
  invention_workshop& w = g.workshop();
  w.open();
  auto* box = qobject_cast<QBoxLayout*>(w.columns->layout());
  EXPECT_EQ(box->direction(), QBoxLayout::LeftToRight);
  EXPECT_EQ(w.size(), QSize(1000, 680));
  // The direction follows the width at each resize, in both ways: stacked at 700, side by side
  // again at 900.
  w.resize(700, 600);
  EXPECT_EQ(box->direction(), QBoxLayout::TopToBottom);
  w.resize(900, 600);
  EXPECT_EQ(box->direction(), QBoxLayout::LeftToRight);
  g.frames(2);
  shoot(w, "workshop_offscreen.png");
}

TEST_F(workshop_test, designs_are_saved_updated_in_place_and_loaded) {
  game g;
  invention_workshop& w = g.workshop();
  w.select_kind("circuit");
  // The argument chooses between the two kinds of save: false adds a new design, true replaces the
  // selected one.
  w.save_design(false);
  EXPECT_EQ(w.result->text(), invention_workshop::NAME_NEEDED);
  w.design_name->setText("  Bright lamp ");
  w.save_design(true);
  // A name alone is not enough for an update. Nothing has been saved or loaded yet, so there is no
  // design to replace.
  EXPECT_EQ(w.result->text(), invention_workshop::LOAD_FIRST);

  spin(w, "r1_ohm")->set_snapped_value(12.0);
  w.save_design(false);
  EXPECT_EQ(w.result->text(), "Saved: Bright lamp. Find it under Saved; load, modify and test it again at any time.");
  EXPECT_EQ(w.saved_message->text(), "1 reusable inventions saved on this device.");
  // A new save also selects the design it made, so the update below works without loading it
  // first. The id is kept to show that the update does not change it.
  const QString first_id = w.selected_design_id;
  // An update replaces that design in place.
  spin(w, "r2_ohm")->set_snapped_value(30.0);
  w.duration->setValue(12.5);
  w.save_design(true);
  QVariantList stored = invention_storage::load_library(w.library_path).value("designs").toList();
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored[0].toMap().value("id"), first_id);
  EXPECT_EQ(stored[0].toMap().value("name"), "Bright lamp");
  EXPECT_DOUBLE_EQ(stored[0].toMap().value("parameters").toMap().value("r2_ohm").toDouble(), 30.0);
  EXPECT_DOUBLE_EQ(stored[0].toMap().value("test_seconds").toDouble(), 12.5);
  EXPECT_EQ(w.saved_choice->itemText(0), "Bright lamp — DC circuit");

  // Loading brings the set-up back in free mode.
  w.select_kind("heart");
  w.tabs->setCurrentIndex(invention_workshop::SAVED_TAB);
  w.load_selected_design();
  EXPECT_EQ(w.kind, "circuit");
  EXPECT_DOUBLE_EQ(spin(w, "r2_ohm")->value(), 30.0);
  EXPECT_DOUBLE_EQ(w.duration->value(), 12.5);
  EXPECT_EQ(w.design_name->text(), "Bright lamp");
  EXPECT_EQ(w.tabs->currentIndex(), invention_workshop::BUILD_TAB);
  EXPECT_EQ(w.result->text(), "Loaded Bright lamp. Edit to create a new version or run a fresh test.");
}

TEST_F(workshop_test, a_design_is_deleted_after_the_player_confirms) {
  game g;
  invention_workshop& w = g.workshop();
  w.select_kind("heart");
  for (const char* name : {"First", "Second"}) {
    w.design_name->setText(name);
    w.save_design(false);
  }
  ASSERT_EQ(w.designs.size(), 2);
  w.saved_choice->setCurrentIndex(0);
  // Asked first; keeping it changes nothing.
  w.delete_selected_design();
  ASSERT_TRUE(w.delete_confirmation && w.delete_confirmation->isVisible());
  g.frames(2);
  shoot(g.app(), "workshop_delete_confirmation.png");
  EXPECT_EQ(w.delete_confirmation->text(), "Delete “First” from this device? Its tests stay in the journal.");
  // Cancelling must leave the file as it was. The dialog is asked for anew afterwards, and only
  // its confirmation deletes.
  w.delete_confirmation->cancel();
  EXPECT_EQ(invention_storage::load_library(w.library_path).value("designs").toList().size(), 2);
  w.delete_selected_design();
  w.delete_confirmation->confirm();
  const QVariantList stored = invention_storage::load_library(w.library_path).value("designs").toList();
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored[0].toMap().value("name"), "Second");
  EXPECT_EQ(w.saved_message->text(), "Deleted “First”. 1 saved inventions.");
  EXPECT_EQ(w.saved_choice->count(), 1);
  // The loaded design deleted: an update has nothing to replace.
  w.saved_choice->setCurrentIndex(0);
  w.load_selected_design();
  // An empty text means the deletion succeeded; otherwise the message comes back. The id of the
  // deleted design is cleared with it, so no later update can aim at it.
  EXPECT_EQ(w.delete_design(w.selected_design_id), "");
  EXPECT_TRUE(w.selected_design_id.isEmpty());
  EXPECT_FALSE(w.saved_choice->isEnabled());
  // Never while the library cannot be read.
  put(w.library_path, "{}");
  // The backup is spoiled too, so that no readable copy is left. The text is valid JSON but no
  // library, so parsing alone does not make it acceptable.
  put(w.library_path + ".bak", "{}");
  w.reload_library();
  EXPECT_EQ(w.delete_design("0123456789abcdef0123456789abcdef"), invention_workshop::LIBRARY_BLOCKED);
  EXPECT_EQ(bytes_of(w.library_path), "{}");
}

TEST_F(workshop_test, a_solar_layout_survives_an_update_and_a_design_without_duration_loads_with_60_s) {
  game g;
  invention_workshop& w = g.workshop();
  QVariantMap with_layout = invention_storage::new_design("Bench build", "solar", invention_engine::defaults("solar"));
  // Without this field the design stands for one that has no duration of its own, and loading it
  // must fall back to 60 s.
  with_layout.remove("test_seconds");
  const QVariantList layout{0.5, -1.0, 0.0};
  // The workshop has no editor for part positions, so it can only carry them along. Putting every
  // part at the same place is enough to see whether they survive.
  with_layout.insert("layout", QVariantMap{{"panel", layout}, {"controller", layout}, {"battery", layout}, {"load", layout}});
  ASSERT_EQ(invention_storage::save_library({with_layout}, w.library_path), "");
  w.reload_library();
  EXPECT_EQ(w.saved_message->text(), "\n1 saved inventions. No mission completion is required to load a design.");
  w.load_selected_design();
  EXPECT_DOUBLE_EQ(w.duration->value(), 60.0);
  // The update keeps the layout of the design it replaces. The new design saved after it starts
  // without one, although it comes from the same set-up.
  w.save_design(true);
  w.save_design(false);
  const QVariantList stored = invention_storage::load_library(w.library_path).value("designs").toList();
  ASSERT_EQ(stored.size(), 2);
  EXPECT_EQ(stored[0].toMap().value("layout"), with_layout.value("layout"));
  EXPECT_FALSE(stored[1].toMap().contains("layout"));
}

TEST_F(workshop_test, an_unreadable_library_blocks_saving_until_it_reads_again) {
  game g;
  invention_workshop& w = g.workshop();
  put(w.library_path, "{ not json");
  w.reload_library();
  EXPECT_EQ(w.saved_message->text(), "Invalid invention library JSON. The file was not overwritten.");
  w.design_name->setText("Mine");
  w.save_design(false);
  EXPECT_EQ(w.result->text(), invention_workshop::LIBRARY_BLOCKED);
  EXPECT_EQ(bytes_of(w.library_path), "{ not json");
  // A missing file counts as an empty library, unlike a damaged one, so saving is allowed again
  // after the reload.
  QFile::remove(w.library_path);
  w.reload_library();
  w.save_design(false);
  EXPECT_TRUE(w.result->text().startsWith("Saved: Mine."));
}

TEST_F(workshop_test, opening_set_ups_in_their_studios) {
  game g;
  invention_workshop& w = g.workshop();
  world_app& app = g.app();

  // A wing the model refuses: its message, the workshop stays open, no studio.
  w.open();
  w.select_kind("aeronautics");
  spin(w, "span_m")->set_snapped_value(6.0);
  spin(w, "area_m2")->set_snapped_value(20.0);
  w.open_studio();
  EXPECT_EQ(w.result->text(), "Use aspect ratio ≥ 3: increase span or reduce area.");
  EXPECT_TRUE(w.isVisible());
  // The refusal comes before anything is left or entered, so the player still stands in the hub
  // with the workshop open.
  EXPECT_EQ(app.activity, "hub");

  // Orbits at a quarter year: the studio's clock is at 91.314 days.
  w.select_kind("orbits");
  w.duration->setValue(7889529.6);
  w.open_studio();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(app.activity, "orbits");
  // The workshop's duration becomes the studio's clock: 7889529.6 / 86400 is 91.314 days. The
  // model is paused so that the clock stays there.
  EXPECT_NEAR(g.model("orbits").elapsed / 86400.0, 91.314, 1e-9);
  EXPECT_TRUE(g.model("orbits").paused);
  EXPECT_EQ(app.toast->text(), invention_workshop::READY_TOAST);

  // The robot arm at the set-up's pose, demo and easing off, paused.
  w.select_kind("robotics");
  spin(w, "shoulder_deg")->set_snapped_value(10.0);
  spin(w, "elbow_deg")->set_snapped_value(70.0);
  w.open_studio();
  EXPECT_EQ(app.activity, "robotics");
  // The demo and the easing both move the arm on their own, so either one left on would carry it
  // away from the chosen pose. The thirty frames below show that it stays.
  EXPECT_FALSE(app.robot_demo_active);
  EXPECT_FALSE(app.robot_target_animation);
  EXPECT_EQ(app.robot_pose, QPointF(10, 70));
  EXPECT_EQ(app.robot_target, QPointF(10, 70));
  EXPECT_TRUE(g.model("robotics").paused);
  g.frames(30);
  EXPECT_DOUBLE_EQ(g.model("robotics").parameters.value("shoulder_deg").toDouble(), 10.0);

  // Under a mission the fixed values go into the studio model.
  w.start_mission("wing_efficiency");
  spin(w, "angle_deg")->set_snapped_value(8.0);
  w.open_studio();
  EXPECT_EQ(app.activity, "aeronautics");
  // The speed comes from the mission's fixed conditions and the angle from the player's editor.
  // Both have to arrive in the studio's model.
  EXPECT_DOUBLE_EQ(g.model("aeronautics").parameters.value("speed_m_s").toDouble(), 30.0);
  EXPECT_DOUBLE_EQ(g.model("aeronautics").parameters.value("angle_deg").toDouble(), 8.0);

  // The galaxy studio with the chosen galaxy, viewpoint and speed.
  w.select_kind("galaxy");
  choice(w, "galaxy")->setCurrentText("Andromeda-inspired");
  choice(w, "view")->setCurrentText("Core");
  spin(w, "flight_speed")->set_snapped_value(40.0);
  w.open_studio();
  // The galaxy is not read through a model as the other studios are here; it is a screen of its
  // own, so galaxy, viewpoint and speed are taken from that object.
  auto* studio = qobject_cast<galaxy_studio*>(app.external_studio.data());
  ASSERT_NE(studio, nullptr);
  EXPECT_EQ(app.activity, "galaxy");
  EXPECT_EQ(studio->galaxy_index(), 1);
  EXPECT_EQ(studio->flight().viewpoint_at(0.01), "Core");
  EXPECT_DOUBLE_EQ(studio->speed(), 40.0);
}

TEST_F(workshop_test, the_session_record_keeps_the_unsaved_set_up) {
  // The same options serve all three sessions, so the later ones find the record that the first
  // one wrote.
  const auto with_keeper = missions_test::game::make_options(false);
  {
    // The inner block ends the first session before the second starts. What the second shows can
    // then come only from the record.
    game g(with_keeper);
    invention_workshop& w = g.workshop();
    w.select_kind("heart");
    spin(w, "heart_rate_bpm")->set_snapped_value(80.0);
    w.design_name->setText(" Calm beat ");
    g.frames(2);
    ASSERT_TRUE(session_autosave::of(g.app())->save_session());
  }
  {
    game g(with_keeper);
    g.frames(2);  // the restore runs at the end of the first frame
    invention_workshop& w = g.workshop();
    EXPECT_EQ(w.kind, "heart");
    EXPECT_DOUBLE_EQ(spin(w, "heart_rate_bpm")->value(), 80.0);
    // The draft keeps the spaces around the name, unlike a saved design, because it has to give
    // the field back exactly as the player left it.
    EXPECT_EQ(w.design_name->text(), " Calm beat ");
  }
  // A draft the catalogue refuses is ignored.
  game g(with_keeper);
  invention_workshop& w = g.workshop();
  // Starting from circuit makes a refused draft visible: if any of it were taken, the kind would
  // change.
  w.select_kind("circuit");
  // A heart rate of 500 is refused, and with it the whole draft. The kind heart is valid by itself
  // but is not applied either.
  w.restore({{"kind", "heart"}, {"parameters", QVariantMap{{"heart_rate_bpm", 500.0}}}, {"name", "x"}});
  EXPECT_EQ(w.kind, "circuit");
  w.restore({{"kind", "warp_drive"}, {"parameters", QVariantMap{}}, {"name", "x"}});
  EXPECT_EQ(w.kind, "circuit");
  // Orbits takes an empty record, but not parameters that are no record at all.
  w.restore({{"kind", "orbits"}, {"parameters", "none"}, {"name", "x"}});
  EXPECT_EQ(w.kind, "circuit");
  w.restore({{"kind", "orbits"}, {"parameters", QVariantMap{}}, {"name", "x"}});
  EXPECT_EQ(w.kind, "orbits");
}

// ---------------------------------------------------------------------------------------------
// The Journal page

namespace {

// Everything but the height comes from the mission's starter, so two such results differ in that
// one condition, and their comparison has a single changed value to list.
QVariantMap drop_test(double height) {
  QVariantMap p = invention_engine::starter("drop_timing");
  p.insert("height_m", height);
  return invention_engine::evaluate("gravity", p);
}

}  // namespace

TEST_F(workshop_test, the_journal_page_lists_newest_first_keeps_notes_compares_and_reuses) {
  game g;
  invention_workshop& w = g.workshop();
  workshop_journal& j = *w.journal;
  EXPECT_FALSE(j.journal_choice->isEnabled());
  EXPECT_EQ(j.journal_details->text(), workshop_journal::EMPTY_DETAILS);

  // These go straight into the file, so the page knows nothing of them until the journal is
  // reloaded. A failed record is told by an error key in the returned map.
  ASSERT_FALSE(science_journal::record(drop_test(10.0), "Low drop", "", w.journal_path).contains("error"));
  ASSERT_FALSE(science_journal::record(drop_test(19.62), "Two seconds", "Two seconds exactly", w.journal_path).contains("error"));
  ASSERT_FALSE(science_journal::record(invention_engine::evaluate("heart", invention_engine::defaults("heart")), "Beat", "",
                                       w.journal_path)
                   .contains("error"));
  w.reload_journal();
  ASSERT_EQ(j.journal_entries.size(), 3);
  // The list runs against the order of recording: Beat is 0, Two seconds is 1 and Low drop is 2.
  // The indexes used below rest on this.
  EXPECT_TRUE(j.journal_choice->itemText(0).endsWith(" · Beat"));
  EXPECT_EQ(j.comparison_choice->currentIndex(), 1);
  EXPECT_EQ(j.journal_status->text(), "\n3 recorded tests · latest 250 kept.");
  EXPECT_TRUE(j.journal_details->text().startsWith("Beat\nHeart timing illustration\nFree experiment / observation\n"
                                                   "Prediction: Not recorded\nRecorded duration 60.000 s\n"
                                                   "Conditions / current controls:\nheart_rate_bpm: 72\nResults:\n"));

  // Entries of different studios cannot be compared.
  j.compare_journal_entries();
  // The preselected pair is the heart entry and a drop, so the first attempt is refused without
  // touching the lists.
  EXPECT_EQ(j.journal_details->text(), "Choose two tests from the same studio to compare.");
  // Two drops can.
  j.journal_choice->setCurrentIndex(1);
  j.comparison_choice->setCurrentIndex(2);
  j.compare_journal_entries();
  // The entry chosen in the journal list stands left of the arrow and the comparison entry right
  // of it, whichever is older: 19.62 comes from index 1 and 10 from index 2.
  EXPECT_TRUE(j.journal_details->text().startsWith("Comparison: Two seconds → Low drop\nChanged conditions:\n"
                                                   "height_m: 19.62 → 10"));

  // Notes are kept to 1500 characters, in the file and on the page.
  j.journal_notes->setPlainText(QString(2000, 'n'));
  j.save_journal_notes();
  EXPECT_EQ(j.journal_status->text(), workshop_journal::NOTES_SAVED);
  EXPECT_EQ(j.journal_notes->toPlainText().size(), 1500);
  // The reload reads the notes from the file again, so the second count shows what was stored and
  // not merely what the page still held.
  w.reload_journal();
  j.journal_choice->setCurrentIndex(1);
  j.show_journal_entry();
  EXPECT_EQ(j.journal_notes->toPlainText().size(), 1500);

  // Reusing a set-up: free mode, the title as name, the prediction back.
  w.start_mission("heart_period");
  j.reuse_journal_setup();
  EXPECT_EQ(w.kind, "gravity");
  EXPECT_TRUE(w.active_mission.isEmpty());
  EXPECT_DOUBLE_EQ(spin(w, "height_m")->value(), 19.62);
  EXPECT_EQ(w.design_name->text(), "Two seconds");
  EXPECT_EQ(w.hypothesis->text(), "Two seconds exactly");
  EXPECT_DOUBLE_EQ(w.duration->value(), 60.0);
  EXPECT_EQ(w.result->text(), workshop_journal::REUSED);
  EXPECT_EQ(w.tabs->currentIndex(), invention_workshop::BUILD_TAB);

  // An unreadable journal (and backup) is reported and never written over from the page.
  put(w.journal_path, "garbage");
  put(w.journal_path + ".bak", "garbage");
  w.reload_journal();
  EXPECT_EQ(j.journal_status->text(), "Journal JSON is invalid. The existing journal was not overwritten.");
  // The entries read earlier stay on the page, so a damaged file does not take away what the
  // player can still look at.
  EXPECT_EQ(j.journal_entries.size(), 3);
  w.run_test();
  EXPECT_EQ(bytes_of(w.journal_path), "garbage");
  // The test itself still runs and shows its result; only the recording is refused, and the reason
  // is added to the text.
  EXPECT_TRUE(w.result->text().contains("Journal: not saved — "));
}

TEST_F(workshop_test, live_snapshots_of_the_studio_the_player_is_in) {
  game g;
  invention_workshop& w = g.workshop();
  workshop_journal& j = *w.journal;
  world_app& app = g.app();
  j.record_live_studio();
  EXPECT_EQ(j.journal_status->text(), studio_snapshot::NOT_IN_STUDIO);

  // The biology lab records as the plant experiment, from the lab's own model.
  app.activity = "biology_lab";
  app.model_for("biology_lab")->configure({{"light", 1.0}, {"water", 0.25}, {"co2", 1.0}});
  j.record_live_studio();
  EXPECT_EQ(j.journal_status->text(), workshop_journal::RECORDED);
  QVariantMap newest = j.journal_entries.first().toMap();
  EXPECT_EQ(newest.value("title"), "Studio: Plant resource experiment");
  EXPECT_EQ(newest.value("result").toMap().value("kind"), "plants");
  EXPECT_EQ(newest.value("result").toMap().value("source"), science_journal::LIVE_SNAPSHOT);
  EXPECT_DOUBLE_EQ(newest.value("result").toMap().value("parameters").toMap().value("water").toDouble(), 0.25);
  EXPECT_TRUE(j.journal_details->text().contains("\nLive studio snapshot\n"));
  // Reused, a snapshot of 0 s gives the shortest duration.
  j.reuse_journal_setup();
  // The lab's model has not been stepped, so its snapshot lasts 0 s. The duration field does not
  // go below 0.1 and settles there.
  EXPECT_DOUBLE_EQ(w.duration->value(), 0.1);
  app.activity = "hub";

  // A studio run longer than a day cannot be recorded.
  app.enter_activity("heart");
  simulation& heart = g.model("heart");
  heart.resume();
  // One second more than a day of 86400 s, so this is just past the limit.
  heart.step(86401.0);
  j.record_live_studio();
  EXPECT_EQ(j.journal_status->text(), studio_snapshot::TOO_LONG);

  // The galaxy studio: a viewpoint, free flight, and a speed beyond the model's range.
  app.enter_activity("galaxy");
  auto* studio = qobject_cast<galaxy_studio*>(app.external_studio.data());
  ASSERT_NE(studio, nullptr);
  studio->set_destination("Edge-on");
  j.record_live_studio();
  QVariantMap r = j.journal_entries.first().toMap().value("result").toMap();
  EXPECT_EQ(r.value("measurements").toMap().value("view"), "Edge-on");
  EXPECT_EQ(r.value("parameters").toMap().value("view"), "Edge-on");
  EXPECT_DOUBLE_EQ(r.value("measurements").toMap().value("camera_z_display").toDouble(), 160.0);

  studio->look_by(QPointF(0, 0));
  QKeyEvent w_down(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier);
  Q_UNUSED(w_down);
  studio->set_speed(250.0);
  // A shift of 0.02 is enough to leave the named viewpoint. The measurements then tell of free
  // flight, while the parameters fall back to Overview, a view the set-up can be opened with
  // again.
  const_cast<galaxy_flight&>(studio->flight()).position += QVector3D(0.02f, 0, 0);
  j.record_live_studio();
  EXPECT_EQ(j.journal_status->text(), workshop_journal::RECORDED);
  r = j.journal_entries.first().toMap().value("result").toMap();
  EXPECT_EQ(r.value("measurements").toMap().value("view"), studio_snapshot::FREE_FLIGHT_VIEW);
  EXPECT_EQ(r.value("parameters").toMap().value("view"), "Overview");
  // The speed of 250 is cut to 200, the top of the model's range, so the recorded parameters
  // remain a set-up the model accepts.
  EXPECT_DOUBLE_EQ(r.value("parameters").toMap().value("flight_speed").toDouble(), 200.0);
  EXPECT_TRUE(r.value("evidence").toString().contains(studio_snapshot::FREE_FLIGHT_LINE));
  EXPECT_TRUE(r.value("evidence").toString().endsWith(studio_snapshot::ARTISTIC_LINE));
}

TEST(journal_time, entries_show_the_local_time_of_their_own_instant) {
  const QByteArray previous = qgetenv("TZ");
  qputenv("TZ", "Europe/Berlin");
  // Changing the variable is not enough by itself: the C library takes up the new zone when tzset
  // is called.
  tzset();
  // Winter (UTC+1) and summer (UTC+2) entries, read at any time of the year.
  EXPECT_EQ(workshop_journal::local_time_text(1704067200), "2024-01-01 01:00:00");
  EXPECT_EQ(workshop_journal::local_time_text(1719792000), "2024-07-01 02:00:00");
  EXPECT_EQ(workshop_journal::local_time_text(0), "1970-01-01 01:00:00");
  // The zone belongs to the whole process, so it is put back for the tests that follow. An unset
  // variable also reads as empty, and in that case it is removed rather than set to nothing.
  if (previous.isEmpty())
    qunsetenv("TZ");
  else
    qputenv("TZ", previous);
  tzset();
}
