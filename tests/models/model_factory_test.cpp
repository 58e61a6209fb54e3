/*
 * Checks the mapping from activity ids to models, then puts each listed model through one shared
 * contract. The contract runs in sequence on a single instance: paused start, bounded clock, save
 * through JSON into a second instance, then refused loads. Later steps rely on the clock still
 * standing at 0.75 s and the model still running.
 */
#include "model_test_support.h"
#include "models/model_factory.h"

#include <gtest/gtest.h>

using namespace model_test;

TEST(model_factory, knows_the_studio_activities) {
  // Looks for known ids rather than comparing the whole list, so adding an activity does not break
  // this test.
  const QStringList ids = model_factory::activity_ids();
  for (const char* id : {"gears", "gravity", "robotics", "aeronautics", "earth_science", "heart"}) {
    EXPECT_TRUE(ids.contains(id)) << id;
  }
  EXPECT_EQ(model_factory::class_name("heart"), "heart_visual_model");
  EXPECT_EQ(model_factory::class_name("gears"), "gear_model");
  // Lookup is case-sensitive, and a class name is not accepted in place of an id.
  for (const char* id : {"", "Gears", "gear_model", "unknown"}) {
    EXPECT_EQ(model_factory::make_model(id), nullptr) << id;
    EXPECT_EQ(model_factory::class_name(id), "") << id;
  }
}

// The contract every model the factory makes keeps.
TEST(model_factory, every_model_keeps_the_contract) {
  for (const QString& id : model_factory::activity_ids()) {
    SCOPED_TRACE(id.toStdString());
    const simulation_ptr model = model_factory::make_model(id);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model, model_factory::make_model(id));  // a fresh instance each time
    EXPECT_TRUE(model->paused);
    EXPECT_EQ(model->elapsed, 0.0);
    EXPECT_EQ(model->validate(model->parameters), "");
    EXPECT_TRUE(model->numerical_verification());
    model->step(1.0);
    EXPECT_EQ(model->elapsed, 0.0);

    model->resume();
    model->step_simulation(MAX_TIME_S + 1.0);
    EXPECT_EQ(model->elapsed, 0.0);
    // 0.75 is exact in binary, so equality is fair, and it falls before the default gravity
    // model's contact at about 1.43 s, which would stop the clock early.
    model->step_simulation(0.75);
    EXPECT_EQ(model->elapsed, 0.75);

    // Save through JSON text and take it back into a fresh instance.
    const QVariantMap saved = through_json(model->serialize_state());
    const simulation_ptr copy = model_factory::make_model(id);
    // Resumed first so that the paused flag checked below must come from load_state.
    copy->resume();
    EXPECT_EQ(copy->load_state(saved), "");
    EXPECT_EQ(copy->elapsed, 0.75);
    EXPECT_TRUE(copy->paused);
    QVariantMap original = model->get_measurements();
    QVariantMap restored = copy->get_measurements();
    original.remove("running");  // the restored copy is paused by design
    restored.remove("running");
    EXPECT_EQ(restored, original);

    // A refused state changes nothing.
    for (const QVariantMap& bad : {QVariantMap{{"parameters", "x"}, {"elapsed_s", 0.5}},
                                   QVariantMap{{"parameters", saved.value("parameters")}, {"elapsed_s", NaN}},
                                   QVariantMap{{"parameters", saved.value("parameters")}, {"elapsed_s", "1"}}}) {
      // The first state has a valid time with bad parameters and the others the reverse, so
      // neither half may be applied before both are checked.
      EXPECT_NE(model->load_state(bad), "");
      EXPECT_EQ(model->elapsed, 0.75);
      EXPECT_FALSE(model->paused);
    }
  }
}
