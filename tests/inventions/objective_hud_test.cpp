// The Task card and the solar missions through the real controller: the card's texts in each
// situation, its buttons, the Task dialog and its openers (header, touch menu, F4), the split
// beside the playground's bench on landscape and portrait windows, and both solar missions from
// their start to their award on the playground's own model.
#include <QAction>
#include <QMenu>
#include <QScrollArea>
#include <QTest>

#include "app/navigation_menu.h"
#include "inventions/bench_surface.h"
#include "inventions/solar_build_playground.h"
#include "missions_test_support.h"

using namespace missions_test;

namespace {

class objective_hud_test : public data_folder_test {};

solar_build_playground& playground(game& g) { return *solar_build_playground::of(g.app()); }

void wire(solar_build_playground& p) {
  p.connect_ports("panel_out", "pv_in");
  p.connect_ports("battery_out", "battery_in");
  p.connect_ports("load_in", "load_out");
}

// Presses Rating + (or −) on a part `times` times, as the player does.
void rate(solar_build_playground& p, const QString& part, int direction, int times) {
  p.select_part(part);
  for (int i = 0; i < times; ++i) p.change_rating(direction);
}


struct card_texts {
  QString title, objective, step, main;
  bool main_shown, help, check, finish, retry, support;
};

card_texts read(game& g, task_card& card) {
  g.frames(1);
  g.hud().fill(card, &card == g.hud().build_card.get());
  auto shown = [](QWidget* w) { return !w->isHidden(); };
  QString main = card.main->property("base_label").toString();
  return {card.title->text(), card.objective->text(), card.step->text(), main, shown(card.main),
          shown(card.help),   shown(card.check),      shown(card.submit), shown(card.retry),
          shown(card.support)};
}

void key(QWidget* target, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
  QKeyEvent press(QEvent::KeyPress, k, mods, QString(), repeat);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, k, mods, QString(), repeat);
  QApplication::sendEvent(target, &release);
}

}  // namespace

TEST_F(objective_hud_test, the_card_says_what_to_do_in_every_situation) {
  game g;
  guided_missions& m = g.missions();
  task_card& card = *g.hud().world_card;

  card_texts t = read(g, card);
  EXPECT_EQ(t.title, "YOUR NEXT TASK");
  EXPECT_TRUE(t.objective.startsWith("Keep a field station lit\nHelp keep a lamp on for one hour"));
  EXPECT_EQ(t.main, "Start task");
  EXPECT_TRUE(t.main_shown);
  EXPECT_FALSE(t.help || t.check || t.finish || t.retry || t.support);
  EXPECT_TRUE(t.step.startsWith("Press Start task to try. Connect the matching blue dots."));

  // A studio mission under way, in its studio: the buttons the hints name are there.
  open_up_to(m, "heart_period");
  m.begin_task("heart_period");
  t = read(g, card);
  EXPECT_EQ(t.title, "YOUR TASK");
  EXPECT_FALSE(t.main_shown);
  EXPECT_TRUE(t.help && t.check && t.finish && t.retry);
  EXPECT_TRUE(t.step.contains("Press Check target"));
  EXPECT_EQ(card.roadmap->text(), "Try a change → Watch → See the result");
  EXPECT_EQ(card.progress->text(), "The game checks your result automatically. Try again restarts this task.");
  // Away from it: Continue task takes the player back.
  g.app().enter_activity("hub");
  t = read(g, card);
  EXPECT_EQ(t.main, "Continue task");
  EXPECT_TRUE(t.main_shown);
  EXPECT_EQ(t.step, "Press Continue task to return to your experiment. Your task is still there.");
  card.main->click();
  EXPECT_EQ(g.app().activity, "heart");

  // Check target and Finish task are wired.
  card.check->click();
  EXPECT_EQ(m.panel()->title(), guided_missions::CHECK_TITLE);
  card.submit->click();
  EXPECT_EQ(m.panel()->title(), "Current mission: Set the heartbeat illustration timing");
  m.panel()->hide_dialog();

  // After a failure: try again, from the starter.
  m.fail_active(guided_missions::ABANDONED, false);
  t = read(g, card);
  EXPECT_EQ(t.title, "TRY THIS TASK AGAIN");
  EXPECT_EQ(t.main, "Retry task");
  EXPECT_TRUE(t.step.startsWith("Press Retry task to try. The studio opens with the task's conditions."));
  EXPECT_TRUE(t.retry);
  g.model("heart").configure({{"heart_rate_bpm", 150.0}});
  card.main->click();
  EXPECT_EQ(m.active_id(), "heart_period");
  EXPECT_DOUBLE_EQ(g.model("heart").parameters.value("heart_rate_bpm").toDouble(), 72.0);

  // Completed: the next task.
  g.model("heart").configure({{"heart_rate_bpm", 80.0}});
  m.submit_solution();
  m.panel()->hide_dialog();
  t = read(g, card);
  EXPECT_EQ(t.title, "TASK COMPLETED");
  EXPECT_EQ(t.objective, "Well done! You finished “Set the heartbeat illustration timing”.\nNext: Identify a linear molecule");
  EXPECT_EQ(t.step, "Choose Next task to continue, or Try again to replay.");
  EXPECT_EQ(t.main, "Next task");
  EXPECT_EQ(card.progress->text(), "Task completed. Choose Next task or Try again.");
  // Next task starts it at once, without the briefing.
  card.main->click();
  EXPECT_EQ(m.active_id(), "linear_molecule");
  EXPECT_EQ(g.app().activity, "molecules");

  // Everything done: choose a replay, contact admin about new tasks.
  g.model("molecules").configure({{"molecule", "carbon_dioxide"}});
  m.submit_solution();
  QVariantMap all;
  for (const mission_definition& mission : invention_engine::MISSIONS) all.insert(mission.id, true);
  m.data.insert("completed", all);
  t = read(g, card);
  EXPECT_EQ(t.title, "TASK COMPLETED");
  EXPECT_TRUE(t.objective.endsWith("\nYou finished every task!"));
  EXPECT_EQ(t.main, "Choose a task");
  EXPECT_TRUE(t.support);
  EXPECT_FALSE(card.support_hint->isHidden());
  card.main->click();
  EXPECT_EQ(m.panel()->title(), "Mission path");
}

