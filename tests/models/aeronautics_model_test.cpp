/*
 * Checks a wing model through a table of parameter sets and through values worked out by hand.
 * Validation cases are built from the model's own limits, then handed with their expected messages
 * to a shared runner. The other tests write to the public parameter map or step the clock, then
 * read the result back from measurements(). State is also saved, passed through JSON and loaded
 * into a second model.
 */
#include "model_test_support.h"
#include "models/aeronautics_model.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace model_test;

namespace {

const QString ASPECT = "Use aspect ratio ≥ 3: increase span or reduce area.";

QString invalid(const QString& key) { return "Invalid wing parameter: " + key; }

// A wing whose lift reading disagrees with its parameters.
class misreporting_wing : public aeronautics_model {
 public:
  // Calls the base version by its qualified name, since a plain call would recurse. The self-check
  // sees the altered lift only because it reads measurements() virtually.
  QVariantMap measurements() override {
    QVariantMap m = aeronautics_model::measurements();
    m["lift_n"] = m.value("lift_n").toDouble() * 1.01;
    return m;
  }
};

} // namespace

TEST(aeronautics_model, validation_table) {
  const QVariantMap d = aeronautics_model::DEFAULTS;
  std::vector<validation_case> cases = {{"defaults", d, ""}};
  // One key at a time is moved off the defaults, so each limit must also satisfy the aspect rule
  // with the other defaults. The step outside scales with the range: a range 100 wide is probed
  // 0.0001 beyond each end.
  for (const model_checks::key_limit& limit : aeronautics_model::LIMITS) {
    const std::string key = limit.key;
    const double width = limit.high - limit.low;
    cases.push_back({key + " low", with(d, {{limit.key, limit.low}}), ""});
    cases.push_back({key + " high", with(d, {{limit.key, limit.high}}), ""});
    cases.push_back({key + " below", with(d, {{limit.key, limit.low - 1e-6 * width}}), invalid(limit.key)});
    cases.push_back({key + " above", with(d, {{limit.key, limit.high + 1e-6 * width}}), invalid(limit.key)});
  }
  cases.push_back({"integers", with(d, {{"speed_m_s", 40}, {"area_m2", 12}, {"span_m", 8}}), ""});
  // Aspect is span squared over area: 36 / 13 is about 2.77 and is refused, while 36 / 12 is
  // exactly 3 and passes.
  cases.push_back({"aspect 2.77", with(d, {{"span_m", 6}, {"area_m2", 13}}), ASPECT});
  cases.push_back({"aspect exactly 3", with(d, {{"span_m", 6}, {"area_m2", 12}}), ""});
  cases.push_back({"limits before aspect", with(d, {{"span_m", 6}, {"area_m2", 13}, {"density_kg_m3", 2}}),
                   invalid("density_kg_m3")});
  // QVariantMap iterates in key order, which would reach angle_deg first; the expected message
  // shows that the model follows its own order.
  cases.push_back({"first key wins", with(d, {{"angle_deg", 11}, {"speed_m_s", -1}}), invalid("speed_m_s")});
  QStringList keys;
  for (const model_checks::key_limit& limit : aeronautics_model::LIMITS) keys << limit.key;
  add_non_number_cases(cases, d, keys, invalid);
  aeronautics_model model;
  expect_cases(model, cases);
}

TEST(aeronautics_model, lift_and_drag) {
  aeronautics_model m;
  const QVariantMap r = m.measurements();
  // Defaults give q = 0.5 * 1.225 * 30 * 30 = 551.25 and lift = 551.25 * 10 * 0.5 = 2756.25.
  EXPECT_DOUBLE_EQ(r.value("q_pa").toDouble(), 551.25);
  EXPECT_DOUBLE_EQ(r.value("cl").toDouble(), 0.5);
  EXPECT_DOUBLE_EQ(r.value("aspect").toDouble(), 10.0);
  EXPECT_DOUBLE_EQ(r.value("lift_n").toDouble(), 2756.25);
  EXPECT_DOUBLE_EQ(r.value("cd").toDouble(), 0.02 + 0.25 / (M_PI * 8.0));

  // Doubling the speed from 30 quadruples both forces, as neither coefficient depends on speed.
  m.parameters["speed_m_s"] = 60.0;
  const QVariantMap fast = m.measurements();
  EXPECT_DOUBLE_EQ(fast.value("lift_n").toDouble(), 4.0 * r.value("lift_n").toDouble());
  EXPECT_DOUBLE_EQ(fast.value("drag_n").toDouble(), 4.0 * r.value("drag_n").toDouble());

  m.parameters["angle_deg"] = 0;
  EXPECT_EQ(m.measurements().value("lift_n").toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(m.measurements().value("cd").toDouble(), 0.02);
  // Speed is still 60 here, hence the comparison with fast. Drag uses the square of cl, so its
  // sign is unaffected.
  m.parameters["angle_deg"] = -5.0;
  EXPECT_DOUBLE_EQ(m.measurements().value("lift_n").toDouble(), -fast.value("lift_n").toDouble());
  EXPECT_DOUBLE_EQ(m.measurements().value("drag_n").toDouble(), fast.value("drag_n").toDouble());
}

TEST(aeronautics_model, airflow_phase_follows_speed_and_clock) {
  aeronautics_model m;
  m.resume();
  m.step(0.25);
  EXPECT_DOUBLE_EQ(m.measurements().value("phase").toDouble(), 0.25);
  // The phase is recomputed from total time and current speed; adding up per step would give 0.25
  // + 1.0 and wrap to 0.25 instead.
  m.parameters["speed_m_s"] = 60;
  m.step(0.5);  // 0.75 s at 60 m/s: 1.5 cycles
  EXPECT_DOUBLE_EQ(m.measurements().value("phase").toDouble(), 0.5);
  EXPECT_DOUBLE_EQ(m.measurements().value("time_s").toDouble(), 0.75);
}

TEST(aeronautics_model, json_round_trip_and_refusal) {
  aeronautics_model m;
  ASSERT_EQ(m.configure({{"speed_m_s", 47.5}, {"angle_deg", -3}, {"area_m2", 14}, {"span_m", 16},
                         {"density_kg_m3", 0.9}}),
            "");
  m.resume();
  m.step(61.75);
  const QVariantMap saved = through_json(m.serialize_state());
  aeronautics_model restored;
  EXPECT_EQ(restored.load_state(saved), "");
  EXPECT_EQ(restored.measurements(), m.measurements());

  QVariantMap bad = saved;
  // An aspect of 81 / 30 = 2.7 is refused, and the earlier state must survive.
  bad["parameters"] = with(saved.value("parameters").toMap(), {{"area_m2", 30}, {"span_m", 9}});
  EXPECT_EQ(restored.load_state(bad), ASPECT);
  EXPECT_EQ(restored.parameters, saved.value("parameters").toMap());
  EXPECT_EQ(restored.elapsed, 61.75);
}

TEST(aeronautics_model, self_check_reads_the_current_instance) {
  aeronautics_model m;
  EXPECT_TRUE(m.numerical_verification());
  m.parameters["angle_deg"] = -10;
  m.parameters["density_kg_m3"] = 0.2;
  EXPECT_TRUE(m.numerical_verification());
  m.parameters["speed_m_s"] = INF;
  EXPECT_FALSE(m.numerical_verification());

  // The default angle matters: at zero lift a 1% error would vanish.
  misreporting_wing wrong;
  EXPECT_FALSE(wrong.numerical_verification());
}
