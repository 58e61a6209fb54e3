/*
 * Tests the shared simulation base class and the value checks in model_checks through a small
 * probe model. The probe counts calls to validate() and reset(), which shows whether the base
 * class reaches the overrides. The tests cover the clock, which moves while the model is running
 * and never past MAX_TIME_S, and the rule that a refused configuration or saved state changes
 * nothing. An accepted one leaves the model paused.
 */
#include "models/model_checks.h"
#include "models/simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A minimal model: one parameter "size_m" in [0, 10], and a record of which overrides ran.
class probe_model : public simulation {
 public:
  probe_model() { parameters = {{"size_m", 1.0}}; }
  int validations = 0;
  int resets = 0;
  QString validate(const QVariantMap& candidate) override {
    ++validations;
    // Goes through the stored type as well as the range, so a missing key, a flag or a text is
    // refused with the same message as a number out of range.
    if (!model_checks::key_in_range(candidate, "size_m", 0.0, 10.0)) return "Invalid size: size_m";
    return "";
  }
  void reset() override {
    ++resets;
    // The base reset has to run too, as it puts the clock back to zero and pauses the model.
    simulation::reset();
  }
};

const double INF = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(simulation, fresh_model_is_paused_and_does_not_step) {
  probe_model m;
  EXPECT_TRUE(m.paused);
  m.step(1.0);
  EXPECT_EQ(m.elapsed, 0.0);
  m.resume();
  m.step_simulation(0.5);
  EXPECT_EQ(m.elapsed, 0.5);
  EXPECT_EQ(m.measurements().value("time_s").toDouble(), 0.5);
}

TEST(simulation, invalid_steps_are_ignored_entirely) {
  for (double dt : {0.0, -1.0, NaN, INF, -INF}) {
    // A fresh model for each value, so one bad step cannot affect the check of the next.
    probe_model m;
    m.resume();
    m.step(dt);
    EXPECT_EQ(m.elapsed, 0.0) << dt;
  }
}

TEST(simulation, clock_stops_at_max_time) {
  probe_model m;
  m.resume();
  m.elapsed = MAX_TIME_S - 1.0;
  m.step(2.0);
  // A step that would pass the limit is dropped whole, not shortened to fit: 2 s from one second
  // below the limit leaves the clock where it was.
  EXPECT_EQ(m.elapsed, MAX_TIME_S - 1.0);
  m.step(1.0);
  EXPECT_EQ(m.elapsed, MAX_TIME_S);
}

TEST(simulation, configure_reaches_overrides_and_keeps_extra_keys) {
  probe_model m;
  m.resume();
  m.step(3.0);
  EXPECT_EQ(m.configure({{"size_m", 2}, {"note", "kept"}}), "");
  EXPECT_EQ(m.parameters.value("note").toString(), "kept");
  EXPECT_EQ(m.elapsed, 0.0);
  EXPECT_TRUE(m.paused);
  // The accepted configuration ran the overridden reset() once, which is also why the clock is
  // back at zero.
  EXPECT_EQ(m.resets, 1);

  m.resume();
  m.step(1.0);
  EXPECT_EQ(m.configure({{"size_m", 11.0}}), "Invalid size: size_m");
  EXPECT_EQ(m.parameters.value("size_m").toInt(), 2);
  // The refused size of 11 leaves parameters, clock and running state as they were.
  EXPECT_EQ(m.elapsed, 1.0);
  EXPECT_FALSE(m.paused);
  EXPECT_EQ(m.validate_parameters({{"size_m", true}}), "Invalid size: size_m");
  // Two configure() calls and one validate_parameters() call, refused ones included.
  EXPECT_EQ(m.validations, 3);
}

TEST(simulation, numbers_are_judged_by_stored_type) {
  struct row {
    const char* name;
    QVariant value;
    bool number;
  } rows[] = {
      {"int", QVariant(3), true},          {"longlong", QVariant(qint64(3)), true},
      {"real", QVariant(2.5), true},       {"flag", QVariant(true), false},
      {"text", QVariant("3"), false},      {"null", QVariant(), false},
      {"nan", QVariant(NaN), true},        {"list", QVariant(QVariantList{1}), false},
  };
  // NaN counts as a number here because its type is double; keeping it out is the job of
  // in_range(), which also refuses infinity between infinite bounds.
  for (const row& r : rows) EXPECT_EQ(model_checks::is_number(r.value), r.number) << r.name;
  EXPECT_FALSE(model_checks::in_range(QVariant(NaN), -INF, INF));
  EXPECT_FALSE(model_checks::in_range(QVariant(INF), -INF, INF));
  EXPECT_TRUE(model_checks::in_range(QVariant(10), 0.0, 10.0));
  EXPECT_TRUE(model_checks::in_range(QVariant(0.0), 0.0, 10.0));
  EXPECT_FALSE(model_checks::in_range(QVariant(10.0000001), 0.0, 10.0));
}

