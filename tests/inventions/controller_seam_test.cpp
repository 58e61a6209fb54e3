// The inventions' rules where they meet the running game: a "--test-mode" session on a data
// folder that holds a player's files, and tests that never touch the controller's studio models.
#include "app/controller/controller_fixture.h"
#include "inventions/invention_engine.h"
#include "inventions/invention_files.h"
#include "inventions/invention_storage.h"
#include "inventions/mission_progress.h"
#include "inventions/science_journal.h"
#include "inventions_test_support.h"

using namespace inventions_test;

namespace {

class controller_seam_test : public data_folder_test {
 protected:
  void TearDown() override {
    launch_options::set_current(launch_options());
    data_folder_test::TearDown();
  }
};

QVariantMap gear_test() { return invention_engine::evaluate("gears", invention_engine::starter("gear_drive"), "gear_drive", 10.0); }

}  // namespace

TEST_F(controller_seam_test, a_test_mode_session_never_reads_or_replaces_the_players_files) {
  // The player's own library, journal and progress, with their backups.
  const QVariantList designs = {invention_storage::new_design("Mine", "gears", invention_engine::defaults("gears"))};
  ASSERT_EQ(invention_storage::save_library(designs, file(invention_files::DESIGNS)), "");
  ASSERT_EQ(invention_storage::save_library(designs, file(invention_files::DESIGNS)), "");
  ASSERT_FALSE(science_journal::record(gear_test(), "Mine", "", file(invention_files::JOURNAL)).contains("error"));
  ASSERT_FALSE(science_journal::record(gear_test(), "Mine too", "", file(invention_files::JOURNAL)).contains("error"));
  QVariantMap progress = mission_progress::fresh();
  mission_progress::award(progress, "cloudy_lights");
  ASSERT_TRUE(mission_progress::save(progress, file(invention_files::LEDGER)));
  // Left over from an earlier test session.
  put(file(invention_files::JOURNAL_TEST_MODE), "{\"version\":1,\"entries\":[]}");
  put(file(invention_files::LEDGER_TEST_MODE) + ".damaged", "old");

  const disk_state designs_before = disk_state::of(file(invention_files::DESIGNS));
  const disk_state journal_before = disk_state::of(file(invention_files::JOURNAL));
  const disk_state ledger_before = disk_state::of(file(invention_files::LEDGER));
  {
    controller_test::options o;
    o.test_mode = true;
    controller_test::fixture game(o);
    // The test session starts empty.
    EXPECT_FALSE(exists(file(invention_files::JOURNAL_TEST_MODE)));
    EXPECT_FALSE(exists(file(invention_files::LEDGER_TEST_MODE) + ".damaged"));

    launch_options test_mode;
    test_mode.test_mode = true;
    launch_options::set_current(test_mode);
    EXPECT_EQ(invention_storage::load_library(), (QVariantMap{{"version", 1}, {"designs", QVariantList{}}}));
    EXPECT_EQ(science_journal::load_journal().value("entries").toList().size(), 0);
    EXPECT_EQ(mission_progress::load_data(), mission_progress::fresh());
    ASSERT_EQ(invention_storage::save_library({}), "");
    ASSERT_EQ(invention_storage::save_library({}), "");
    ASSERT_FALSE(science_journal::record(gear_test(), "Test", "").contains("error"));
    ASSERT_TRUE(mission_progress::save(mission_progress::fresh()));
    game.frame();
  }
  EXPECT_EQ(disk_state::of(file(invention_files::DESIGNS)), designs_before);
  EXPECT_EQ(disk_state::of(file(invention_files::JOURNAL)), journal_before);
  EXPECT_EQ(disk_state::of(file(invention_files::LEDGER)), ledger_before);
  for (const char* name : {invention_files::DESIGNS_TEST_MODE, invention_files::JOURNAL_TEST_MODE,
                           invention_files::LEDGER_TEST_MODE})
    EXPECT_TRUE(exists(file(name))) << name;

  // Outside test mode the stores are the player's again.
  launch_options::set_current(launch_options());
  EXPECT_EQ(invention_storage::load_library().value("designs").toList(), designs);
  EXPECT_EQ(mission_progress::load_data(), mission_progress::load_data(file(invention_files::LEDGER)));
}

TEST_F(controller_seam_test, tests_run_on_models_of_their_own) {
  controller_test::fixture game;
  // A studio running, with a battery part-charged: its state must survive every test.
  game.app->enter_activity("solar");
  game.app->model->resume();
  game.app->model->step(120.0);
  game.frame();
  ASSERT_GT(game.app->model->elapsed, 0.0);
  QList<QVariantMap> before;
  for (const auto& [id, model] : game.app->models) before << model->serialize();

  // The controller's live studio models hold sets the catalogue accepts (the workshop's draft
  // check and the missions read them).
  for (const auto& [id, model] : game.app->models) {
    if (!invention_engine::is_kind(id)) continue;
    EXPECT_EQ(invention_engine::validate_parameters(id, model->parameters), "") << id.toStdString();
    const QVariantMap r = invention_engine::evaluate(id, model->parameters, "", 600.0);
    EXPECT_FALSE(r.contains("error")) << id.toStdString();
  }
  for (const mission_definition& m : invention_engine::MISSIONS)
    if (m.kind != "galaxy") invention_engine::evaluate(m.kind, invention_engine::starter(m.id), m.id, 60.0);

  QList<QVariantMap> after;
  for (const auto& [id, model] : game.app->models) after << model->serialize();
  EXPECT_EQ(after, before);
}
