#pragma once
// Shared pieces of the save-store tests: a small model to restore into, a fixture that hands the
// stores that model for every studio id, and file helpers on the per-user data folder.
#include "engine/core/user_data.h"
#include "models/model_checks.h"
#include "models/save_probe.h"
#include "models/simulation.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <ostream>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace store_test {

// One parameter "size_m" in [0, 10]; keys beyond it are kept as the contract says.
class size_model : public simulation {
 public:
  size_model() { parameters = {{"size_m", 1.0}}; }
  QString validate(const QVariantMap& candidate) override {
    if (!model_checks::key_in_range(candidate, "size_m", 0.0, 10.0)) return "Invalid size: size_m";
    return "";
  }
};

inline const QStringList STUDIOS = {"aeronautics", "earth_science", "plants",    "gravity",
                                    "solar",       "orbits",        "heart",     "molecules",
                                    "circuit"};

// A running model's state at time t.
inline QVariantMap state_at(double t, double size = 2.0) {
  return {{"parameters", QVariantMap{{"size_m", size}}}, {"elapsed_s", t}};
}

using test_files::json_of;
using test_files::read_file;
using test_files::write_file;

// Every test starts with an empty data folder and the stores probing with size_model.
class store_fixture : public testing::Test {
 protected:
  void SetUp() override {
    clear_data_folder();
    save_probe::set_maker([](const QString& id) -> simulation_ptr {
      if (STUDIOS.contains(id) || id == "gears") return std::make_shared<size_model>();
      return nullptr;
    });
  }
  void TearDown() override {
    save_probe::set_maker({});
    clear_data_folder();
  }
  static void clear_data_folder() { test_files::clear_data_folder(); }
};

} // namespace store_test
