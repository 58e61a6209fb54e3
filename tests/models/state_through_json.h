#pragma once
// Helpers shared by the studio model tests: a saved state's trip through a JSON file, exact
// comparison of reals, candidates built from a DEFAULTS table, and the clock rules every model
// keeps at MAX_TIME_S.
#include "models/simulation.h"

#include <QJsonDocument>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace model_test {

inline const double NaN = std::numeric_limits<double>::quiet_NaN();
inline const double INF = std::numeric_limits<double>::infinity();

// Written as a JSON document and read back, as the saved games and studio saves do.
// Integral reals come back as integers.
inline QVariantMap through_json(const QVariantMap& state) {
  const QByteArray text = QJsonDocument::fromVariant(state).toJson(QJsonDocument::Compact);
  return QJsonDocument::fromJson(text).toVariant().toMap();
}

inline bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// `base` with the given keys replaced or added.
inline QVariantMap with(QVariantMap base, const QVariantMap& changes) {
  for (auto it = changes.cbegin(); it != changes.cend(); ++it) base.insert(it.key(), it.value());
  return base;
}

// `base` without the given keys.
inline QVariantMap without(QVariantMap base, const QStringList& keys) {
  for (const QString& key : keys) base.remove(key);
  return base;
}

// A fresh model is paused and its clock does not move until resumed; invalid durations are
// ignored; near MAX_TIME_S a step that would pass it is ignored entirely (state unchanged) and
// one that reaches it lands exactly on it.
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

} // namespace model_test
