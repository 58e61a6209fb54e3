// The guided missions through the real controller: every mission from its start to its award on
// the real studio models, the path and its locks, failures, retries, the storage rules, the
// once-a-second test and its pauses, and the screens' button wiring.
#include <QDir>
#include <QFile>

#include "missions_test_support.h"
#include "app/settings_pages.h"
#include "world/galaxy_studio.h"

using namespace missions_test;

namespace {

class guided_missions_test : public data_folder_test {};

// What a player sets in a mission's studio to solve it, on the controller's own models (the
// panel's fields end in the same `configure`).
struct solution {
  const char* id;
  const char* activity;
  std::function<void(world_app&)> solve;
};

void set(world_app& app, const QString& kind, const QVariantMap& changes) {
  const simulation_ptr m = app.model_for(kind);
  QVariantMap p = m->parameters;
  for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) p.insert(it.key(), it.value());
  ASSERT_EQ(m->configure(p), "") << kind.toStdString();
}

const std::vector<solution>& SOLUTIONS() {
  static const std::vector<solution> table = {
      {"safe_lamp", "circuit", [](world_app& a) { set(a, "circuit", {{"r1_ohm", 12.0}, {"r2_ohm", 12.0}}); }},
      {"gear_drive", "gears",
       [](world_app& a) { set(a, "gears", {{"driver_teeth", 20.0}, {"driven_teeth", 60.0}, {"torque_nm", 3.0}}); }},
      {"drop_timing", "gravity", [](world_app& a) { set(a, "gravity", {{"height_m", 19.62}}); }},
      {"orbital_quarter", "orbits",
       [](world_app& a) {
         simulation& orbits = *a.model_for("orbits");
         orbits.reset();
         orbits.resume();
         orbits.step(91.314 * 86400.0);
         orbits.pause();
       }},
      {"balanced_resources", "plants",
       [](world_app& a) { set(a, "plants", {{"light", 0.6}, {"water", 0.6}, {"co2", 0.6}}); }},
      {"robot_target", "robotics",
       [](world_app& a) { set(a, "robotics", {{"shoulder_deg", 0.0}, {"elbow_deg", 90.0}}); }},
      {"wing_efficiency", "aeronautics",
       [](world_app& a) { set(a, "aeronautics", {{"area_m2", 12.0}, {"span_m", 12.0}, {"angle_deg", 5.0}}); }},
      {"rain_garden", "earth_science",
       [](world_app& a) { set(a, "earth_science", {{"infiltration_mm_h", 40.0}, {"capacity_mm", 80.0}}); }},
      {"heart_period", "heart", [](world_app& a) { set(a, "heart", {{"heart_rate_bpm", 80.0}}); }},
      {"linear_molecule", "molecules", [](world_app& a) { set(a, "molecules", {{"molecule", "carbon_dioxide"}}); }},
      {"galaxy_edge", "galaxy",
       [](world_app& a) { qobject_cast<galaxy_studio*>(a.external_studio.data())->set_destination("Edge-on"); }},
  };
  return table;
}

// The solar missions are solved on the playground's bench; their completions are given here.
void solar_done(guided_missions& m) {
  m.data.insert("completed", QVariantMap{{"cloudy_lights", true}, {"irrigation", true}});
}


}  // namespace

