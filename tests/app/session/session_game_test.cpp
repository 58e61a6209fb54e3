// The real game restarted: its window (offscreen, with the main scene, the studio director and
// the world view) closed in a running studio and opened again; and the game's own program
// (through its start-up screen, as a returning player back from an outside page, so without the
// trailer) asked to stop with SIGTERM, which must save like a closed window does.
#include <gtest/gtest.h>

#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <csignal>
#include <functional>

#include "app/game_window.h"
#include "app/heading_label.h"
#include "engine/core/vec3.h"
#include "session_fixture.h"
#include "support/window_pictures.h"
#include "world/character_profile.h"
#include "world/player_body.h"
#include "world/world_view.h"

using session_test::data_folder;
using session_test::read_record;
using session_test::write_record;
using window_pictures::run_until;

namespace {

void click(world_app* app, const char* name) {
  auto* b = app->findChild<QPushButton*>(name);
  ASSERT_NE(b, nullptr) << name;
  b->click();
}

}  // namespace

TEST(session_game, a_running_studio_comes_back_after_the_window_closes) {
  data_folder folder;
  game_scenes::register_all();
  launch_options::set_current(launch_options());
  QVector3D place;
  double clock = 0;
  {
    game_window window(launch_options::current());
    world_app* app = window.controller();
    ASSERT_NE(app, nullptr);
    window.show();
    ASSERT_TRUE(run_until([&] { return window.loop()->frames() >= 3; }));
    app->view->teleport_player(QVector3D(2.5f, 0.0f, 7.0f), 1.0f);
    const quint64 later = window.loop()->frames() + 10;
    ASSERT_TRUE(run_until([&] { return window.loop()->frames() >= later; }));
    place = app->view->explorer->global_position();

    app->enter_activity("gravity");
    // Slowly (the rate slider's 0.3), so the ball is still falling after the restart on a busy
    // machine too.
    auto* director = dynamic_cast<studio_director*>(app->host());
    ASSERT_NE(director, nullptr);
    director->set_time_scale(0.3);
    click(app, "RunButton");
    ASSERT_TRUE(run_until([&] { return app->model_for("gravity")->elapsed > 0.15; }));
    window.close();
    clock = app->model_for("gravity")->elapsed;
  }
  EXPECT_EQ(read_record(folder.file()).value("activity"), "gravity");

  game_window window(launch_options::current());
  world_app* app = window.controller();
  window.show();
  ASSERT_TRUE(run_until([&] { return session_autosave::of(*app)->restore_done(); }));
  EXPECT_EQ(app->activity, "gravity");
  EXPECT_EQ(app->heading->text(), "02 / GRAVITY & MOTION") << "the studio's own screen";
  const double restored = app->model_for("gravity")->elapsed;
  EXPECT_GE(restored, clock) << "the saved clock, not a fresh one";
  EXPECT_DOUBLE_EQ(app->studio_time_scale, 0.3);
  EXPECT_FALSE(app->model_for("gravity")->paused) << "still running";

  click(app, "BackToGame");
  const quint64 later = window.loop()->frames() + 5;
  ASSERT_TRUE(run_until([&] { return window.loop()->frames() >= later; }));
  EXPECT_EQ(app->activity, "hub");
  EXPECT_LT((app->view->explorer->global_position() - place).length(), 0.05f)
      << "the player is back where the hub was left";
  window.close();
}

TEST(session_game, sigterm_saves_like_a_closed_window) {
  data_folder folder;
  const QVariantMap gravity{{"state", QVariantMap{{"parameters", QVariantMap{{"height_m", 10.0},
                                                                             {"velocity_m_s", 0.0},
                                                                             {"gravity_m_s2", 9.81},
                                                                             {"mass_kg", 1.0}}},
                                                  {"elapsed_s", 0.25}}},
                            {"paused", false}};
  write_record(folder.file(), {{"version", 2},
                               {"activity", "gravity"},
                               {"models", QVariantMap{{"gravity", gravity}}},
                               {"external_pending", true}});
  // A returning player: the start-up screen goes straight to loading the game.
  character_profile player;
  player.variant = "female";
  player.name = "Ada";
  ASSERT_EQ(player.save(folder.dir.filePath(character_profile::file_name())), "");

  QProcess game;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("VANTOREL_DATA_DIR", folder.dir.path());
  game.setProcessEnvironment(env);
  game.start(VANTOREL_GAME_PROGRAM, {});
  ASSERT_TRUE(game.waitForStarted(20000));
  // The restore ends by saving that the outside page is over.
  EXPECT_TRUE(run_until(
      [&] { return read_record(folder.file()).value("external_pending") == QVariant(false); }));
  // Let the studio run for a moment.
  QThread::msleep(500);
  ::kill(pid_t(game.processId()), SIGTERM);
  ASSERT_TRUE(game.waitForFinished(20000));
  EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(game.exitCode(), 0);

  const QVariantMap saved = read_record(folder.file());
  EXPECT_EQ(saved.value("activity"), "gravity");
  const QVariantMap state =
      saved.value("models").toMap().value("gravity").toMap().value("state").toMap();
  EXPECT_GT(state.value("elapsed_s").toDouble(), 0.25) << "it ran on and was saved on the way out";
  EXPECT_EQ(saved.value("external_pending"), false);
}