TEST_F(objective_hud_test, the_task_dialog_opens_from_the_header_the_menu_and_f4) {
  game g;
  mission_objective_hud& hud = g.hud();
  auto* task = g.app().findChild<QPushButton*>("HeaderTask");
  ASSERT_NE(task, nullptr);
  EXPECT_TRUE(task->isEnabled());
  task->click();
  EXPECT_TRUE(hud.task_dialog_open());
  EXPECT_EQ(hud.task_dialog->size(), QSize(660, 540));
  EXPECT_TRUE(g.missions().is_open());
  hud.hide_task_dialog();

  QWidget* window = g.app().window();
  key(window, Qt::Key_F4, Qt::ControlModifier);
  EXPECT_FALSE(hud.task_dialog_open());
  key(window, Qt::Key_F4, Qt::NoModifier, true);
  EXPECT_FALSE(hud.task_dialog_open());
  g.missions().show_path();
  key(window, Qt::Key_F4);
  EXPECT_FALSE(hud.task_dialog_open());
  g.missions().panel()->hide_dialog();
  key(window, Qt::Key_F4);
  EXPECT_TRUE(hud.task_dialog_open());
  hud.hide_task_dialog();
  // Not over the 3D build screen.
  g.app().enter_activity("build_workshop");
  key(window, Qt::Key_F4);
  EXPECT_FALSE(hud.task_dialog_open());
}

TEST_F(objective_hud_test, the_touch_menu_has_a_working_task_entry) {
  controller_test::options o = game::make_options(true);
  o.mobile = true;
  game g(o);
  QAction* entry = g.app().mobile_menu->entry("Task");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isEnabled());
  entry->trigger();
  EXPECT_TRUE(g.hud().task_dialog_open());
  // floor(min(660, 960 - 24)) x floor(min(540, 540 - 64))
  EXPECT_EQ(g.hud().task_dialog->size(), QSize(660, 476));
}

TEST_F(objective_hud_test, the_task_area_sits_beside_the_bench_in_landscape_and_above_it_in_portrait) {
  for (const QSize window : {QSize(960, 540), QSize(540, 960)}) {
    SCOPED_TRACE(window.width());
    controller_test::options o = game::make_options(true);
    o.size = window;
    game g(o);
    mission_objective_hud& hud = g.hud();
    ASSERT_NE(hud.workspace, nullptr);
    solar_build_playground& p = playground(g);
    EXPECT_EQ(p.column->indexOf(hud.workspace), solar_build_playground::SURFACE_INDEX);
    p.open();
    g.frames(3);
    ASSERT_FALSE(hud.build_card->root->isHidden());
    const QRect surface = p.surface->geometry();
    const QRect area = hud.task_area->geometry();
    if (window.width() > window.height()) {
      EXPECT_GE(area.left(), surface.right());
      EXPECT_GE(area.width(), mission_objective_hud::LANDSCAPE_WIDTH);
    } else {
      EXPECT_LE(area.bottom(), surface.top());
      EXPECT_LE(hud.task_scroll->height(), mission_objective_hud::PORTRAIT_SCROLL);
      EXPECT_EQ(area.width(), hud.workspace->width());
    }
    // The card's buttons stay under the scrolled card, inside the window.
    const QRect actions(hud.build_card->actions->mapTo(&g.app(), QPoint(0, 0)), hud.build_card->actions->size());
    EXPECT_TRUE(g.app().rect().contains(actions));
    EXPECT_EQ(hud.build_card->title->text(), "FREE EXPERIMENT");
    EXPECT_EQ(hud.build_card->objective->text(),
              "Hello! Try connecting the matching blue dots.\nYou can play here without starting a mission.");
    EXPECT_EQ(hud.build_card->main->property("base_label").toString(), "Try task");
    shoot(g.app(), QString("task_card_split_%1x%2.png").arg(window.width()).arg(window.height()));
    // Held back while the workshop is open over it.
    g.workshop().open();
    g.frames(1);
    EXPECT_TRUE(hud.build_card->root->isHidden());
  }
}

