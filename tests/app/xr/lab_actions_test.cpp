// The controller's answers to the immersive biology lab, through the real studio director and
// the immersive world view (offscreen, a simulated headset).
#include <gtest/gtest.h>

#include <cmath>

#include "app/biology_lab_actions.h"
#include "world/biology_lab.h"
#include "xr_game.h"

namespace {

// A headset game already inside the biology lab. The single frame after entering lets the
// controller and the view run once before a test reads them.
struct lab : xr_test::xr_game {
  lab() {
    app().enter_activity("biology_lab");
    frames();
  }
  // Hands the action id straight to the director, without aiming or picking; select() in the base
  // is the route through the view.
  void act(const QString& id) { director().handle_biology_lab_action(id); }
  // A key that is not in the parameters reads as 0.0, because an invalid QVariant converts to
  // zero.
  double value(const char* key) const { return model().parameters.value(key).toDouble(); }
  // Scaling by 20 turns steps of 0.05 into whole numbers: 0.55 gives 11, while 0.53 gives 10.6 and
  // fails. The small tolerance absorbs binary rounding.
  bool multiple_of_005(double v) const { return std::fabs(v * 20.0 - std::round(v * 20.0)) < 1e-9; }
};

TEST(biology_lab_actions, the_lab_opens_in_the_headset_with_its_model) {
  lab g;
  EXPECT_EQ(g.app().activity, "biology_lab");
  EXPECT_EQ(g.app().model, g.app().model_for("biology_lab"));
  EXPECT_EQ(g.view().activity, "biology_lab");
  EXPECT_EQ(g.app().biology_lesson_index, 0);
  EXPECT_EQ(g.caption("lab_lesson"), biology_lab::LESSONS[0]);
  EXPECT_FALSE(g.app().sidebar->isVisible()) << "no 2D panel in the lab";
  EXPECT_LT((g.view().explorer->global_position() - QVector3D(0, 0, 5.25f)).length(), 0.01f)
      << "just inside the doorway";
}

TEST(biology_lab_actions, resources_step_by_02_snapped_to_005_without_a_reset) {
  lab g;
  // The trial has to be running so that the clock moves; a clock still at zero could not reveal a
  // reset later.
  g.model().resume();
  g.frames(10);
  const double clock = g.model().elapsed;
  ASSERT_GT(clock, 0.0);
  struct row {
    const char* id;
    const char* key;
    double start;  // < 0: keep the value
    double expected;
  };
  // The rows run in order on one model, and a start of -1 continues from the result before it.
  // They cover the clamps (0.9 + 0.2 stops at 1.0, 0.1 - 0.2 stops at 0.0) and the snapping (0.33
  // + 0.2 = 0.53 becomes 0.55, 0.62 - 0.2 = 0.42 becomes 0.4).
  const row rows[] = {
      {"lab_light_down", "light", 1.0, 0.8},  {"lab_light_down", "light", -1, 0.6},
      {"lab_light_down", "light", -1, 0.4},   {"lab_light_down", "light", -1, 0.2},
      {"lab_light_down", "light", -1, 0.0},   {"lab_light_down", "light", -1, 0.0},
      {"lab_water_up", "water", 0.9, 1.0},    {"lab_co2_down", "co2", 0.1, 0.0},
      {"lab_co2_up", "co2", 0.33, 0.55},      {"lab_water_down", "water", 0.62, 0.4},
  };
  for (const row& r : rows) {
    if (r.start >= 0) g.model().parameters.insert(r.key, r.start);
    g.act(r.id);
    const double v = g.value(r.key);
    EXPECT_NEAR(v, r.expected, 1e-12) << r.id << " from " << r.start;
    EXPECT_TRUE(g.multiple_of_005(v)) << v;
  }
  EXPECT_FALSE(g.model().paused) << "the trial goes on";
  EXPECT_GE(g.model().elapsed, clock) << "no reset";
  // The toast and the lab message belong to the last row, so these texts must change if another
  // row is put at the end.
  EXPECT_EQ(g.toast(), "WATER set to 40%");
  EXPECT_EQ(g.caption("lab_message"),
            "WATER adjusted to 40%. The lowest of light, water and CO2 sets this model's relative "
            "rate.");
  // CO2 still holds the 0.55 left by its row, so one step up gives 0.75. Light ended at 0 and
  // water at 0.4, which is what the inputs caption below lists.
  g.act("lab_co2_up");
  EXPECT_EQ(g.toast(), "CO2 set to 75%");
  // The exhibit shows it at once.
  EXPECT_EQ(g.caption("lab_inputs"), "MODEL INPUTS · LIGHT 0%   WATER 40%   CO₂ 75%");
}

TEST(biology_lab_actions, the_water_and_co2_trials_set_up_their_limits) {
  lab g;
  g.act("lab_water_challenge");
  // Compares the whole map, so a trial must set all three inputs and leave no additional key
  // behind.
  EXPECT_EQ(g.model().parameters, QVariantMap({{"light", 1.0}, {"water", 0.25}, {"co2", 1.0}}));
  EXPECT_TRUE(g.model().paused);
  EXPECT_EQ(g.model().elapsed, 0.0);
  EXPECT_EQ(g.toast(), "Water-limited trial prepared: the teaching model predicts a 25% relative rate.");
  EXPECT_EQ(g.caption("lab_message"),
            "WATER-LIMITED TRIAL  ·  Water is 25%; light and CO2 are 100%. Predict the rate, then press RUN.");
  // The same action starts a paused trial and pauses a running one, as the second use further down
  // shows.
  g.act("lab_run");
  EXPECT_FALSE(g.model().paused);
  EXPECT_EQ(g.toast(), "Photosynthesis trial running. Read the rate and limiting input above the specimen.");
  g.frames(5);
  // The rate is the lowest of the three inputs: min(1.0, 0.25, 1.0) = 0.25, shown as 25%, and the
  // input that holds the minimum is named as limiting.
  EXPECT_EQ(g.caption("lab_rate"), "RELATIVE RATE · 25%\nLIMITING · WATER");
  // Raising light changes nothing while water stays low.
  g.act("lab_light_up");
  g.frames();
  EXPECT_EQ(g.caption("lab_rate"), "RELATIVE RATE · 25%\nLIMITING · WATER");
  g.act("lab_run");
  EXPECT_TRUE(g.model().paused);
  EXPECT_EQ(g.caption("lab_message"),
            "TRIAL PAUSED  ·  Change one resource or choose a limiting-factor trial, then run again.");

  g.act("lab_co2_challenge");
  EXPECT_EQ(g.model().parameters, QVariantMap({{"light", 1.0}, {"water", 1.0}, {"co2", 0.35}}));
  EXPECT_EQ(g.toast(), "CO₂-limited trial prepared: the teaching model predicts a 35% relative rate.");
  // No frame runs between the action and this check, so the exhibit's caption has to be updated by
  // the action itself.
  EXPECT_EQ(g.caption("lab_rate"), "RELATIVE RATE · 35%\nLIMITING · CO2");
}

TEST(biology_lab_actions, the_knowledge_check_is_solved_once_per_visit) {
  lab g;
  g.act("bio_quiz_co2");
  EXPECT_EQ(g.caption("lab_message"), biology_lab_actions::QUIZ_CO2);
  g.act("bio_quiz_light");
  EXPECT_EQ(g.caption("lab_message"), biology_lab_actions::QUIZ_LIGHT);
  EXPECT_FALSE(g.app().biology_quiz_answered) << "wrong answers never change it";
  g.act("bio_quiz_water");
  EXPECT_EQ(g.caption("lab_message"), biology_lab_actions::QUIZ_CORRECT);
  EXPECT_TRUE(g.app().biology_quiz_answered);
  g.act("bio_quiz_water");
  EXPECT_EQ(g.caption("lab_message"), biology_lab_actions::QUIZ_ALREADY_SOLVED);
  // A wrong answer after the right one must not clear the solved flag.
  g.act("bio_quiz_co2");
  EXPECT_TRUE(g.app().biology_quiz_answered);
  g.act("lab_reset");  // the lab's reset keeps it
  g.act("bio_quiz_water");
  EXPECT_EQ(g.caption("lab_message"), biology_lab_actions::QUIZ_ALREADY_SOLVED);
  // Leaving and entering again asks afresh.
  g.app().enter_activity("hub");
  g.frames();
  g.app().enter_activity("biology_lab");
  g.frames();
  EXPECT_FALSE(g.app().biology_quiz_answered);
  g.act("bio_quiz_water");
  EXPECT_EQ(g.caption("lab_message"), biology_lab_actions::QUIZ_CORRECT);
}

TEST(biology_lab_actions, lessons_advance_to_the_fifth_and_stay_there) {
  lab g;
  // Captions count lessons from 1 and the index from 0, so lesson 2 is index 1. The repeated 5 is
  // one press beyond the last lesson, where the index must stay at 4.
  const int shown[] = {2, 3, 4, 5, 5};
  for (int expected : shown) {
    g.act("lab_next_lesson");
    EXPECT_EQ(g.app().biology_lesson_index, expected - 1);
    EXPECT_EQ(g.toast(), QString("Lesson %1 of 5").arg(expected));
    EXPECT_EQ(g.caption("lab_message"),
              QString("LESSON %1 OF 5  ·  Follow the instruction board and test one variable at a time.")
                  .arg(expected));
    EXPECT_EQ(g.caption("lab_lesson"), biology_lab::LESSONS[expected - 1]);
  }
  // Moves water away from its default so that the reset has a visible value to restore.
  g.model().parameters.insert("water", 0.2);
  g.act("lab_reset");
  EXPECT_EQ(g.app().biology_lesson_index, 0);
  EXPECT_EQ(g.caption("lab_lesson"), biology_lab::LESSONS[0]);
  EXPECT_EQ(g.model().parameters.value("water").toDouble(), 1.0);
  EXPECT_EQ(g.toast(), "Experiment reset to equal resource availability.");
  EXPECT_EQ(g.caption("lab_message"),
            "RESET  ·  All three resources are back at 100%. Compare a new limiting-factor trial.");
}

TEST(biology_lab_actions, specimens_explain_themselves_and_the_museum_button_returns) {
  lab g;
  // Walks the whole notes table, using each key as the action id and its value as the expected
  // message, so a note added there is covered without a change here.
  for (auto it = biology_lab_actions::SPECIMEN_NOTES.cbegin(); it != biology_lab_actions::SPECIMEN_NOTES.cend();
       ++it) {
    g.act(it.key());
    EXPECT_EQ(g.caption("lab_message"), it.value());
    // A note is a heading in capitals and an explanation joined by one separator; a second
    // separator in the text would make three parts and fail the size check.
    const QStringList parts = it.value().split(QStringLiteral("  ·  "));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0], parts[0].toUpper());
  }
  // Through the view: the controller's in-room button reaches the same handler.
  ASSERT_TRUE(g.select("lab_return"));
  g.frames(2);
  EXPECT_EQ(g.app().activity, "hub");
  // The player is moved on the return to the hub, and the headset's origin has to move with it, or
  // the view would stay behind at the old place.
  EXPECT_LT((g.view().xr->xr_origin->world_position() - g.view().explorer->global_position()).length(), 1e-3f)
      << "the head came back with the player";
}