TEST(simulation, restore_checks_in_order_and_leaves_model_untouched_on_refusal) {
  struct row {
    const char* name;
    QVariantMap state;
    QString message;
  } rows[] = {
      {"no parameters", {{"elapsed_s", 1.0}}, "Missing parameters."},
      {"parameters not a dict", {{"parameters", "x"}, {"elapsed_s", 1.0}}, "Missing parameters."},
      {"missing elapsed", {{"parameters", QVariantMap{{"size_m", 2}}}}, "Invalid elapsed time."},
      {"negative", {{"parameters", QVariantMap{{"size_m", 2}}}, {"elapsed_s", -0.5}},
       "Invalid elapsed time."},
      {"text", {{"parameters", QVariantMap{{"size_m", 2}}}, {"elapsed_s", "5"}},
       "Invalid elapsed time."},
      {"nan", {{"parameters", QVariantMap{{"size_m", 2}}}, {"elapsed_s", NaN}},
       "Invalid elapsed time."},
      {"past max", {{"parameters", QVariantMap{{"size_m", 2}}}, {"elapsed_s", MAX_TIME_S + 1e4}},
       "Invalid elapsed time."},
      {"bad parameters", {{"parameters", QVariantMap{{"size_m", 20}}}, {"elapsed_s", 1.0}},
       "Invalid size: size_m"},
  };
  for (const row& r : rows) {
    probe_model m;
    // Running at 4 s is a state that differs from a fresh model, so a reset or a partial write
    // before the refusal would show up below.
    m.resume();
    m.step(4.0);
    EXPECT_EQ(m.load_state(r.state), r.message) << r.name;
    EXPECT_EQ(m.elapsed, 4.0) << r.name;
    EXPECT_FALSE(m.paused) << r.name;
    EXPECT_EQ(m.parameters.value("size_m").toDouble(), 1.0) << r.name;
  }
}

TEST(simulation, restore_of_running_model_leaves_it_paused_at_saved_time) {
  probe_model source;
  source.configure({{"size_m", 7.5}});
  source.resume();
  source.step(12.25);
  const QVariantMap state = source.serialize_state();

  probe_model target;
  target.resume();
  // Loading replaces the running state as well: the target was running and ends up paused at the
  // saved time.
  EXPECT_EQ(target.load_state(state), "");
  EXPECT_TRUE(target.paused);
  EXPECT_EQ(target.elapsed, 12.25);
  EXPECT_EQ(target.parameters.value("size_m").toDouble(), 7.5);

  EXPECT_EQ(target.restore({{"parameters", QVariantMap{{"size_m", 1}}}, {"elapsed_s", MAX_TIME_S}}),
            "");
  EXPECT_EQ(target.elapsed, MAX_TIME_S);
}

TEST(simulation, approximate_equality_and_wrap) {
  EXPECT_TRUE(model_checks::approx_equal(1.0, 1.0));
  // The tolerance is 1e-5 times the size of the value, but at least 1e-5, and the comparison is
  // strict. Near 1e6 it is 10, so a gap of 9 passes and 11 fails.
  EXPECT_TRUE(model_checks::approx_equal(0.0, 0.000009));
  EXPECT_FALSE(model_checks::approx_equal(0.0, 0.00001));
  EXPECT_TRUE(model_checks::approx_equal(1e6, 1e6 + 9.0));
  EXPECT_FALSE(model_checks::approx_equal(1e6, 1e6 + 11.0));
  // The result keeps the sign of the first argument, as fmod does: -7 over 3 gives -1, not 2.
  EXPECT_DOUBLE_EQ(model_checks::wrap(-7.0, 3.0), -1.0);
  EXPECT_DOUBLE_EQ(model_checks::wrap(7.0, 3.0), 1.0);
}