TEST_F(guided_missions_test, every_studio_mission_goes_from_its_start_to_points_and_badge) {
  game g;
  guided_missions& m = g.missions();
  world_app& app = g.app();
  solar_done(m);
  int points = 0;
  for (const solution& s : SOLUTIONS()) {
    SCOPED_TRACE(s.id);
    const mission_definition& mission = invention_engine::mission(s.id);
    ASSERT_TRUE(m.unlocked(s.id));
    m.begin_task(s.id);
    ASSERT_EQ(m.active_id(), s.id);
    // The studio opens with the mission's fixed values.
    EXPECT_EQ(app.activity, s.activity);
    if (mission.kind != "galaxy") {
      for (auto it = mission.fixed.constBegin(); it != mission.fixed.constEnd(); ++it)
        EXPECT_EQ(g.model(mission.kind).parameters.value(it.key()).toDouble(), it.value().toDouble());
    }
    EXPECT_EQ(g.workshop().active_mission, s.id);
    EXPECT_FALSE(g.workshop().isVisible());
    // Not solved yet: the automatic test finds nothing, and says so on the card.
    g.run(1.2);
    EXPECT_EQ(m.active_id(), s.id);
    EXPECT_FALSE(m.last_assessment.isEmpty());
    s.solve(app);
    g.run(1.2);
    // Completed without a button press.
    EXPECT_TRUE(m.active_id().isEmpty());
    points += 60;
    EXPECT_EQ(m.data.value("points").toInt(), points);
    EXPECT_TRUE(m.data.value("completed").toMap().value(s.id).toBool());
    EXPECT_TRUE(app.progress.value("mission:" + QString(s.id)).toBool());
    EXPECT_EQ(m.last_completed_id, s.id);
    EXPECT_EQ(m.panel()->title(), guided_missions::CONGRATULATIONS_TITLE);
    EXPECT_TRUE(m.panel()->isVisible());
    const QStringList rows = row_texts(g.dialogs());
    EXPECT_TRUE(rows.contains("+60 research points. Research badge earned. Failed attempts for this task are "
                              "now resolved; the next mission is unlocked."));
    EXPECT_TRUE(rows.filter("Completed: " + mission.title + "\n").size() == 1);
    // The ledger on disk has it too.
    EXPECT_TRUE(mission_progress::load_data(m.path).value("completed").toMap().value(s.id).toBool());
  }
  EXPECT_EQ(m.data.value("streak").toInt(), 11);
  EXPECT_NE(row_button(g.dialogs(), "Choose a replay"), nullptr);
}

TEST_F(guided_missions_test, the_path_unlocks_in_order_and_refuses_what_is_not_open) {
  game g;
  guided_missions& m = g.missions();
  EXPECT_TRUE(m.unlocked("cloudy_lights"));
  EXPECT_FALSE(m.unlocked("irrigation"));
  EXPECT_FALSE(m.unlocked("warp_drive"));
  m.show_path();
  EXPECT_EQ(m.panel()->title(), "Mission path");
  QPushButton* first = row_button(g.dialogs(), "Start: Keep a field station lit");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isEnabled());
  int locked = 0;
  for (const mission_definition& mission : invention_engine::MISSIONS)
    if (QPushButton* b = row_button(g.dialogs(), "Locked: " + mission.title)) locked += !b->isEnabled();
  EXPECT_EQ(locked, 12);

  // A locked start changes nothing; so does a start during another mission.
  m.begin_task("safe_lamp");
  EXPECT_TRUE(m.active_id().isEmpty());
  solar_done(m);
  m.begin_task("safe_lamp");
  ASSERT_EQ(m.active_id(), "safe_lamp");
  m.data.insert("completed", QVariantMap{{"cloudy_lights", true}, {"irrigation", true}, {"safe_lamp", true}});
  m.begin_task("gear_drive");
  EXPECT_EQ(m.active_id(), "safe_lamp");

  // An unknown id: the not-available notice with the id as title, cut to 100 characters.
  m.begin_task("no_such_mission");
  EXPECT_EQ(m.panel()->title(), "Task not available yet");
  m.show_unavailable(QString(120, 'x'));
  EXPECT_TRUE(row_texts(g.dialogs()).first().startsWith(QString(100, 'x') + " is under development."));

  // Every mission completed: practice buttons and the support hint close the list.
  QVariantMap all;
  for (const mission_definition& mission : invention_engine::MISSIONS) all.insert(mission.id, true);
  m.data.insert("completed", all);
  m.show_path();
  EXPECT_NE(row_button(g.dialogs(), "Completed · Practice: Keep a field station lit"), nullptr);
  EXPECT_NE(g.dialogs().list()->findChild<QLabel*>("SupportHint"), nullptr);
}