TEST_F(objective_hud_test, cloudy_lights_from_start_to_award_on_the_bench) {
  game g;
  guided_missions& m = g.missions();
  solar_build_playground& p = playground(g);
  m.request_lesson("cloudy_lights");
  EXPECT_EQ(named<QLabel>(*g.dialogs().briefing, "BriefingLesson")->text(), mission_lessons::text("solar"));
  g.dialogs().start_button->click();
  ASSERT_EQ(m.active_id(), "cloudy_lights");
  EXPECT_TRUE(p.isVisible());
  EXPECT_EQ(p.status->text(), "Task: Keep a field station lit. The game checks your full power plan automatically.");
  // The starter build with the mission's conditions; the player's wires are kept (none yet).
  const QVariantMap built = p.design_parameters();
  EXPECT_DOUBLE_EQ(built.value("rated_power_w").toDouble(), 200.0) << "the playground's own build was kept";
  EXPECT_DOUBLE_EQ(built.value("irradiance_w_m2").toDouble(), 200.0);
  EXPECT_DOUBLE_EQ(built.value("capacity_j").toDouble(), 36000.0);
  EXPECT_DOUBLE_EQ(built.value("load_w").toDouble(), 40.0);
  EXPECT_EQ(g.hud().next_action(m.active_spec()).left(11), "Connect PV:");
  EXPECT_EQ(m.task_progress(), "Join all three matching pairs of blue dots to start the device.");

  // "solar" in the hall opens the playground during a solar mission.
  p.close();
  g.app().enter_activity("solar");
  EXPECT_TRUE(p.isVisible());
  EXPECT_EQ(g.app().activity, "hub");

  // A small panel under weak sunlight is not enough: the progress says how far it got.
  rate(p, "panel", -1, 12);
  wire(p);
  ASSERT_TRUE(p.running());
  g.run(1.2);
  ASSERT_EQ(m.active_id(), "cloudy_lights");
  EXPECT_TRUE(m.task_progress().startsWith("One-hour plan test: ")) << m.task_progress().toStdString();
  // Rating + up to the mission's 300 W limit solves it.
  rate(p, "panel", +1, 22);
  EXPECT_DOUBLE_EQ(p.bench.model.parameters.value("rated_power_w").toDouble(), 300.0);
  g.run(1.2);
  EXPECT_TRUE(m.active_id().isEmpty());
  EXPECT_EQ(m.data.value("points").toInt(), 60);
  EXPECT_TRUE(g.app().progress.value("mission:cloudy_lights").toBool());
  EXPECT_EQ(p.greeting->text(), "Congratulations, Alex! Task completed: Keep a field station lit.");
  EXPECT_EQ(p.status->text(), "Next: Pump water to a garden. Choose Next task or Try again.");
  EXPECT_EQ(m.panel()->title(), guided_missions::CONGRATULATIONS_TITLE);
}