TEST(biology_lab_actions, outside_the_lab_nothing_happens) {
  // Uses the plain game instead of the lab fixture, so the activity remains the hub while lab
  // actions arrive.
  xr_test::xr_game g;
  // Fetches the lab's model by name, since the controller's current model belongs to the current
  // activity. The map is a copy, so it keeps the old values for the comparison.
  const QVariantMap before = g.app().model_for("biology_lab")->parameters;
  const QString toast = g.toast();
  g.director().handle_biology_lab_action("lab_light_down");
  g.director().handle_biology_lab_action("lab_return");
  EXPECT_EQ(g.app().model_for("biology_lab")->parameters, before);
  EXPECT_EQ(g.toast(), toast);
  EXPECT_EQ(g.app().activity, "hub");
}

}  // namespace

namespace {

TEST(biology_lab_actions, the_left_stick_walks_the_player_through_the_room) {
  lab g;
  const QVector3D start = g.view().explorer->global_position();
  // Forward on the stick is -y; the head looks along -z.
  g.runtime.sim_vector2("left", "move", QVector2D(0, -1));
  // Simulates 360 steps of 1/60 s, six seconds of walking. The runtime is processed before each
  // game step so that the step works with that frame's stick input.
  for (int i = 0; i < 360; ++i) {
    g.runtime.process_frame();
    g.game->loop->advance(1.0 / 60.0);
  }
  // Centres the stick and processes the runtime once more, so the player has stopped before the
  // final positions are compared.
  g.runtime.sim_vector2("left", "move", QVector2D());
  g.runtime.process_frame();
  g.frames(2);
  const QVector3D end = g.view().explorer->global_position();
  // From the entrance at about z = 5.25 the player must get below about 2.25, yet stay short of
  // -6.9 however long the stick is held.
  EXPECT_LT(end.z(), start.z() - 3.0f) << "walked in";
  EXPECT_GT(end.z(), -6.9f) << "the room holds the player";
  EXPECT_NEAR(end.x(), start.x(), 0.05f);
  EXPECT_LT((g.view().xr->xr_origin->world_position() - end).length(), 0.02f)
      << "the play space came along";
}

}  // namespace