TEST_F(guided_missions_test, lessons_lead_to_a_briefing_that_starts_the_mission) {
  game g;
  guided_missions& m = g.missions();
  solar_done(m);
  // Locked: the path.
  m.request_lesson("gear_drive");
  EXPECT_EQ(m.panel()->title(), "Mission path");
  m.request_lesson("heart");
  EXPECT_EQ(m.panel()->title(), "Task not available yet");

  g.workshop().open();
  m.request_lesson("safe_lamp");
  mission_dialogs& d = g.dialogs();
  ASSERT_TRUE(d.briefing_open());
  EXPECT_FALSE(m.panel()->isVisible());
  EXPECT_FALSE(g.workshop().isVisible());
  EXPECT_EQ(d.briefing->title(), mission_dialogs::BRIEFING_TITLE);
  EXPECT_EQ(d.briefing->ok_button()->text(), "Not now — return to game");
  EXPECT_EQ(named<QLabel>(*d.briefing, "BriefingLesson")->text(), mission_lessons::text("circuit"));
  // The kind's lesson video plays in a 16:9 frame sized from the window's width, and stops when
  // the briefing is hidden.
  ASSERT_NE(d.video, nullptr);
  EXPECT_FALSE(mission_dialogs::lesson_video("circuit").isEmpty());
  EXPECT_TRUE(d.video->is_playing());
  EXPECT_EQ(d.video->height(), mission_dialogs::video_height(1280));
  d.briefing->hide_dialog();
  EXPECT_FALSE(d.video->is_playing());
  EXPECT_EQ(mission_dialogs::video_height(1280), 350);
  EXPECT_EQ(mission_dialogs::video_height(540), 249);
  EXPECT_EQ(mission_dialogs::video_height(300), 150);
  QPointer<modal_dialog> first = d.briefing;
  m.request_lesson("safe_lamp");
  g.frames(1);
  EXPECT_TRUE(first.isNull());

  // A kind without a video: an empty frame in the briefing, no frame in the review.
  d.video_for = [](const QString&) { return QString(); };
  m.request_lesson("safe_lamp");
  ASSERT_NE(d.video, nullptr);
  EXPECT_FALSE(d.video->is_playing());
  d.start_button->click();
  EXPECT_EQ(m.active_id(), "safe_lamp");
  m.show_help();
  EXPECT_EQ(m.panel()->title(), "Review lesson");
  EXPECT_TRUE(d.review_video.isNull());
  EXPECT_EQ(g.dialogs().list()->findChild<video_player*>(), nullptr);
  // With the video, the review plays it until the dialog is hidden.
  d.video_for = &mission_dialogs::lesson_video;
  m.show_help();
  ASSERT_FALSE(d.review_video.isNull());
  EXPECT_TRUE(d.review_video->is_playing());
  m.panel()->hide_dialog();
  EXPECT_FALSE(d.review_video->is_playing());
  EXPECT_FALSE(d.briefing_open());
  EXPECT_EQ(g.app().activity, "circuit");
  // During a mission a lesson request shows the current mission.
  m.request_lesson("safe_lamp");
  EXPECT_EQ(m.panel()->title(), "Current mission: Design a low-power resistive load");
}

TEST_F(guided_missions_test, no_test_runs_while_a_missions_dialog_or_the_workshop_is_open) {
  game g;
  guided_missions& m = g.missions();
  open_up_to(m, "heart_period");
  m.begin_task("heart_period");
  set(g.app(), "heart", {{"heart_rate_bpm", 80.0}});
  m.show_path();
  g.run(3.0);
  EXPECT_EQ(m.active_id(), "heart_period");
  EXPECT_TRUE(m.last_assessment.isEmpty());
  m.panel()->hide_dialog();
  g.frames(1);
  EXPECT_TRUE(m.active_id().isEmpty());

  // The workshop holds the test back the same way.
  open_up_to(m, "linear_molecule");
  m.begin_task("linear_molecule");
  g.workshop().open();
  set(g.app(), "molecules", {{"molecule", "carbon_dioxide"}});
  g.run(2.0);
  EXPECT_EQ(m.active_id(), "linear_molecule");
  g.workshop().hide_dialog();
  g.frames(1);
  EXPECT_TRUE(m.active_id().isEmpty());
}

