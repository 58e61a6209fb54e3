#pragma once
// Small helpers shared by the model tests: candidate building, the usual non-number values and
// a save that goes through JSON text the way the stores write it.
#include "models/simulation.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace model_test {

inline const double INF = std::numeric_limits<double>::infinity();
inline const double NaN = std::numeric_limits<double>::quiet_NaN();

// `base` with the given keys set.
inline QVariantMap with(QVariantMap base, const std::vector<std::pair<QString, QVariant>>& changes) {
  for (const auto& [key, value] : changes) base.insert(key, value);
  return base;
}

inline QVariantMap without(QVariantMap base, const QString& key) {
  base.remove(key);
  return base;
}

// Values that must never pass as a finite number, with a label for failure output.
inline std::vector<std::pair<std::string, QVariant>> non_numbers() {
  return {{"flag", QVariant(true)},   {"text", QVariant(QString("5"))}, {"null", QVariant()},
          {"nan", QVariant(NaN)},     {"inf", QVariant(INF)},           {"-inf", QVariant(-INF)},
          {"list", QVariant(QVariantList{1})}};
}

struct validation_case {
  std::string name;
  QVariantMap candidate;
  QString message;
};

// For each key: missing and every non-number give `message_for(key)`.
template <typename message_fn>
void add_non_number_cases(std::vector<validation_case>& cases, const QVariantMap& base,
                          const QStringList& keys, message_fn message_for) {
  for (const QString& key : keys) {
    cases.push_back({key.toStdString() + " missing", without(base, key), message_for(key)});
    for (const auto& [label, value] : non_numbers()) {
      cases.push_back({key.toStdString() + " " + label, with(base, {{key, value}}), message_for(key)});
    }
  }
}

// Runs the table through validate and through configure (a refusal must change nothing).
inline void expect_cases(simulation& model, const std::vector<validation_case>& cases) {
  for (const validation_case& c : cases) {
    EXPECT_EQ(model.validate(c.candidate), c.message) << c.name;
    const QVariantMap before = model.parameters;
    model.resume();
    model.elapsed = 0.5;
    const QString configured = model.configure(c.candidate);
    EXPECT_EQ(configured, c.message) << c.name;
    if (c.message.isEmpty()) {
      EXPECT_EQ(model.elapsed, 0.0) << c.name;
      EXPECT_TRUE(model.paused) << c.name;
    } else {
      EXPECT_EQ(model.parameters, before) << c.name;
      EXPECT_EQ(model.elapsed, 0.5) << c.name;
      EXPECT_FALSE(model.paused) << c.name;
    }
  }
}

// The state as it comes back from a JSON save file.
inline QVariantMap through_json(const QVariantMap& state) {
  const QByteArray text = QJsonDocument::fromVariant(state).toJson();
  return QJsonDocument::fromJson(text).toVariant().toMap();
}

} // namespace model_test
