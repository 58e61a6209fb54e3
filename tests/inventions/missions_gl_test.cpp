// The workshop, a mission's briefing and a studio with its task card in the real game window
// under a real display, on the desktop and the touch layout. Each picture is checked for what a
// player must see and kept in $VANTOREL_SHOT_DIR for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <QTabWidget>

#include "engine/ui/modal_dialog.h"
#include "inventions/bench_surface.h"
#include "inventions/guided_missions.h"
#include "inventions/invention_engine.h"
#include "inventions/invention_workshop.h"
#include "inventions/mission_dialogs.h"
#include "inventions/mission_objective_hud.h"
#include "inventions/solar_build_playground.h"
#include "inventions/task_card.h"
#include "support/window_pictures.h"
#include "world/world_view.h"

#include "missions_test_support.h"
#include "window_game.h"

using window_pictures::colour_variety;
using window_pictures::shoot;

namespace {

struct game : window_game {
  using window_game::window_game;
  invention_workshop& workshop() const { return *invention_workshop::of(*app); }
  guided_missions& missions() const { return *guided_missions::of(*app); }
};

QRect area_of(const QWidget& w, const QWidget& top) { return QRect(w.mapTo(&top, QPoint()), w.size()); }

// A dialog lies wholly inside the window and its picture has text on it (more than a few
// colours).
void expect_readable(const QImage& shot, const QWidget& dialog, const QWidget& top) {
  const QRect area = area_of(dialog, top);
  EXPECT_TRUE(QRect(QPoint(), shot.size()).contains(area)) << dialog.objectName().toStdString();
  EXPECT_GT(colour_variety(shot, area), 6) << dialog.objectName().toStdString();
}

}  // namespace

TEST(missions_gl, the_workshop_a_briefing_and_a_studio_with_its_task_card_on_the_desktop) {
  game g;
  invention_workshop& w = g.workshop();
  w.open();
  g.frames(6);
  QImage shot = shoot(*g.window, "workshop_build.png");
  expect_readable(shot, w, *g.window);

  w.select_kind("gears");
  w.run_test();
  w.tabs->setCurrentIndex(invention_workshop::JOURNAL_TAB);
  g.frames(4);
  shoot(*g.window, "workshop_journal.png");
  w.tabs->setCurrentIndex(invention_workshop::MISSIONS_TAB);
  g.frames(4);
  shoot(*g.window, "workshop_missions.png");

  // The mission path, and the task card before any task.
  g.missions().show_path();
  g.frames(4);
  shot = shoot(*g.window, "mission_path.png");
  expect_readable(shot, *g.missions().panel(), *g.window);
  g.missions().panel()->hide_dialog();
  w.hide_dialog();
  g.missions().objective_hud->open_task();
  g.frames(4);
  shoot(*g.window, "task_card_first.png");
  EXPECT_EQ(g.missions().objective_hud->world_card->title->text(), "YOUR NEXT TASK");
  g.missions().objective_hud->hide_task_dialog();

  // The lesson briefing of the first mission, asked for from the Missions tab.
  g.missions().request_lesson("cloudy_lights");
  mission_dialogs& d = *g.missions().dialogs;
  ASSERT_TRUE(d.briefing_open());
  // The solar lesson's video plays in the briefing's frame.
  ASSERT_NE(d.video, nullptr);
  EXPECT_TRUE(window_pictures::run_until([&] { return d.video->frames_shown() > 3; }, 15000));
  g.frames(6);
  shot = shoot(*g.window, "mission_briefing.png");
  EXPECT_GT(colour_variety(shot, area_of(*d.video, *g.window)), 8) << "the video's picture is drawn";
  expect_readable(shot, *d.briefing, *g.window);

  // A studio mission: its studio behind the Task dialog.
  d.briefing->hide_dialog();
  missions_test::open_up_to(g.missions(), "heart_period");
  g.missions().begin_task("heart_period");
  ASSERT_EQ(g.app->activity, "heart");
  g.frames(10);
  g.missions().objective_hud->open_task();
  g.frames(4);
  shot = shoot(*g.window, "studio_task_card.png");
  expect_readable(shot, *g.missions().objective_hud->task_dialog, *g.window);
  EXPECT_EQ(g.missions().objective_hud->world_card->title->text(), "YOUR TASK");
  g.missions().objective_hud->hide_task_dialog();

  // Solved: the congratulations.
  g.app->model_for("heart")->configure({{"heart_rate_bpm", 80.0}});
  g.frames(90);
  ASSERT_TRUE(g.missions().panel()->isVisible());
  shoot(*g.window, "mission_congratulations.png");
  g.missions().panel()->hide_dialog();

  // A solar mission: the playground's bench with the task card beside it.
  g.missions().data.insert("completed", QVariantMap());
  g.missions().begin_task("cloudy_lights");
  solar_build_playground& p = *solar_build_playground::of(*g.app);
  ASSERT_TRUE(p.isVisible());
  p.connect_ports("panel_out", "pv_in");
  g.frames(10);
  shot = shoot(*g.window, "solar_task_card.png");
  mission_objective_hud& hud = *g.missions().objective_hud;
  ASSERT_FALSE(hud.build_card->root->isHidden());
  EXPECT_GT(colour_variety(shot, area_of(*p.surface, *g.window)), 12) << "the bench is drawn";
  EXPECT_TRUE(hud.build_card->step->text().startsWith("Connect BAT:"));
}

TEST(missions_gl, touch_layout) {
  game g(true);
  g.workshop().open();
  g.frames(6);
  QImage shot = shoot(*g.window, "workshop_touch.png");
  expect_readable(shot, g.workshop(), *g.window);
  g.workshop().hide_dialog();
  g.missions().request_lesson("cloudy_lights");
  g.frames(6);
  shoot(*g.window, "mission_briefing_touch.png");
  g.missions().dialogs->start_button->click();
  g.frames(10);
  shoot(*g.window, "solar_task_card_touch.png");
  g.missions().objective_hud->open_task();
  g.frames(4);
  shot = shoot(*g.window, "task_dialog_touch.png");
  expect_readable(shot, *g.missions().objective_hud->task_dialog, *g.window);
}
