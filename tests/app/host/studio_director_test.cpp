// The studio host driving the real models through the controller: entering every studio,
// Apply, Run/Pause/Step, the plot, studio saves, the gear lab, the robot demo and the return
// to the place the player left.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QPushButton>

#include "app/studio_fields.h"
#include "engine/core/user_data.h"
#include "host_fixture.h"
#include "models/circuit_model.h"
#include "models/exhibit_registry.h"
#include "app/toast_bar.h"
#include "professionals/visitor_dialog.h"
#include "world/campus_walker.h"
#include "engine/core/node_groups.h"
#include "engine/core/scene_registry.h"
#include "scenes/game_scenes.h"
#include "world/world_view.h"

namespace {

using host_test::fixture;

// Removes the plain files directly in the user data folder; subfolders stay. The tests that load a
// save call this before they build their fixture, so a file left by an earlier run can't be what
// they restore.
void clear_saves() {
  QDir folder(user_data::folder());
  for (const QString& name : folder.entryList(QDir::Files)) folder.remove(name);
}

// The search goes through the whole tree below the transport row and gives null when no
// QPushButton has that object name, so callers check the result as a pointer.
QPushButton* transport_button(const fixture& f, const char* name) {
  return f.app->transport->findChild<QPushButton*>(name);
}

// Gives null for a key the current panel has no field for. The loop over the studios asserts on
// it; the other tests dereference it straight away, so their keys must belong to the studio just
// entered.
parameter_field* field(const fixture& f, const QString& key) {
  return f.director->controls().fields.value(key);
}

TEST(studio_director_test, every_studio_builds_its_fields_from_its_model) {
  fixture f;
  for (const QString& id : f.app->model_ids()) {
    f.director->enter_activity(id);
    f.settle();
    // Outside XR a request for biology_lab lands in plants, so the checks below compare with the
    // studio that is shown and not with the id asked for.
    const QString shown = id == "biology_lab" ? "plants" : id;  // no XR here
    ASSERT_EQ(f.app->activity, shown);
    EXPECT_EQ(f.stage.shown, shown);
    EXPECT_EQ(f.app->model, f.app->model_for(shown));
    // Robotics is the exception because its demo starts on entry, which keeps the model running.
    EXPECT_TRUE(f.model().paused || shown == "robotics");
    EXPECT_TRUE(f.app->progress.value(shown + "_opened").toBool());
    const QList<studio_fields::entry> entries = studio_fields::for_studio(shown);
    // Equal sizes together with the lookup by key below mean that no field is missing and none is
    // left over from the studio visited before.
    ASSERT_EQ(f.app->fields.size(), entries.size()) << shown.toStdString();
    for (const studio_fields::entry& entry : entries) {
      parameter_field* p = field(f, entry.key);
      ASSERT_TRUE(p) << entry.key.toStdString();
      if (shown != "robotics") {  // the robot's joint fields show the target pose
        // A field can only show multiples of its step, so it may differ from the model by half a
        // step. With a step of 0.1, a model value of 3.14159 shown as 3.1 is 0.0416 off, within
        // the 0.05 allowed.
        EXPECT_NEAR(p->value(), f.model().parameters.value(entry.key).toDouble(), entry.step / 2)
            << entry.key.toStdString();
      }
    }
    for (const char* name : {"BackToGame", "RunButton", "ResetButton", "StepButton"})
      EXPECT_TRUE(transport_button(f, name)) << name;
    EXPECT_TRUE(f.app->transport->isVisible());
    EXPECT_TRUE(f.app->readings);
    f.frames(1);
    EXPECT_FALSE(f.app->readings->text().isEmpty()) << shown.toStdString();
  }
  // Coming back to the hub must undo what the studios built: the transport row hides and the side
  // panel is left without a single child widget.
  f.director->enter_activity("hub");
  f.settle();
  EXPECT_EQ(f.app->activity, "hub");
  EXPECT_FALSE(f.app->transport->isVisible());
  EXPECT_EQ(f.toast(), studio_director::HUB_TOAST);
  EXPECT_TRUE(f.app->panel->findChildren<QWidget*>().isEmpty());
}

TEST(studio_director_test, a_refused_apply_shows_the_models_message_and_changes_nothing) {
  fixture f;
  f.director->enter_activity("aeronautics");
  f.director->toggle_run();
  f.frames(30);
  // These are copies taken while the model is running. No frame passes between here and the
  // comparisons, so any difference could only come from the refused Apply.
  const QVariantMap before = f.model().parameters;
  const double elapsed = f.model().elapsed;
  const QVariantList samples = f.app->samples;
  // A short, wide wing: every field is within its range but the aspect ratio is too low.
  field(f, "span_m")->setValue(6.0);
  // The aspect ratio is the span squared over the area: 36 / 30 = 1.2 is refused here, while 36 /
  // 10 = 3.6 is accepted further down with the same span.
  field(f, "area_m2")->setValue(30.0);
  f.director->apply_parameters();
  // The model's wording is not pinned down; the toast must merely hold some text other than the
  // success message.
  EXPECT_NE(f.toast(), studio_director::APPLIED_TOAST);
  EXPECT_FALSE(f.toast().isEmpty());
  EXPECT_EQ(f.model().parameters, before);
  EXPECT_DOUBLE_EQ(f.model().elapsed, elapsed);
  EXPECT_EQ(f.app->samples, samples);
  // The edited fields count again on the next Apply.
  field(f, "area_m2")->setValue(10.0);
  // The span is not typed again: the 6.0 from the refused attempt is still in its field and must
  // reach the model now. Unlike the refusal, a successful Apply sets the clock back to 0 and
  // pauses.
  f.director->apply_parameters();
  EXPECT_EQ(f.toast(), studio_director::APPLIED_TOAST);
  EXPECT_DOUBLE_EQ(f.model().parameters.value("span_m").toDouble(), 6.0);
  EXPECT_DOUBLE_EQ(f.model().elapsed, 0.0);
  EXPECT_TRUE(f.model().paused);
}

TEST(studio_director_test, unchanged_fields_keep_the_models_exact_values) {
  fixture f;
  f.director->enter_activity("gears");
  // Pi has no exact form in a stepped field. If Apply wrote back every field, editing the teeth
  // alone would replace pi by its rounded display value, and the exact comparison below would
  // fail.
  const double omega = f.model().parameters.value("omega_rad_s").toDouble();  // pi
  field(f, "driven_teeth")->setValue(60);
  f.director->apply_parameters();
  EXPECT_EQ(f.toast(), studio_director::APPLIED_TOAST);
  EXPECT_EQ(f.model().parameters.value("driven_teeth").toInt(), 60);
  EXPECT_DOUBLE_EQ(f.model().parameters.value("omega_rad_s").toDouble(), omega);
  // On entry the stage is asked for 20/40/1, so the 60 in the middle shows that the exhibit was
  // rebuilt with the new tooth count.
  EXPECT_TRUE(f.stage.calls.contains("gears:20/60/1"));
}

TEST(studio_director_test, run_pause_and_step_move_each_clock_as_specified) {
  fixture f;
  struct row {
    const char* studio;
    double after_one_second;  // running at the default rates
    double step;
  };
  // Model seconds. The fixture's 60 frames make one real second, so orbits at its default rate
  // covers 8 days, 8 * 86400 = 691200 s, and one Step adds a single day.
  const row ROWS[] = {{"orbits", 8 * 86400.0, 86400.0},
                      {"earth_science", 60.0, 60.0},
                      {"solar", 1.0, 1.0},
                      {"gravity", 1.0, 0.05},
                      {"heart", 1.0, 0.05}};
  for (const row& r : ROWS) {
    f.director->enter_activity(r.studio);
    f.director->toggle_run();
    EXPECT_FALSE(f.model().paused);
    f.frames(60);
    // The tolerance is relative because the clocks differ so much in size: about 0.69 s for orbits
    // but a millionth of a second for heart.
    EXPECT_NEAR(f.model().elapsed, r.after_one_second, 1e-6 * r.after_one_second) << r.studio;
    f.director->toggle_run();
    f.frames(30);  // paused: the clock stands
    EXPECT_NEAR(f.model().elapsed, r.after_one_second, 1e-6 * r.after_one_second) << r.studio;
    // Comparing the first five characters is enough to tell that the button offers Run again, and
    // leaves the rest of the label free.
    EXPECT_EQ(f.app->run_button->text().left(5), studio_director::RUN_LABEL.left(5));
    // The clock already stands at the value reached while running, so the step is measured as a
    // difference.
    const double before = f.model().elapsed;
    f.director->step_once();
    EXPECT_NEAR(f.model().elapsed - before, r.step, 1e-9 * r.after_one_second) << r.studio;
    EXPECT_TRUE(f.model().paused);
  }
  // Molecules: Step turns the camera 15 degrees and leaves the model paused.
  f.director->enter_activity("molecules");
  f.director->step_once();
  EXPECT_NEAR(f.stage.yaw, M_PI / 12, 1e-12);
  // Run turns it 0.4 rad per second, whatever rate was set.
  f.app->studio_time_scale = 2.0;
  f.director->toggle_run();
  f.frames(60);
  // The 15 degrees from Step stay in the sum: 0.2618 + 0.4 = 0.6618 rad. If the rate of 2.0
  // counted, the camera would have turned 0.8 and stand at 1.0618.
  EXPECT_NEAR(f.stage.yaw, M_PI / 12 + 0.4, 1e-9);
}

// Once the ball has landed Run has nothing to run: it says how to drop the ball again.
TEST(studio_director_test, run_after_the_drop_has_landed_says_to_reset) {
  fixture f;
  f.director->enter_activity("gravity");
  f.director->toggle_run();
  f.frames(120);  // 10 m falls in 1.43 s
  ASSERT_TRUE(f.model().get_measurements().value("impact").toBool());
  // The landing pauses the model by itself. The next toggle_run is therefore a request to run, not
  // a pause, and that is the case which must be answered with the toast.
  ASSERT_TRUE(f.model().paused);
  f.director->toggle_run();
  EXPECT_EQ(f.toast(), studio_director::LANDED_TOAST);
  // Reset clears the landed state, so the same toggle that was just turned down starts the model.
  f.director->reset_activity();
  f.director->toggle_run();
  EXPECT_FALSE(f.model().paused);
}

TEST(studio_director_test, plot_keeps_600_samples_and_restarts_after_a_reset) {
  fixture f;
  f.director->enter_activity("circuit");
  f.director->toggle_run();
  // Three frames are exactly 0.05 s, which is not more than the limit, so the fourth frame takes
  // the sample. 3000 / 4 = 750 samples would be due, well past the cap of 600.
  f.frames(3000);  // 50 s: a sample every fourth frame (more than 0.05 s apart)
  EXPECT_EQ(f.app->samples.size(), 600);
  ASSERT_TRUE(f.director->controls().plot);
  EXPECT_EQ(f.director->controls().plot->samples, f.app->samples);
  f.director->reset_activity();
  EXPECT_TRUE(f.app->samples.isEmpty());
  // The model is paused after the reset, yet one frame already puts the starting point into the
  // plot.
  f.frames(1);
  EXPECT_EQ(f.app->samples.size(), 1);
  // Reconfigured from elsewhere (time back to 0) while samples remain: the plot restarts.
  f.director->toggle_run();
  f.frames(120);
  ASSERT_GT(f.app->samples.size(), 10);
  // This goes to the model directly, past the director, so nothing has emptied the samples. The
  // director has to notice on its next frame that time went backwards.
  f.model().configure(f.model().parameters);
  f.frames(1);
  EXPECT_EQ(f.app->samples.size(), 1);
  // The first entry of a sample is its time. A value of 0 shows that the one remaining sample
  // belongs to the new run and is not the last one of the old run.
  EXPECT_DOUBLE_EQ(f.app->samples[0].toList()[0].toDouble(), 0.0);
}

TEST(studio_director_test, samples_and_rate_stay_with_their_studio) {
  fixture f;
  f.director->enter_activity("gravity");
  f.director->set_time_scale(0.5);
  f.director->toggle_run();
  f.frames(30);
  const QVariantList kept = f.app->samples;
  // Without this check two empty lists would satisfy the comparison after the return to gravity.
  ASSERT_FALSE(kept.isEmpty());
  f.director->enter_activity("solar");
  EXPECT_TRUE(f.app->samples.isEmpty());
  EXPECT_DOUBLE_EQ(f.app->studio_time_scale, 1.0);
  f.director->enter_activity("gravity");
  EXPECT_EQ(f.app->samples, kept);
  EXPECT_DOUBLE_EQ(f.app->studio_time_scale, 0.5);
  // The slider must show the restored rate as well, not just the app's own value.
  EXPECT_DOUBLE_EQ(f.director->controls().rate_slider->real_value(), 0.5);
}

TEST(studio_director_test, save_then_load_round_trips_through_the_studio_store) {
  clear_saves();
  fixture f;
  f.director->enter_activity("gravity");
  f.director->set_time_scale(1.5);
  f.director->toggle_run();
  f.frames(40);
  const double elapsed = f.model().elapsed;
  const QVariantList samples = f.app->samples;
  f.director->save_studio();
  EXPECT_EQ(f.toast(), "Studio state saved locally.");

  // The clock, the samples, the rate and the progress are all changed before loading, so the
  // checks below can't pass on values that were simply still there. Replacing the progress drops
  // gravity_opened, which can then only come back from the save.
  f.director->reset_activity();
  f.director->set_time_scale(0.2);
  f.app->progress = {{"heart_opened", true}};
  f.director->load_studio();
  f.settle();
  EXPECT_EQ(f.toast(), "Studio restored, paused.");
  EXPECT_NEAR(f.model().elapsed, elapsed, 1e-9);
  // The model was running when it was saved; a load still leaves it paused.
  EXPECT_TRUE(f.model().paused);
  EXPECT_EQ(f.app->samples, samples);
  EXPECT_DOUBLE_EQ(f.app->studio_time_scale, 1.5);
  EXPECT_DOUBLE_EQ(f.director->controls().rate_slider->real_value(), 1.5);
  // Progress merges: the saved flag joins, none is removed.
  EXPECT_TRUE(f.app->progress.value("heart_opened").toBool());
  EXPECT_TRUE(f.app->progress.value("gravity_opened").toBool());

  // The robot arm has no studio save: the store's refusal reaches the toast.
  f.director->enter_activity("robotics");
  f.director->save_studio();
  EXPECT_NE(f.toast(), "Studio state saved locally.");
  EXPECT_FALSE(f.toast().isEmpty());
}

TEST(studio_director_test, gear_lab_history_mesh_and_project) {
  clear_saves();
  fixture f;
  f.director->enter_activity("gears");
  EXPECT_TRUE(f.stage.calls.contains("gears:20/40/1"));
  EXPECT_TRUE(f.director->controls().graph);
  f.director->toggle_run();
  f.frames(240);  // 4 real s at display speed 0.5: 2 model s, a row every 0.2 s
  EXPECT_NEAR(f.model().elapsed, 2.0, 1e-9);
  // 2 model seconds at a row every 0.2 s give about ten rows. Asking for nine leaves room for
  // rounding at the ends.
  EXPECT_GE(f.app->history.size(), 9);
  EXPECT_EQ(f.director->controls().graph->rows, f.app->history);
  EXPECT_TRUE(f.app->readings->text().startsWith("RUNNING  |  MESHED"));
  f.director->capture_gear_baseline();
  f.director->save_project();
  EXPECT_EQ(f.toast(), "Gear workspace saved locally.");
  // Counted before the gears are separated, because toggle_mesh empties the history. The load
  // below has to bring back this many rows.
  const int rows = f.app->history.size();

  f.director->toggle_mesh();
  EXPECT_EQ(f.toast(), "Output gear separated: no speed or torque is transmitted.");
  EXPECT_TRUE(f.app->history.isEmpty());
  f.frames(1);
  EXPECT_TRUE(f.app->readings->text().startsWith("PAUSED  |  SEPARATED"));

  f.director->load_project();
  f.settle();
  EXPECT_EQ(f.toast(), "Saved gears restored, paused.");
  EXPECT_EQ(f.app->history.size(), rows);
  // The project was saved while the gears were meshed, so loading it also undoes the separation.
  EXPECT_TRUE(f.model().parameters.value("assembled").toBool());
  EXPECT_TRUE(f.model().paused);
}

TEST(studio_director_test, robot_demo_runs_on_entry_and_step_moves_only_the_arm) {
  fixture f;
  f.director->enter_activity("robotics");
  EXPECT_TRUE(f.app->robot_demo_active);
  EXPECT_FALSE(f.model().paused);
  f.frames(60);
  // While the demo runs, the displayed pose and the model's joint parameter must stay the same; x
  // holds the shoulder angle.
  EXPECT_NEAR(f.app->robot_pose.x(), f.model().parameters.value("shoulder_deg").toDouble(), 1e-9);
  EXPECT_EQ(f.stage.last_presented.value("demo_running"), true);
  EXPECT_TRUE(f.app->readings->text().startsWith("AUTO SORTING"));
  f.director->toggle_run();  // pause
  const double elapsed = f.model().elapsed;
  const QPointF pose = f.app->robot_pose;
  f.director->step_once();
  EXPECT_FALSE(f.app->robot_demo_active);
  // The step has a total length of 5 across both coordinates of the pose, for example 3 in one and
  // 4 in the other, not 5 in each. It ends the demo and leaves the model's clock where it was.
  EXPECT_NEAR(std::hypot(f.app->robot_pose.x() - pose.x(), f.app->robot_pose.y() - pose.y()), 5.0,
              1e-9);
  EXPECT_DOUBLE_EQ(f.model().elapsed, elapsed);
  // A sample pose: the arm is configured where it is, the target is the sample.
  f.director->run_robot_sample(55, 100);
  EXPECT_EQ(f.toast(), studio_director::APPLIED_TOAST);
  EXPECT_EQ(f.app->robot_target, QPointF(55, 100));
  EXPECT_FALSE(f.model().paused);
}

TEST(studio_director_test, leaving_a_studio_returns_the_player_to_the_saved_place) {
  fixture f;
  f.director->enter_activity("gravity");
  EXPECT_EQ(f.app->return_location.value("hub").toMap(), f.stage.place);
  // Moving the place makes a wrong second capture visible: the restored x would be 50 instead of
  // the 1 from the first departure.
  f.stage.place = {{"position", QVariantList{50.0, 0.0, 50.0}}};  // not where the hub was left
  f.director->enter_activity("circuit");  // studio to studio keeps the first departure
  f.director->return_to_saved_location();
  EXPECT_EQ(f.app->activity, "hub");
  EXPECT_TRUE(f.app->return_location.isEmpty());
  // The return clears return_location at once, but the player is put back on the next frame, so
  // the stage is checked after it.
  f.frames(1);
  EXPECT_EQ(f.stage.restored.value("position").toList().value(0).toDouble(), 1.0);
}

TEST(studio_director_test, a_stale_deferred_restore_is_dropped) {
  fixture f;
  f.director->enter_activity("heart");
  f.director->return_to_saved_location();
  // The restore is waiting for the next frame at this point. A changed generation tells it that
  // the player has since gone elsewhere, and carrying it out would pull them back.
  ++f.app->navigation_generation;  // a teleport in the same frame
  f.frames(1);
  EXPECT_TRUE(f.stage.restored.isEmpty());
  EXPECT_FALSE(f.stage.calls.contains("restore"));
}

TEST(studio_director_test, screens_and_the_hub_itself_capture_no_return_location) {
  fixture f;
  // Both ids leave the activity at the hub, so there is no departure to come back from.
  for (const char* id : {"hub", "build_workshop"}) {
    f.director->enter_activity(id);
    EXPECT_EQ(f.app->activity, "hub") << id;
    EXPECT_TRUE(f.app->return_location.isEmpty()) << id;
  }
  f.stage.player = false;  // no player yet: nothing to remember
  f.director->enter_activity("heart");
  EXPECT_TRUE(f.app->return_location.isEmpty());
}

TEST(studio_director_test, a_failed_external_studio_leaves_no_return_location) {
  fixture f;
  // The project must be known to the registry; otherwise the entry would fail because of an
  // unknown id and not because its scene can't be opened.
  ASSERT_FALSE(exhibit_registry::get_project("galaxy").isEmpty());
  f.director->enter_activity("galaxy");  // its scene is not registered here
  EXPECT_EQ(f.app->activity, "hub");
  EXPECT_TRUE(f.app->return_location.isEmpty());
  EXPECT_FALSE(f.toast().isEmpty());
  // The next departure captures the place the player is at then.
  f.stage.place = {{"position", QVariantList{7.0, 0.0, 7.0}}};
  // A location left over from the failed entry would be kept as the first departure, as it is when
  // going from studio to studio, and the player would later return to the wrong place.
  f.director->enter_activity("heart");
  EXPECT_EQ(f.app->return_location.value("hub").toMap(), f.stage.place);
}

TEST(studio_director_test, connection_toggles_pause_keep_the_energy_and_follow_the_model) {
  fixture f;
  f.director->enter_activity("circuit");
  f.director->toggle_run();
  f.frames(60);
  // The energy total is a member of circuit_model and not of the base model. The same pointer
  // serves to the end, since toggles and topology changes work on this model in place.
  auto* circuit = dynamic_cast<circuit_model*>(&f.model());
  ASSERT_TRUE(circuit);
  const double energy = circuit->source_energy_j;
  const double elapsed = f.model().elapsed;
  ASSERT_GT(energy, 0.0);
  QCheckBox* bypass = f.director->controls().connection_controls.value("bypass");
  // setChecked emits the toggled signal just as a click does, so the director's handler runs. No
  // frame passes before the checks, which is why energy and clock can be compared exactly.
  bypass->setChecked(true);  // the player's click
  EXPECT_TRUE(f.model().paused);
  EXPECT_TRUE(f.model().parameters.value("bypass").toBool());
  EXPECT_DOUBLE_EQ(circuit->source_energy_j, energy);
  EXPECT_DOUBLE_EQ(f.model().elapsed, elapsed);
  // Changed elsewhere: the toggle follows on the next frame.
  circuit->set_connection("bypass", false);
  f.frames(1);
  EXPECT_FALSE(bypass->isChecked());
  // The topology choice writes straight into the model and rebuilds the exhibit.
  f.director->choose_topology(1);
  EXPECT_EQ(f.model().parameters.value("topology"), "parallel");
  EXPECT_TRUE(f.stage.calls.contains("circuit:parallel"));
  EXPECT_EQ(f.director->controls().circuit_topology_control->currentIndex(), 1);
  // Still the total from before the first toggle: neither the bypass changes nor the new topology
  // may start the count again.
  EXPECT_DOUBLE_EQ(circuit->source_energy_j, energy);
}

TEST(studio_director_test, biology_lab_in_xr_keeps_its_place_and_returns_to_it) {
  fixture f;
  f.stage.xr = true;
  f.director->enter_activity("biology_lab");
  EXPECT_EQ(f.app->activity, "biology_lab");
  EXPECT_EQ(f.app->model, f.app->model_for("biology_lab"));
  // In XR the lab has a model of its own, whereas on a flat display the same id leads to plants.
  EXPECT_NE(f.app->model, f.app->model_for("plants"));
  EXPECT_FALSE(f.app->transport->isVisible());
  ASSERT_FALSE(f.app->return_location.isEmpty());
  // Entering the hub directly must use up the saved place in the same way as
  // return_to_saved_location does, with the restore again on the following frame.
  f.director->enter_activity("hub");
  EXPECT_TRUE(f.app->return_location.isEmpty());
  f.frames(1);
  EXPECT_EQ(f.stage.restored, f.stage.place);
}

TEST(studio_director_test, solar_scenario_and_appliance) {
  fixture f;
  f.director->enter_activity("solar");
  f.director->toggle_run();
  f.frames(60);
  const double elapsed = f.model().elapsed;
  f.director->select_solar_load(2);  // the pump: clock and totals go on
  EXPECT_EQ(f.model().parameters.value("load_kind"), "pump");
  EXPECT_DOUBLE_EQ(field(f, "load_w")->value(), 120.0);
  // Choosing an appliance must not restart the run, so the clock may stand still or go on but
  // never fall back.
  EXPECT_GE(f.model().elapsed, elapsed);
  f.director->start_solar_scenario("Night on battery");
  f.settle();
  EXPECT_DOUBLE_EQ(f.model().parameters.value("irradiance_w_m2").toDouble(), 0.0);
  // The scenario sets its own irradiance and rate but keeps the appliance the player chose before
  // it.
  EXPECT_EQ(f.model().parameters.value("load_kind"), "pump");
  EXPECT_DOUBLE_EQ(f.app->studio_time_scale, 60.0);
  EXPECT_FALSE(f.model().paused);
  EXPECT_TRUE(f.toast().startsWith("Night on battery · running at 60"));
  f.frames(60);
  // 60 frames are one real second, which at a rate of 60 makes 60 model seconds. The sum works out
  // only if the scenario started the clock from 0 and settle() did not advance it.
  EXPECT_NEAR(f.model().elapsed, 60.0, 1e-6);
}

}  // namespace