TEST_F(guided_missions_test, replays_give_no_points_and_failures_reset_the_streak) {
  game g;
  guided_missions& m = g.missions();
  solar_done(m);
  m.begin_task("safe_lamp");
  set(g.app(), "circuit", {{"r1_ohm", 12.0}, {"r2_ohm", 12.0}});
  m.submit_solution();
  EXPECT_EQ(m.data.value("points").toInt(), 60);
  // A replay of the completed task: the starter again, then 0 points and the practice line.
  m.retry_task();
  EXPECT_EQ(m.active_id(), "safe_lamp");
  set(g.app(), "circuit", {{"r1_ohm", 12.0}, {"r2_ohm", 12.0}});
  m.submit_solution();
  EXPECT_EQ(m.data.value("points").toInt(), 60);
  EXPECT_EQ(m.data.value("streak").toInt(), 2);
  EXPECT_TRUE(row_texts(g.dialogs()).contains("Practice replay: points were already awarded for this mission, so "
                                              "no additional points were created."));

  // Abandoning from the current-mission screen records a failure with its panel.
  m.begin_task("gear_drive");
  m.show_current();
  row_button(g.dialogs(), "Abandon mission — record failure")->click();
  EXPECT_TRUE(m.active_id().isEmpty());
  EXPECT_EQ(m.data.value("streak").toInt(), 0);
  EXPECT_EQ(m.last_failed_id, "gear_drive");
  EXPECT_EQ(m.panel()->title(), guided_missions::FAILURE_TITLE);
  EXPECT_TRUE(row_texts(g.dialogs()).first().startsWith(guided_missions::ABANDONED + "\nYour mission streak was reset."));
  // The failed list, newest first; a resolved attempt offers Replay.
  m.show_failed();
  EXPECT_TRUE(row_texts(g.dialogs()).contains("Failed: Build a torque-increasing drive\n" + guided_missions::ABANDONED));
  // Try again after a failure restarts the failed mission from its starter; a start during a
  // mission restarts it without a failure.
  set(g.app(), "gears", {{"torque_nm", 1.0}});
  m.retry_task();
  EXPECT_EQ(m.active_id(), "gear_drive");
  EXPECT_DOUBLE_EQ(g.model("gears").parameters.value("torque_nm").toDouble(), 2.0);
  m.retry_task();
  EXPECT_EQ(m.active_id(), "gear_drive");
  EXPECT_EQ(m.data.value("attempts").toList().size(), 1);
  set(g.app(), "gears", {{"driven_teeth", 60.0}, {"torque_nm", 3.0}});
  m.submit_solution();
  EXPECT_TRUE(m.last_failed_id.isEmpty());
  m.show_failed();
  EXPECT_NE(row_button(g.dialogs(), "Replay"), nullptr);
}

TEST_F(guided_missions_test, checks_never_fail_a_mission_and_explain_themselves) {
  game g;
  guided_missions& m = g.missions();
  open_up_to(m, "wing_efficiency");
  m.begin_task("wing_efficiency");
  // Away from the studio: nothing to test yet.
  g.app().enter_activity("hub");
  m.preview_solution();
  EXPECT_EQ(m.panel()->title(), guided_missions::CHECK_TITLE);
  EXPECT_EQ(row_texts(g.dialogs()).first(), mission_dialogs::NOT_TESTABLE);
  // In the studio, a refused set-up: the model's message; a passing one: ready.
  g.app().enter_activity("aeronautics");
  set(g.app(), "aeronautics", {{"area_m2", 15.0}});
  m.preview_solution();
  EXPECT_EQ(row_texts(g.dialogs()).first(), mission_dialogs::TARGET_NOT_MET);
  EXPECT_TRUE(row_texts(g.dialogs())[1].startsWith("Lift "));
  set(g.app(), "aeronautics", {{"area_m2", 12.0}, {"span_m", 12.0}, {"angle_deg", 5.0}});
  m.preview_solution();
  EXPECT_EQ(row_texts(g.dialogs()).first(), mission_dialogs::TARGET_MET);
  EXPECT_EQ(m.checked_ready_id, "wing_efficiency");
  EXPECT_EQ(m.active_id(), "wing_efficiency");
  row_button(g.dialogs(), "Final submission")->click();
  EXPECT_TRUE(m.active_id().isEmpty());

  // An evaluation error is no failure: it reads "Not finished yet".
  open_up_to(m, "orbital_quarter");
  m.begin_task("orbital_quarter");
  g.model("orbits").reset();
  g.run(1.2);
  EXPECT_EQ(m.task_progress(), "Not finished yet: " + invention_engine::BAD_DURATION);
  EXPECT_EQ(m.active_id(), "orbital_quarter");
}

TEST_F(guided_missions_test, the_galaxy_camera_counts_as_edge_on_within_half_a_unit) {
  game g;
  guided_missions& m = g.missions();
  g.app().enter_activity("galaxy");
  auto* studio = qobject_cast<galaxy_studio*>(g.app().external_studio.data());
  ASSERT_NE(studio, nullptr);
  const mission_definition& mission = invention_engine::mission("galaxy_edge");
  studio->set_destination("Edge-on");
  auto& flight = const_cast<galaxy_flight&>(studio->flight());
  flight.position += QVector3D(0.4f, 0, 0);
  EXPECT_EQ(m.current_parameters(mission).value("view"), "Edge-on");
  flight.position += QVector3D(0.2f, 0, 0);
  EXPECT_EQ(m.current_parameters(mission).value("view"), "Overview");
  // The studio's top speed is beyond the observation model's: the test takes the model's.
  studio->set_speed(250.0);
  EXPECT_DOUBLE_EQ(m.current_parameters(mission).value("flight_speed").toDouble(), 200.0);
}

