// The game reset through the real controller, studio director, world view, screens and session
// record keeper, each step run one at a time and watched: the order, no save while the keeper
// holds saves, the two saves afterwards (the file and its ".bak" both hold the reset game), and
// every studio's plots, baselines and comparisons gone, so the studios sample and save again.
#include <QFile>

#include "app/game_reset.h"
#include "app/gear_lab.h"
#include "app/session/session_fixture.h"
#include "app/session_autosave.h"
#include "app/studio_archive.h"
#include "engine/core/user_data.h"
#include "engine/ui/confirmation_dialog.h"
#include "inventions/build_workshop.h"
#include "inventions/solar_build_playground.h"
#include "models/save_probe.h"
#include "models/studio_storage.h"
#include "settings_fixture.h"
#include "world/character_profile.h"
#include "world/player_body.h"
#include "world/world_navigation.h"
#include "world/variant_reading.h"
#include "world/world_view.h"

using namespace settings_test;
using session_test::data_folder;
using session_test::read_record;

namespace {

// A file that cannot be opened reads as an empty array, just like an empty file, so two missing
// files compare equal. Assert that a capture is not empty before relying on a comparison with it,
// as the first test does.
QByteArray bytes_of(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where the reset is expected to leave the player. The tests compare it by distance, with 0.05 of
// slack, against both the recorded hub position and the live body.
const QVector3D DOORS(0.0f, 0.0f, 16.8f);

// The record without the solar playground's build id, which each save draws afresh.
QVariantMap without_build_id(QVariantMap record) {
  // toMap() hands back a copy, so the shortened map has to be inserted again or the record would
  // keep its id.
  QVariantMap build = record.value("solar_build").toMap();
  build.remove("id");
  record.insert("solar_build", build);
  return record;
}

// A game that has been played: studios run with plots, rates, baselines and comparisons, the
// robot demo going, both build screens changed, a studio saved by hand, the player in a studio
// far from the doors, and the session saved.
struct played_game {
  // Members are built in this order and destroyed in reverse, so the data folder is there before
  // the game starts and outlives it. The two references below point into g and must stay after it.
  data_folder folder;
  session_test::game g;
  world_app& app = *g.app;
  studio_director& director = *g.director;
  QStringList hooks;
  QByteArray studio_save;
  QByteArray character;

  played_game() {
    settings_services& s = pages(app).services;
    session_autosave& keeper = g.keeper();
    // The hooks note whether the keeper was holding saves at the moment they were called, so a
    // step that ran too early or too late shows up in the text. They capture this, so a
    // played_game must stay where it was built and not be copied or moved.
    s.reset_experiment = [this, &keeper] { hooks << QString("experiment%1").arg(keeper.restoring ? " (held)" : ""); };
    s.reset_missions = [this, &keeper] { hooks << QString("missions%1").arg(keeper.restoring ? " (held)" : ""); };

    director.enter_activity("gears");
    director.toggle_run();
    g.frames(40);
    director.capture_gear_baseline();
    director.set_gear_time_scale(1.5);
    director.enter_activity("circuit");
    director.capture_comparison();
    director.enter_activity("solar");
    director.capture_comparison();
    // 60 and 250 are far from the 1.0 and 8.0 expected after the reset, so a rate that was left
    // behind cannot pass for a default.
    director.set_time_scale(60.0);
    director.set_orbit_days_per_second(250.0);
    director.enter_activity("robotics");
    g.frames(10);
    // Gravity is entered last, so it is the running studio when the reset begins and the one whose
    // hand-made save is kept for comparison.
    director.enter_activity("gravity");
    director.toggle_run();
    g.frames(30);
    director.save_studio();
    studio_save = bytes_of(user_data::path(studio_storage::file_name("gravity")));
    character_profile mine;
    mine.name = "Robin";
    mine.profession = "teacher";
    mine.appearance = 4;
    EXPECT_EQ(mine.save(character_profile::default_path()), "");
    character = bytes_of(character_profile::default_path());

    auto* playground = qobject_cast<solar_build_playground*>(app.solar_build.data());
    // One wire and one chosen draft are enough to mark the two build screens as changed. After the
    // reset the tests look for no wired link, no "coding" draft and the mode "car".
    playground->connect_ports("panel_out", "pv_in");
    auto* screen = qobject_cast<build_workshop*>(app.build_workshop.data());
    screen->choose("coding");
    // Saved last, so the file on disk holds everything set up above. The first test takes these
    // bytes as its measure of whether a later step has written.
    g.keeper().save_session();
  }
};

// Runs the list of steps itself instead of calling reset_game(), which lets it compare the file on
// disk and the keeper's flag after each step.
TEST(game_reset, runs_its_steps_in_order_without_saving_until_it_is_done) {
  played_game p;
  world_app& app = p.app;
  session_autosave& keeper = p.g.keeper();
  // What the played game left.
  ASSERT_EQ(app.activity, "gravity");
  // These checks keep the test honest: had the played game left any of this empty, finding it
  // empty after the reset would prove nothing.
  ASSERT_FALSE(app.samples.isEmpty());
  ASSERT_FALSE(app.studio_histories.isEmpty());
  ASSERT_FALSE(app.history.isEmpty());
  ASSERT_FALSE(app.baseline.isEmpty());
  ASSERT_FALSE(p.director.circuit_comparison.isEmpty());
  ASSERT_FALSE(p.director.solar_comparison.isEmpty());
  ASSERT_FALSE(app.return_location.isEmpty());
  ASSERT_FALSE(p.studio_save.isEmpty());
  ASSERT_FALSE(app.model_for("gravity")->paused);
  const QByteArray played = bytes_of(p.folder.file());
  ASSERT_FALSE(played.isEmpty());
  const int generation = app.navigation_generation;

  QStringList order;
  for (const game_reset::step& s : game_reset::steps(app, pages(app).services)) {
    s.run();
    // The flag is read after the step has run. That is why "hold saves" already counts as held,
    // while "save twice" no longer does: by its end the hold has been released.
    order << s.name + (keeper.restoring ? " (held)" : "");
    // Only these two steps are exempt: "save twice" rewrites the file, and "toast" comes after it,
    // when the bytes already differ from the played game.
    if (s.name != "save twice" && s.name != "toast") {
      EXPECT_EQ(bytes_of(p.folder.file()), played) << "saved during " << s.name.toStdString();
    }
  }
  EXPECT_EQ(order, QStringList({"hold saves (held)", "forget places (held)", "default models (held)",
                                "clear studio memory (held)", "free experiment (held)",
                                "solar playground (held)", "build screen (held)", "missions (held)",
                                "museum doors (held)", "save twice", "toast"}));
  EXPECT_EQ(p.hooks, QStringList({"experiment (held)", "missions (held)"}));
  EXPECT_GE(app.navigation_generation, generation + 2) << "the reset's own and the teleport's";

  // Both files hold the reset game.
  const QVariantMap saved = read_record(p.folder.file());
  EXPECT_EQ(without_build_id(saved), without_build_id(read_record(p.folder.file() + ".bak")));
  EXPECT_EQ(saved.value("activity"), "hub");
  EXPECT_TRUE(saved.value("progress").toMap().isEmpty());
  EXPECT_TRUE(saved.value("rates").toMap().isEmpty());
  EXPECT_TRUE(saved.value("plots").toMap().isEmpty());
  EXPECT_EQ(saved.value("orbit_rate"), 8.0);
  EXPECT_EQ(saved.value("current_rate"), 1.0);
  const QVariantMap models = saved.value("models").toMap();
  ASSERT_EQ(models.size(), 12);
  for (const QString& id : world_app::MODEL_ORDER) {
    SCOPED_TRACE(id.toStdString());
    const QVariantMap entry = models.value(id).toMap();
    EXPECT_EQ(entry.value("paused"), true);
    // The expected state comes from a newly made model of the same id, so a changed default in a
    // model needs no edit here.
    EXPECT_EQ(entry.value("state").toMap(), save_probe::make(id)->serialize_state());
  }
  // A missing or unreadable position falls back to the origin, which is 16.8 away from the doors,
  // so it fails the distance check below instead of slipping through.
  const QVector3D hub_at =
      variant_reading::finite_vector(saved.value("hub").toMap().value("position")).value_or(QVector3D());
  EXPECT_LT((hub_at - DOORS).length(), 0.05f) << "the new place is recorded";
  EXPECT_EQ(app.toast->text(), game_reset::DONE_TOAST);
}

// Goes through reset_game() as a whole and looks at the live objects, where the test above looks
// mainly at the steps and the files.
TEST(game_reset, leaves_a_fresh_game_at_the_doors_and_keeps_what_the_player_saved) {
  played_game p;
  world_app& app = p.app;
  app.reset_game();

  EXPECT_EQ(app.activity, "hub");
  EXPECT_LT((app.view->explorer->global_position() - DOORS).length(), 0.05f);
  EXPECT_TRUE(app.return_location.isEmpty());
  EXPECT_FALSE(p.g.keeper().restoring);
  for (const auto& [id, m] : app.models) {
    EXPECT_TRUE(m->paused) << id.toStdString();
    EXPECT_EQ(m->serialize_state(), save_probe::make(id)->serialize_state()) << id.toStdString();
  }
  EXPECT_TRUE(app.progress.isEmpty());
  EXPECT_TRUE(app.studio_rates.isEmpty());
  EXPECT_TRUE(app.studio_histories.isEmpty());
  EXPECT_TRUE(app.samples.isEmpty());
  EXPECT_TRUE(app.history.isEmpty());
  EXPECT_TRUE(app.baseline.isEmpty());
  EXPECT_EQ(app.sample_time, 0.0);
  EXPECT_EQ(app.settings.value("time_scale"), gear_lab::DEFAULT_TIME_SCALE);
  EXPECT_EQ(app.studio_time_scale, 1.0);
  EXPECT_EQ(app.orbit_days_per_second, 8.0);
  EXPECT_TRUE(p.director.circuit_comparison.isEmpty());
  EXPECT_TRUE(p.director.solar_comparison.isEmpty());
  EXPECT_FALSE(app.robot_demo_active);
  EXPECT_FALSE(app.robot_demo_carrying);
  EXPECT_FALSE(app.robot_demo_delivered);
  auto* playground = qobject_cast<solar_build_playground*>(app.solar_build.data());
  for (const bool wired : playground->bench.links) EXPECT_FALSE(wired);
  auto* screen = qobject_cast<build_workshop*>(app.build_workshop.data());
  EXPECT_FALSE(screen->drafts.contains("coding"));
  EXPECT_EQ(screen->mode, "car");
  EXPECT_EQ(bytes_of(user_data::path(studio_storage::file_name("gravity"))), p.studio_save)
      << "a studio saved by hand is kept";
  EXPECT_EQ(bytes_of(character_profile::default_path()), p.character) << "the character is kept";

  // The studios start over: the plot samples from the new clock and the studio saves.
  p.director.enter_activity("gravity");
  // The reset left the gravity model paused, so this single toggle starts it; on a running model
  // it would do the opposite.
  p.director.toggle_run();
  p.g.frames(30);
  EXPECT_GT(app.samples.size(), 3);
  // The first value of a sample is its time. A clock that had kept running from the played game
  // would put the first new sample later than 0.1.
  EXPECT_LT(app.samples.first().toList().value(0).toDouble(), 0.1);
  p.director.save_studio();
  EXPECT_EQ(app.toast->text(), studio_archive::SAVED_TOAST);
  // Back in the hub, "Back to game" has nowhere stale to go.
  p.director.return_to_saved_location();
  p.g.frames(2);
  EXPECT_EQ(app.activity, "hub");
}

TEST(game_reset, the_confirmation_runs_it_and_exit_saves_before_quitting) {
  played_game p;
  world_app& app = p.app;
  app.show_app_settings();
  settings_button(app, "Reset game…")->click();
  confirmation_dialog* reset = pages(app).reset_dialog();
  ASSERT_TRUE(reset->isVisible());
  reset->ok_button()->click();
  p.g.frames(2);
  EXPECT_FALSE(reset->isVisible());
  EXPECT_FALSE(settings_dialog(app).isVisible()) << "the reset does not reopen Settings";
  EXPECT_EQ(app.activity, "hub");
  EXPECT_TRUE(app.progress.isEmpty());
  EXPECT_EQ(p.hooks, QStringList({"experiment (held)", "missions (held)"}));

  // "Exit game": the record is written, then the program is asked to quit.
  app.progress.insert("gears_opened", true);
  QStringList quit;
  // The hook reads the record from disk at the moment quitting is asked for. The key can only be
  // in the list if the save came first; with the order reversed the list would be empty.
  pages(app).quit = [&] { quit << read_record(p.folder.file()).value("progress").toMap().keys(); };
  app.show_app_settings();
  settings_button(app, "Exit game")->click();
  EXPECT_EQ(quit, QStringList({"gears_opened"}));
}

}  // namespace