TEST(studio_director_test, picking_a_professional_opens_the_chat_with_them) {
  // The game's own world view, with the hub's ten walkers.
  game_scenes::register_all();
  fixture f(false, false);
  // Taken out as soon as the fixture stands and before the first ASSERT, which would leave the
  // test early and keep these scenes registered for the tests that follow.
  scene_registry::remove("scenes/simulation_studio");
  scene_registry::remove("scenes/main");
  ASSERT_TRUE(f.app->view);
  const QList<campus_walker*> walkers =
      node_groups::shared().members_of_type<campus_walker>("campus_visitors");
  // Guards the use of walkers[0] below; that walker is the one whose name the dialog's title must
  // show.
  ASSERT_EQ(walkers.size(), 10);
  std::optional<pickable_entry> maya;
  for (const pickable_entry& e : f.app->view->pickables)
    if (e.visitor == walkers[0]) maya = e;
  ASSERT_TRUE(maya);
  // The selection goes through the world view with one of its own pickables, so the whole way from
  // a hit to the open dialog is covered.
  EXPECT_TRUE(f.app->view->select_hit(maya));
  // The cast gives null both when no dialog was made and when it is of another type, so the one
  // assertion covers both.
  auto* chat = qobject_cast<visitor_dialog*>(f.app->visitor_dialog.data());
  ASSERT_TRUE(chat);
  EXPECT_TRUE(chat->isVisible());
  EXPECT_EQ(chat->title(), "Maya · Botanist");
  EXPECT_EQ(chat->visitor.data(), walkers[0]);
  // The walker has to know about the chat too, not only the dialog about the walker.
  EXPECT_TRUE(walkers[0]->talking);
}
