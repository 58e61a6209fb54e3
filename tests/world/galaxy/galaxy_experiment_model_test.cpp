// The galaxy observation model: its defaults, its two checks and its four measurements.
#include <gtest/gtest.h>

#include <limits>

#include "world/galaxy_experiment_model.h"
#include "world/galaxy_generator.h"

namespace {

using model = galaxy_experiment_model;

TEST(galaxy_experiment_model, a_fresh_model_measures_the_milky_way_overview) {
  model m;
  EXPECT_EQ(m.parameters, model::DEFAULTS);
  EXPECT_TRUE(m.paused);
  const QVariantMap got = m.measurements();
  // QVariantMap sorts its keys, so the expected list is alphabetical whatever order the model
  // fills it in.
  EXPECT_EQ(got.keys(), (QStringList{"description", "flight_speed", "galaxy", "view"}));
  EXPECT_EQ(got.value("galaxy"), "Milky Way-inspired");
  EXPECT_EQ(got.value("view"), "Overview");
  EXPECT_EQ(got.value("flight_speed").toDouble(), 18.0);
  EXPECT_EQ(got.value("description"),
            QStringLiteral("Barred spiral \u00b7 warm central bar and four blue spiral arms"));
  EXPECT_FALSE(m.numerical_verification());
  EXPECT_EQ(model::VIEWS, (QStringList{"Overview", "Spiral arm", "Core", "Edge-on"}));
}

TEST(galaxy_experiment_model, validation_table) {
  const QString choice = model::CHOICE_MESSAGE;
  const QString speed = QStringLiteral("Flight speed must be 0.5\u2013200 display units/s.");
  // Changes a single key of the valid defaults, so a refusal can only come from that key. A key
  // the defaults lack is added instead, as in the "note" row.
  auto with = [](const char* key, const QVariant& value) {
    QVariantMap c = model::DEFAULTS;
    c.insert(key, value);
    return c;
  };
  // Leaves one key out altogether, which the model has to refuse just as it refuses a bad value.
  auto without = [](const char* key) {
    QVariantMap c = model::DEFAULTS;
    c.remove(key);
    return c;
  };
  // An empty message means that the candidate is accepted; otherwise the text must match exactly.
  struct row {
    const char* name;
    QVariantMap candidate;
    QString message;
  };
  const row rows[] = {
      {"defaults", model::DEFAULTS, ""},
      {"every galaxy and view", with("galaxy", "Whirlpool galaxy"), ""},
      {"edge-on", with("view", "Edge-on"), ""},
      {"slowest", with("flight_speed", 0.5), ""},
      {"fastest", with("flight_speed", 200), ""},
      {"a whole number", with("flight_speed", 40), ""},
      {"an extra key is not examined", with("note", "x"), ""},
      {"view in lower case", with("view", "edge-on"), choice},
      {"galaxy with an added blank", with("galaxy", "Ring galaxy "), choice},
      {"galaxy as a number", with("galaxy", 4), choice},
      {"no galaxy", without("galaxy"), choice},
      {"no view", without("view"), choice},
      {"choice checked before speed", QVariantMap{{"view", "Core"}, {"flight_speed", 999}}, choice},
      {"too slow", with("flight_speed", 0.49), speed},
      {"too fast", with("flight_speed", 200.5), speed},
      {"infinite", with("flight_speed", std::numeric_limits<double>::infinity()), speed},
      {"not a number", with("flight_speed", std::numeric_limits<double>::quiet_NaN()), speed},
      {"a text", with("flight_speed", "18"), speed},
      {"a flag", with("flight_speed", true), speed},
      {"missing speed", without("flight_speed"), speed},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    model m;
    // Both entry points have to give the same answer for each candidate, since callers may use
    // either one.
    EXPECT_EQ(m.validate(r.candidate), r.message);
    EXPECT_EQ(m.validate_parameters(r.candidate), r.message);
  }
  for (const QString& name : galaxy_generator::GALAXIES)
    for (const QString& view : model::VIEWS) {
      // Seven galaxies by four views: all 28 pairs must be accepted, so no view is tied to a
      // particular galaxy.
      model m;
      EXPECT_EQ(m.validate({{"galaxy", name}, {"view", view}, {"flight_speed", 18.0}}), "");
    }
}

TEST(galaxy_experiment_model, configure_replaces_the_set_up_and_resets_the_clock) {
  model m;
  // A fresh model is paused, so it is resumed before the step.
  m.resume();
  m.step(5.0);
  // The clock has to be off zero here, or the check for 0 after configure would prove nothing.
  ASSERT_EQ(m.elapsed, 5.0);
  const QVariantMap set_up{{"galaxy", "Andromeda-inspired"}, {"view", "Core"}, {"flight_speed", 40.0}};
  EXPECT_EQ(m.configure(set_up), "");
  // The whole map is compared: configure stores the three values exactly as given.
  EXPECT_EQ(m.parameters, set_up);
  EXPECT_EQ(m.elapsed, 0.0);
  EXPECT_TRUE(m.paused);
  // Andromeda-inspired is the second name in the list, so its description is entry 1 of the
  // details.
  EXPECT_EQ(m.measurements().value("description"), galaxy_generator::GALAXY_DETAILS[1]);
  EXPECT_FALSE(m.measurements().contains("time_s"));
  // A refused set-up changes nothing; a saved state comes back through the contract's restore.
  EXPECT_EQ(m.configure({{"galaxy", "Andromeda-inspired"}, {"view", "Top"}}), model::CHOICE_MESSAGE);
  // "Top" is not one of the views. The galaxy in the refused map is valid, yet nothing of that map
  // is taken over: the set-up stays whole, with its view "Core" and its speed of 40.
  EXPECT_EQ(m.parameters, set_up);
  model copy;
  // Here the empty string means success, as it does for configure and validate. The copy starts
  // from the defaults, so the parameters it shows afterwards must have come from the saved state.
  EXPECT_EQ(copy.load_state(m.serialize_state()), "");
  EXPECT_EQ(copy.parameters, set_up);
}

}  // namespace
