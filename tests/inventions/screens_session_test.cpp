// The two screens' parts of the session record, through the real record keeper: a game closed
// with a solar build and build-screen drafts comes back with them, and a damaged part is
// dropped without touching the screen.
#include <gtest/gtest.h>

#include "app/controller/controller_fixture.h"
#include "app/session_autosave.h"
#include "app/session_record.h"
#include "engine/core/user_data.h"
#include "inventions/build_workshop.h"
#include "inventions/solar_bench_scene.h"
#include "inventions/solar_build_playground.h"
#include "inventions_test_support.h"
#include "session_fixture.h"

using namespace inventions_test;

namespace {

// Starts a real game twice over one data folder, so what the first run saves is what the second
// restores. Between the runs a test can read the session record, or alter it and write it back.
// The first game lives in its own block and must be destroyed before the second starts, since both
// use the same record file. The expected values come from the live screens or from known starting
// places.
class screens_session : public data_folder_test {
 protected:
  // A game that keeps its session record (no test mode), started and restored.
  static std::unique_ptr<controller_test::fixture> start_game() {
    controller_test::options o;
    o.test_mode = false;
    o.director = true;
    auto game = std::make_unique<controller_test::fixture>(o);
    game->frame();
    return game;
  }
  // The reference belongs to the game's screen and is valid only while that game lives.
  static solar_build_playground& solar(const controller_test::fixture& g) {
    return *qobject_cast<solar_build_playground*>(g.app->solar_build.data());
  }
  static build_workshop& build(const controller_test::fixture& g) {
    return *qobject_cast<build_workshop*>(g.app->build_workshop.data());
  }
  static QVariantMap record() {
    return session_test::read_record(user_data::path(session_record::FILE_NAME));
  }
  static void write(const QVariantMap& data) {
    session_test::write_record(user_data::path(session_record::FILE_NAME), data);
  }
};

}  // namespace

TEST_F(screens_session, a_closed_game_comes_back_with_its_solar_build_and_drafts) {
  // Declared outside the block so that they outlive the first game and can be compared with the
  // second.
  QVariantMap layout, parameters;
  {
    auto game = start_game();
    solar_build_playground& p = solar(*game);
    p.open();
    p.connect_ports("panel_out", "pv_in");
    p.move_part("battery", QVector3D(4, 0, 2));
    p.bench.rotate("panel");
    p.select_part("panel");
    p.change_rating(1);
    p.name_input->setText("My shed");
    p.close();  // saves
    layout = p.bench.layout();
    parameters = p.bench.design_parameters();

    build_workshop& b = build(*game);
    b.open();
    b.move_piece("Motor", QVector3D(2, 1, 1));
    b.choose("formulas");
    b.formula_kind->setCurrentIndex(1);
    b.formula->setText("speed + 4");
    b.choose("coding");
    b.code->setPlainText("digitalWrite(13, LOW);");
    b.close();
    // Read while the first game is still running, so closing the screens is enough to write the
    // record, without shutting down.
    const QVariantMap saved = record();
    ASSERT_TRUE(saved.value("solar_build").toMap().contains("layout"));
    EXPECT_EQ(saved.value("solar_build").toMap().value("draft_name").toString(), "My shed");
    EXPECT_EQ(saved.value("workshop").toMap().value("mode").toString(), "coding");
  }
  auto game = start_game();
  solar_build_playground& p = solar(*game);
  EXPECT_EQ(p.bench.layout(), layout);
  EXPECT_EQ(p.bench.design_parameters(), parameters);
  EXPECT_EQ(p.name_input->text(), "My shed");
  EXPECT_TRUE(p.bench.model.paused) << "hidden: it waits for open";
  EXPECT_EQ(p.scene->parts.value("battery")->position(), QVector3D(4, 0, 2));

  build_workshop& b = build(*game);
  EXPECT_EQ(b.mode, "coding");
  EXPECT_EQ(b.code->toPlainText(), "digitalWrite(13, LOW);");
  // The restored screen shows just the coding mode. The other drafts are checked by choosing their
  // modes, which brings back each one's own state.
  b.choose("car");
  EXPECT_EQ(b.kit.position("Motor"), QVector3D(2, 1, 1));
  b.choose("formulas");
  EXPECT_EQ(b.formula_kind->currentIndex(), 1);
  EXPECT_EQ(b.formula->text(), "speed + 4");
  // Follows from the restored text and kind: speed is 2 here, and 2 + 4 = 6.
  EXPECT_EQ(b.formula_value, 6.0);
}

TEST_F(screens_session, damaged_parts_of_the_record_are_dropped_and_the_screens_stay_as_built) {
  {
    auto game = start_game();
    solar(*game).connect_ports("panel_out", "pv_in");
    // Neither screen was closed in this run, so the record is saved explicitly.
    session_autosave::of(*game->app)->save_session();
  }
  QVariantMap data = record();
  // An empty record would leave nothing to damage, and the checks below would pass without testing
  // anything.
  ASSERT_FALSE(data.isEmpty());
  QVariantMap draft = data.value("solar_build").toMap();
  QVariantMap layout = draft.value("layout").toMap();
  layout.insert("panel", QVariantList{5.0, 0.0, 0.0});  // off the bench
  draft.insert("layout", layout);
  data.insert("solar_build", draft);
  // The mode is a valid one, but the layout is a number where a map of places belongs.
  data.insert(
      "workshop",
      QVariantMap{{"mode", "car"},
                  {"drafts", QVariantMap{{"car", QVariantMap{{"mode", "car"}, {"layout", 7}}}}}});
  write(data);

  auto game = start_game();
  solar_build_playground& p = solar(*game);
  EXPECT_FALSE(p.bench.links.value("pv_connected")) << "the whole draft was dropped";
  // The panel is at its starting place, not at the 5.0 written above nor at the nearest place on
  // the bench.
  EXPECT_EQ(p.bench.pose_of("panel").x, -3.0);
  build_workshop& b = build(*game);
  EXPECT_EQ(b.mode, "car");
  EXPECT_EQ(b.kit.position("Body"), QVector3D(-4.5f, 0.65f, -2.8f));
}