TEST_F(guided_missions_test, storage_errors_block_starts_until_saving_is_retried) {
  const QString ledger = user_data::path(invention_files::LEDGER);
  // A damaged ledger: the error, a fresh record in memory, the file untouched.
  put(ledger, "{\"version\": \"1\"}");
  {
    game g(game::make_options(false));
    guided_missions& m = g.missions();
    EXPECT_EQ(m.storage_error, mission_progress::DAMAGED);
    EXPECT_EQ(m.data, mission_progress::fresh());
    // A start says why it cannot happen, with the retry at hand.
    m.begin_task("cloudy_lights");
    EXPECT_TRUE(m.active_id().isEmpty());
    EXPECT_EQ(m.panel()->title(), "Research rewards");
    EXPECT_NE(row_button(g.dialogs(), "Retry saving progress"), nullptr);
    m.request_lesson("cloudy_lights");
    EXPECT_EQ(m.panel()->title(), "Mission path");
    EXPECT_FALSE(row_button(g.dialogs(), "Start: ")->isEnabled());
    m.retry_task();
    EXPECT_EQ(m.panel()->title(), "Research rewards");
    EXPECT_EQ(bytes_of(ledger), "{\"version\": \"1\"}");
    // "Retry saving progress" writes the record in memory (the damaged file is kept aside).
    row_button(g.dialogs(), "Retry saving progress")->click();
    EXPECT_TRUE(m.storage_error.isEmpty());
    EXPECT_EQ(mission_progress::load_data(ledger), mission_progress::fresh());
    EXPECT_TRUE(exists(ledger + ".damaged"));
  }

  // A first save that fails undoes the start and shows the path with the error.
  {
    game g;
    guided_missions& m = g.missions();
    fail_step(atomic_store::write_step::temporary);
    solar_done(m);
    m.begin_task("safe_lamp");
    EXPECT_TRUE(m.active_id().isEmpty());
    EXPECT_EQ(m.storage_error, guided_missions::SAVE_FAILED);
    EXPECT_EQ(m.panel()->title(), "Mission path");
    EXPECT_NE(g.dialogs().list()->findChild<QLabel*>("StorageError"), nullptr);
    atomic_store::set_step_hook({});
    m.reset_progress();
    EXPECT_TRUE(m.storage_error.isEmpty());
    EXPECT_EQ(mission_progress::load_data(m.path), mission_progress::fresh());
  }
}

TEST_F(guided_missions_test, a_mission_left_running_becomes_a_failure) {
  const QString ledger = user_data::path(invention_files::LEDGER);
  QVariantMap left = mission_progress::fresh();
  left.insert("streak", 3.0);
  left.insert("active", QVariantMap{{"id", "cloudy_lights"}, {"remaining", 900.0}});
  ASSERT_TRUE(mission_progress::save(left, ledger));
  {
    game g(game::make_options(false));
    guided_missions& m = g.missions();
    EXPECT_TRUE(m.active_id().isEmpty());
    EXPECT_EQ(m.data.value("streak").toInt(), 0);
    EXPECT_EQ(m.last_failed_id, "cloudy_lights");
    const QVariantMap on_disk = mission_progress::load_data(ledger);
    ASSERT_EQ(on_disk.value("attempts").toList().size(), 1);
    EXPECT_EQ(on_disk.value("attempts").toList()[0].toMap().value("reason"), guided_missions::SESSION_ENDED);
    // Closing the game during a mission records it, without a panel.
    solar_done(m);
    m.begin_task("safe_lamp");
    ASSERT_EQ(m.active_id(), "safe_lamp");
  }
  const QVariantList attempts = mission_progress::load_data(ledger).value("attempts").toList();
  ASSERT_EQ(attempts.size(), 2);
  EXPECT_EQ(attempts[1].toMap().value("reason"), guided_missions::GAME_CLOSED);
  EXPECT_TRUE(mission_progress::load_data(ledger).value("active").toMap().isEmpty());
}

TEST_F(guided_missions_test, a_test_session_neither_reads_nor_writes_the_players_progress) {
  const QString ledger = user_data::path(invention_files::LEDGER);
  QVariantMap mine = mission_progress::fresh();
  mission_progress::award(mine, "cloudy_lights");
  ASSERT_TRUE(mission_progress::save(mine, ledger));
  const QByteArray before = bytes_of(ledger);
  {
    game g;
    EXPECT_EQ(g.missions().data, mission_progress::fresh());
    g.missions().begin_task("cloudy_lights");
    g.run(6.0);
  }
  EXPECT_EQ(bytes_of(ledger), before);
}