TEST_F(objective_hud_test, irrigation_keeps_or_resets_the_build_within_the_mission_limits) {
  game g;
  guided_missions& m = g.missions();
  solar_build_playground& p = playground(g);
  open_up_to(m, "irrigation");
  // A big, running build of the player's own.
  p.open();
  p.apply_configuration([] {
    QVariantMap big = invention_engine::defaults("solar");
    big.insert("rated_power_w", 1000.0);
    big.insert("capacity_j", 36000000.0);
    for (const char* link : {"pv_connected", "battery_connected", "load_connected"}) big.insert(link, false);
    return big;
  }());
  wire(p);
  ASSERT_TRUE(p.running());
  m.begin_task("irrigation", true);
  QVariantMap built = p.design_parameters();
  EXPECT_DOUBLE_EQ(built.value("rated_power_w").toDouble(), 180.0);
  EXPECT_DOUBLE_EQ(built.value("capacity_j").toDouble(), 360000.0);
  EXPECT_EQ(built.value("load_kind"), "pump");
  EXPECT_DOUBLE_EQ(built.value("irradiance_w_m2").toDouble(), 600.0);
  EXPECT_TRUE(p.running()) << "the wires were kept";
  EXPECT_EQ(p.status->text(), "Task: Pump water to a garden. This task uses a water pump to water the garden.");
  // The demand is a mission condition: Rating + on the pump is refused.
  rate(p, "load", +1, 1);
  EXPECT_EQ(p.status->text(), "That value is a fixed mission condition. Change a permitted part instead.");
  // A panel above the task's limit says so before anything else.
  rate(p, "panel", +1, 1);
  EXPECT_EQ(m.task_progress(), "Not finished: panel is over 180 W. Tap Solar panel, then Rating −.");
  rate(p, "panel", -1, 1);
  g.run(1.2);
  EXPECT_TRUE(m.active_id().isEmpty());
  EXPECT_EQ(m.last_completed_id, "irrigation");

  // Starting afresh (Try again) resets the bench: starter build, every wire open.
  m.retry_task();
  ASSERT_EQ(m.active_id(), "irrigation");
  built = p.design_parameters();
  EXPECT_DOUBLE_EQ(built.value("rated_power_w").toDouble(), 40.0);
  EXPECT_DOUBLE_EQ(built.value("capacity_j").toDouble(), 36000.0);
  EXPECT_FALSE(p.running());
  for (const char* link : {"pv_connected", "battery_connected", "load_connected"})
    EXPECT_FALSE(p.bench.links.value(link));
  EXPECT_TRUE(p.isVisible());
  // With a running build the progress line shows the plan's figures.
  wire(p);
  g.run(1.2);
  EXPECT_TRUE(m.task_progress().startsWith("30-minute plan test: ")) << m.task_progress().toStdString();
  EXPECT_TRUE(m.task_progress().endsWith("or use a bigger battery (up to 100 Wh)."));
}

TEST_F(objective_hud_test, a_passing_check_goes_stale_when_the_build_changes) {
  game g;
  guided_missions& m = g.missions();
  solar_build_playground& p = playground(g);
  m.begin_task("cloudy_lights");
  rate(p, "panel", +1, 22);
  wire(p);
  // Checked by hand before the automatic test: ready, and the hint says so.
  m.preview_solution();
  ASSERT_EQ(m.checked_ready_id, "cloudy_lights");
  m.panel()->hide_dialog();
  EXPECT_TRUE(g.hud().next_action(m.active_spec()).startsWith("Well done! Your last check passed."));
  rate(p, "panel", -1, 1);
  g.frames(1);
  EXPECT_TRUE(m.checked_ready_id.isEmpty());
  EXPECT_TRUE(g.hud().next_action(m.active_spec()).startsWith("Watch the lamp or pump."));
}

TEST_F(objective_hud_test, the_workshop_opens_solar_designs_on_the_bench_and_records_its_model) {
  game g;
  invention_workshop& w = g.workshop();
  solar_build_playground& p = playground(g);
  // A solar design opens the solar studio with the playground above it, wired as designed.
  w.select_kind("solar");
  w.editors.controls.value("rated_power_w")->setProperty("value", 350.0);
  w.open_studio();
  EXPECT_EQ(g.app().activity, "solar");
  EXPECT_DOUBLE_EQ(g.model("solar").parameters.value("rated_power_w").toDouble(), 350.0);
  ASSERT_TRUE(p.isVisible());
  EXPECT_DOUBLE_EQ(p.design_parameters().value("rated_power_w").toDouble(), 350.0);
  EXPECT_TRUE(p.running());
  g.run(2.0);
  // A live snapshot while the playground is shown is the playground's own run.
  w.journal->record_live_studio();
  const QVariantMap r = w.journal->journal_entries.first().toMap().value("result").toMap();
  EXPECT_EQ(r.value("kind"), "solar");
  EXPECT_NEAR(r.value("seconds").toDouble(), p.bench.model.elapsed, 1e-9);
  EXPECT_GT(r.value("seconds").toDouble(), 1.5);
  EXPECT_DOUBLE_EQ(r.value("parameters").toMap().value("rated_power_w").toDouble(), 350.0);
  EXPECT_DOUBLE_EQ(g.model("solar").elapsed, 0.0) << "the studio's own model did not run meanwhile";
  // Any other kind closes the playground first.
  w.select_kind("heart");
  w.open_studio();
  EXPECT_FALSE(p.isVisible());
  EXPECT_EQ(g.app().activity, "heart");
}
