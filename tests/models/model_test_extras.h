#pragma once
// Checks shared by the studio model tests beyond model_test_support.h: exact comparison of
// reals (a saved energy total must come back bit for bit) and the clock rules every model
// keeps at MAX_TIME_S.
#include "model_test_support.h"

#include <cstring>

namespace model_test {

inline bool same_bits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A fresh model is paused and its clock does not move until resumed; invalid durations are
// ignored; near MAX_TIME_S a step that would pass it is ignored entirely (the saved state is
// unchanged) and one that reaches it lands exactly on it.
inline void expect_clock_rules(simulation& m) {
  EXPECT_TRUE(m.paused);
  EXPECT_EQ(m.elapsed, 0.0);
  m.step_simulation(1.0);
  EXPECT_EQ(m.elapsed, 0.0);
  m.resume();
  for (double dt : {0.0, -1.0, NaN, INF, -INF}) {
    m.step(dt);
    EXPECT_EQ(m.elapsed, 0.0) << dt;
  }
  m.elapsed = MAX_TIME_S - 1.0;
  const QVariantMap before = m.serialize();
  m.step(2.0);
  EXPECT_EQ(m.serialize(), before);
  m.step_simulation(1.0);
  EXPECT_EQ(m.elapsed, MAX_TIME_S);
  m.step(1e-3);
  EXPECT_EQ(m.elapsed, MAX_TIME_S);
}

}  // namespace model_test
