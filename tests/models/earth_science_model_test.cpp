/*
 * Checks a rain and soil bucket model whose readings are worked out from its parameters and
 * elapsed time. The tests run a model for a number of minutes, then compare the measurement map
 * with figures that can be worked out by hand: soil fills at the infiltration rate until its
 * capacity is reached, and the rest of the rain runs off. Other tests take the parameter limits
 * one at a time, pass a state through JSON into a second model, and feed the self-check broken
 * values. The shared helpers build altered parameter maps and run tables of cases.
 */
#include "model_test_support.h"
#include "models/earth_science_model.h"

#include <gtest/gtest.h>

using namespace model_test;

namespace {

QString invalid(const QString& key) { return "Invalid catchment parameter: " + key; }

// Setting the clock back to zero makes minutes a total, not an addition: a call with 60 followed
// by one with 180 reads the model at 180 minutes, not 240.
QVariantMap after_minutes(earth_science_model& m, double minutes) {
  m.elapsed = 0.0;
  m.resume();
  m.step(minutes * 60.0);
  return m.measurements();
}

// A bucket whose balance reading has lost water.
class leaking_bucket : public earth_science_model {
 public:
  QVariantMap measurements() override {
    QVariantMap m = earth_science_model::measurements();
    // The loss is tiny on purpose: the self-check must notice an error of a millionth of a
    // millimetre.
    m["balance_mm"] = 1e-6;
    return m;
  }
};

} // namespace

TEST(earth_science_model, validation_table) {
  const QVariantMap d = earth_science_model::DEFAULTS;
  std::vector<validation_case> cases = {{"defaults", d, ""}};
  QStringList keys;
  for (const model_checks::key_limit& limit : earth_science_model::LIMITS) {
    const std::string key = limit.key;
    keys << limit.key;
    // The step outside a limit scales with the range, so a range of 100 is overstepped by 0.0001.
    // The limits themselves are inclusive and must pass.
    const double width = limit.high - limit.low;
    cases.push_back({key + " low", with(d, {{limit.key, limit.low}}), ""});
    cases.push_back({key + " high", with(d, {{limit.key, limit.high}}), ""});
    cases.push_back({key + " below", with(d, {{limit.key, limit.low - 1e-6 * width}}), invalid(limit.key)});
    cases.push_back({key + " above", with(d, {{limit.key, limit.high + 1e-6 * width}}), invalid(limit.key)});
  }
  cases.push_back({"integers", with(d, {{"rain_mm_h", 30}, {"capacity_mm", 50}, {"initial_fraction", 1}}), ""});
  // QVariantMap sorts its keys, which puts area_m2 first, yet the message must name
  // infiltration_mm_h. The expected order is therefore not the map's own.
  cases.push_back({"first key wins", with(d, {{"area_m2", 5}, {"infiltration_mm_h", "x"}}),
                   invalid("infiltration_mm_h")});
  add_non_number_cases(cases, d, keys, invalid);
  earth_science_model model;
  expect_cases(model, cases);
}