TEST_F(guided_missions_test, the_support_opener_and_its_fallback) {
  game g;
  guided_missions& m = g.missions();
  QStringList opened;
  m.support_opener = [&](const QString& url) {
    opened << url;
    return 0;
  };
  m.open_support();
  EXPECT_EQ(opened, QStringList{ai_service_settings::origin() + "/"});
  EXPECT_FALSE(m.panel()->isVisible());
  m.support_opener = [](const QString&) { return 1; };
  m.open_support();
  EXPECT_EQ(m.panel()->title(), "Contact admin / Support");
  EXPECT_EQ(row_texts(g.dialogs()).first(),
            "Could not open the browser. Open " + ai_service_settings::origin() + "/, then choose Dovrin → Support.");
}

TEST_F(guided_missions_test, the_studio_hosts_not_available_notice_is_the_missions) {
  game g;
  g.app().enter_activity("planned_weather");
  EXPECT_EQ(g.missions().panel()->title(), "Task not available yet");
  EXPECT_TRUE(g.missions().panel()->isVisible());
}

TEST_F(guided_missions_test, settings_open_the_journal_and_the_failed_missions_and_the_reset_starts_afresh) {
  game g;
  world_app& app = g.app();
  settings_pages& settings = *settings_pages::of(app);
  guided_missions& m = g.missions();
  invention_workshop& w = g.workshop();

  // "Science Knowledge Journal": the workshop on its Journal page, with Back to Settings.
  app.show_app_settings();
  QAbstractButton* journal = settings.button("Science Knowledge Journal");
  ASSERT_TRUE(journal->isEnabled());
  journal->click();
  g.frames(1);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.tabs->currentIndex(), int(invention_workshop::JOURNAL_TAB));
  EXPECT_TRUE(w.ok_button()->text().startsWith("Back"));
  w.ok_button()->click();
  g.frames(2);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(settings.dialog()->isVisible());
  // Opened on its own afterwards (also after leaving the chain without Back), it leads back
  // to the game again.
  settings.dialog()->hide_dialog();
  app.show_app_settings();
  journal->click();
  w.hide_dialog();
  w.open();
  g.frames(1);
  EXPECT_TRUE(w.ok_button()->isVisible());
  EXPECT_TRUE(w.ok_button()->text().startsWith("Back to game"));
  w.hide_dialog();

  // "Failed missions / retry": the missions dialog with the failed attempts.
  m.begin_task("cloudy_lights");
  m.fail_active(guided_missions::ABANDONED, false);
  settings.dialog()->hide_dialog();
  app.show_app_settings();
  QAbstractButton* failed = settings.button("Failed missions / retry");
  ASSERT_TRUE(failed->isEnabled());
  failed->click();
  g.frames(1);
  EXPECT_TRUE(m.panel()->isVisible());
  EXPECT_EQ(m.panel()->title(), "Failed missions — retry to move forward");
  EXPECT_TRUE(row_texts(g.dialogs()).contains("Failed: Keep a field station lit\n" + guided_missions::ABANDONED));
  EXPECT_TRUE(m.panel()->ok_button()->text().startsWith("Back"));
  m.panel()->hide_dialog();
  g.frames(2);
  m.show_path();
  EXPECT_TRUE(m.panel()->ok_button()->isVisible());
  EXPECT_TRUE(m.panel()->ok_button()->text().startsWith("Back to game"));
  m.panel()->hide_dialog();

  // The game reset: a fresh ledger on disk and a new free solar experiment.
  w.select_kind("gears");
  w.design_name->setText("Big wheel");
  app.reset_game();
  EXPECT_TRUE(m.data.value("attempts").toList().isEmpty());
  EXPECT_TRUE(m.last_failed_id.isEmpty());
  EXPECT_TRUE(mission_progress::load_data(m.path).value("attempts").toList().isEmpty());
  EXPECT_EQ(w.kind, "solar");
  EXPECT_EQ(w.parameters, invention_engine::defaults("solar"));
  EXPECT_TRUE(w.design_name->text().isEmpty());

  // The touch menu's number for the task card opens it.
  app.mobile_navigation(12);
  EXPECT_TRUE(m.objective_hud->task_dialog_open());
}
