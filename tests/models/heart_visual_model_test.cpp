/*
 * Checks the heart illustration: its rate limits, the beat timing derived from the clock, and the
 * geometry of the blood routes. The timing tests resume the model, step it and read measurements,
 * where period and phase follow from the current rate and elapsed time. The route test uses the
 * static CHAMBERS and ROUTES tables and needs no model instance.
 */
#include "model_test_support.h"
#include "models/heart_visual_model.h"

#include <gtest/gtest.h>

using namespace model_test;

namespace {

const QString RATE = "Illustration rate must be 40–180 beats/min; not a clinical range assessment.";

// Compares coordinates exactly, so points that should join must hold identical numbers; a tiny gap
// counts as a break.
bool same_point(const heart_visual_model::exhibit_point& a, const heart_visual_model::exhibit_point& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

TEST(heart_visual_model, validation_table) {
  const QVariantMap d = heart_visual_model::DEFAULTS;
  std::vector<validation_case> cases = {
      {"defaults", d, ""},
      {"40", with(d, {{"heart_rate_bpm", 40}}), ""},
      {"180", with(d, {{"heart_rate_bpm", 180.0}}), ""},
      {"39.9", with(d, {{"heart_rate_bpm", 39.9}}), RATE},
      {"180.5", with(d, {{"heart_rate_bpm", 180.5}}), RATE},
      {"empty", QVariantMap(), RATE},
      {"extra key kept", with(d, {{"note", "x"}}), ""},
  };
  // Missing and non-numeric rates share the range message, so the key is ignored.
  add_non_number_cases(cases, d, {"heart_rate_bpm"}, [](const QString&) { return RATE; });
  heart_visual_model model;
  expect_cases(model, cases);
  // The accepted row with the note is followed only by refused ones, so the note still being there
  // shows that unknown keys are stored and that later refusals left them alone.
  EXPECT_EQ(model.parameters.value("note").toString(), "x");
}

TEST(heart_visual_model, beat_timing) {
  heart_visual_model m;
  m.resume();
  // At the default 72 beats/min a beat lasts 60 / 72 = 0.8333 s, so 2.5 s is three whole beats and
  // the phase is back at 0.
  m.step(2.5);
  QVariantMap r = m.measurements();
  EXPECT_NEAR(r.value("period_s").toDouble(), 0.8333, 1e-4);
  EXPECT_DOUBLE_EQ(r.value("beats_elapsed").toDouble(), 3.0);
  EXPECT_NEAR(r.value("cycle_phase").toDouble(), 0.0, 1e-12);
  EXPECT_EQ(r.value("heart_rate_bpm").toDouble(), 72.0);

  // Writing the rate in place leaves the clock running from 2.5 s, where configure would reset it
  // to 0 and pause. At 60 beats/min, 2.75 s gives a phase of 0.75.
  m.parameters["heart_rate_bpm"] = 60;
  m.step(0.25);
  r = m.measurements();
  EXPECT_DOUBLE_EQ(r.value("period_s").toDouble(), 1.0);
  EXPECT_DOUBLE_EQ(r.value("cycle_phase").toDouble(), 0.75);
  EXPECT_DOUBLE_EQ(r.value("time_s").toDouble(), 2.75);
}

TEST(heart_visual_model, chambers_and_routes_form_one_circulation) {
  const auto& chambers = heart_visual_model::CHAMBERS;
  EXPECT_EQ(chambers[0].id, "ra");
  EXPECT_EQ(chambers[1].id, "rv");
  EXPECT_EQ(chambers[2].id, "la");
  EXPECT_EQ(chambers[3].id, "lv");
  EXPECT_EQ(chambers[3].name, "Left ventricle");
  EXPECT_EQ(chambers[3].colour, "d84b66");

  const auto& routes = heart_visual_model::ROUTES;
  for (std::size_t i = 0; i < routes.size(); ++i) {
    // The modulo pairs the last route with the first, which is what closes the loop.
    const auto& next = routes[(i + 1) % routes.size()];
    // Stops the test before back() and front() are used on a route with no points.
    ASSERT_GE(routes[i].points.size(), 2u) << i;
    // Each route starts where the previous one ends: the blood goes round one closed loop.
    EXPECT_TRUE(same_point(routes[i].points.back(), next.points.front())) << routes[i].label.toStdString();
    EXPECT_EQ(routes[i].colour, i < 3 ? heart_visual_model::OXYGEN_POOR_COLOUR
                                      : heart_visual_model::OXYGEN_RICH_COLOUR)
        << i;
  }
  // The loop passes through every chamber, in the order of flow ra, rv, la, lv.
  EXPECT_TRUE(same_point(routes[1].points.front(), chambers[0].position));
  EXPECT_TRUE(same_point(routes[1].points.back(), chambers[1].position));
  EXPECT_TRUE(same_point(routes[4].points.front(), chambers[2].position));
  EXPECT_TRUE(same_point(routes[4].points.back(), chambers[3].position));
}

TEST(heart_visual_model, clock_and_json_round_trip) {
  heart_visual_model m;
  ASSERT_EQ(m.configure({{"heart_rate_bpm", 133}}), "");
  m.resume();
  m.elapsed = MAX_TIME_S - 1.0;
  m.step(2.0);
  EXPECT_EQ(m.elapsed, MAX_TIME_S - 1.0);
  m.step(1.0);
  EXPECT_EQ(m.elapsed, MAX_TIME_S);
  const QVariantMap saved = through_json(m.serialize());
  heart_visual_model restored;
  EXPECT_EQ(restored.restore(saved), "");
  // The maps are equal although one model runs and the other is paused, so measurements must not
  // reveal the running state.
  EXPECT_EQ(restored.measurements(), m.measurements());

  QVariantMap bad = saved;
  bad["parameters"] = QVariantMap{{"heart_rate_bpm", true}};
  EXPECT_EQ(restored.restore(bad), RATE);
  EXPECT_EQ(restored.elapsed, MAX_TIME_S);
}

TEST(heart_visual_model, self_check_uses_a_fresh_default_model) {
  heart_visual_model m;
  EXPECT_TRUE(m.numerical_verification());
  ASSERT_EQ(m.configure({{"heart_rate_bpm", 60}}), "");
  // A rate of 60 fails the reference case, yet the self-check on the next line passes because it
  // does not use this instance's rate.
  EXPECT_FALSE(heart_visual_model::reference_case_holds(m));
  EXPECT_TRUE(m.numerical_verification());
}