TEST(earth_science_model, default_bucket_fills_then_runs_off) {
  earth_science_model m;
  QVariantMap r = after_minutes(m, 60);
  // One hour brings 30 mm of rain. The soil takes 15 mm on top of the 10 mm it starts with, giving
  // 25 of 50 mm, and the other 15 mm over 100 square metres is 1.5 cubic metres.
  EXPECT_DOUBLE_EQ(r.value("rain_mm").toDouble(), 30.0);
  EXPECT_DOUBLE_EQ(r.value("infiltrated_mm").toDouble(), 15.0);
  EXPECT_DOUBLE_EQ(r.value("soil_mm").toDouble(), 25.0);
  EXPECT_DOUBLE_EQ(r.value("soil_fraction").toDouble(), 0.5);
  EXPECT_DOUBLE_EQ(r.value("runoff_mm").toDouble(), 15.0);
  EXPECT_DOUBLE_EQ(r.value("runoff_m3").toDouble(), 1.5);
  EXPECT_FALSE(r.value("saturated").toBool());
  EXPECT_EQ(r.value("infiltration_rate").toDouble(), 15.0);
  EXPECT_EQ(r.value("runoff_rate").toDouble(), 15.0);
  EXPECT_DOUBLE_EQ(r.value("minutes").toDouble(), 60.0);

  // Three hours could infiltrate 45 mm, but there is room for 40, so the total stops there. From
  // then on the whole rain rate runs off.
  r = after_minutes(m, 180);
  EXPECT_DOUBLE_EQ(r.value("soil_mm").toDouble(), 50.0);
  EXPECT_DOUBLE_EQ(r.value("infiltrated_mm").toDouble(), 40.0);
  EXPECT_TRUE(r.value("saturated").toBool());
  EXPECT_EQ(r.value("infiltration_rate").toDouble(), 0.0);
  EXPECT_EQ(r.value("runoff_rate").toDouble(), r.value("rain_rate").toDouble());
  EXPECT_DOUBLE_EQ(r.value("runoff_mm").toDouble(), 90.0 - 40.0);
  EXPECT_EQ(r.value("balance_mm").toDouble(), 0.0);

  r = after_minutes(m, 90.5);
  EXPECT_DOUBLE_EQ(r.value("phase").toDouble(), 0.5);
}

TEST(earth_science_model, light_rain_soaks_in_until_the_bucket_is_full) {
  earth_science_model m;
  ASSERT_EQ(m.configure(with(earth_science_model::DEFAULTS, {{"rain_mm_h", 10}})), "");
  QVariantMap r = after_minutes(m, 239);  // 39.83 mm of room used of 40
  EXPECT_EQ(r.value("runoff_mm").toDouble(), 0.0);
  EXPECT_FALSE(r.value("saturated").toBool());
  EXPECT_EQ(r.value("runoff_rate").toDouble(), 0.0);
  // The 40 mm of room is used up after 240 minutes, so the last hour's 10 mm becomes runoff.
  r = after_minutes(m, 300);
  EXPECT_TRUE(r.value("saturated").toBool());
  EXPECT_DOUBLE_EQ(r.value("runoff_mm").toDouble(), 10.0);

  ASSERT_EQ(m.configure(with(earth_science_model::DEFAULTS, {{"initial_fraction", 1}})), "");
  r = m.measurements();
  EXPECT_TRUE(r.value("saturated").toBool());
  EXPECT_EQ(r.value("infiltration_rate").toDouble(), 0.0);
}

TEST(earth_science_model, json_round_trip_and_refusal) {
  earth_science_model m;
  ASSERT_EQ(m.configure({{"rain_mm_h", 72.5}, {"infiltration_mm_h", 3}, {"capacity_mm", 120},
                         {"initial_fraction", 0.35}, {"area_m2", 640}}),
            "");
  m.resume();
  m.step(7777.125);
  const QVariantMap saved = through_json(m.serialize_state());
  earth_science_model restored;
  EXPECT_EQ(restored.load_state(saved), "");
  EXPECT_EQ(restored.measurements(), m.measurements());

  // The model is set running before the refused load, so a load that paused it before failing
  // would show up below.
  restored.resume();
  QVariantMap bad = saved;
  bad["parameters"] = without(saved.value("parameters").toMap(), "area_m2");
  EXPECT_EQ(restored.load_state(bad), invalid("area_m2"));
  EXPECT_FALSE(restored.paused);
  EXPECT_EQ(restored.measurements(), m.measurements());
}

TEST(earth_science_model, self_check_reads_the_current_instance) {
  earth_science_model m;
  for (double minutes : {0.0, 37.0, 600.0}) {
    after_minutes(m, minutes);
    EXPECT_TRUE(m.numerical_verification()) << minutes;
  }
  // Writing to the map directly bypasses configure, which is how a NaN gets in here.
  m.parameters["capacity_mm"] = NaN;
  EXPECT_FALSE(m.numerical_verification());

  // The check has to read through the virtual measurements call, otherwise the override would go
  // unseen and this would pass.
  leaking_bucket leak;
  EXPECT_FALSE(leak.numerical_verification());
}
