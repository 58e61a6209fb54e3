#pragma once
// Shared pieces of the inventions tests: a galaxy observation model written from its contract
// (the galaxy studio's own model joins the game separately), file helpers on the per-user data
// folder and a fixture that starts every test with an empty folder.
#include "engine/core/atomic_store.h"
#include "engine/core/user_data.h"
#include "inventions/invention_models.h"
#include "models/model_checks.h"
#include "models/simulation.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <limits>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_BEGIN_NAMESPACE
// Records print as their JSON text in failure messages.
inline void PrintTo(const QVariantMap& m, std::ostream* os) {
  *os << QJsonDocument(QJsonObject::fromVariantMap(m)).toJson(QJsonDocument::Compact).left(600).toStdString();
}
QT_END_NAMESPACE

namespace inventions_test {

inline const double INF = std::numeric_limits<double>::infinity();
inline const double NaN = std::numeric_limits<double>::quiet_NaN();

// The galaxy kind's observation model as its contract states it: three parameters, two
// messages, four measurements and no time_s.
class galaxy_stand_in : public simulation {
 public:
  static inline const QStringList GALAXIES = {"Milky Way-inspired", "Andromeda-inspired", "Elliptical galaxy",
                                              "Irregular galaxy",   "Ring galaxy",        "Starburst galaxy",
                                              "Whirlpool galaxy"};
  static inline const QStringList VIEWS = {"Overview", "Spiral arm", "Core", "Edge-on"};
  galaxy_stand_in() {
    parameters = {{"galaxy", "Milky Way-inspired"}, {"view", "Overview"}, {"flight_speed", 18.0}};
  }
  QString validate(const QVariantMap& c) override {
    if (!GALAXIES.contains(c.value("galaxy").toString()) || !model_checks::is_text(c.value("galaxy")) ||
        !VIEWS.contains(c.value("view").toString()) || !model_checks::is_text(c.value("view")))
      return "Choose an existing galaxy and observation view.";
    if (!model_checks::in_range(c.value("flight_speed"), 0.5, 200.0))
      return QString::fromUtf8("Flight speed must be 0.5–200 display units/s.");
    return "";
  }
  QVariantMap measurements() override {
    return {{"galaxy", parameters.value("galaxy")},
            {"view", parameters.value("view")},
            {"flight_speed", parameters.value("flight_speed")},
            {"description", QString("a preset")}};
  }
};

// Installs the stand-in as the galaxy kind's model for the life of the object.
struct galaxy_model_installed {
  galaxy_model_installed() {
    invention_models::set_maker("galaxy", [] { return std::make_shared<galaxy_stand_in>(); });
  }
  ~galaxy_model_installed() { invention_models::set_maker("galaxy", {}); }
};

using test_files::json_of;

// The file's bytes, "<missing>" when there is none (so a missing file differs from an empty one).
inline QByteArray bytes_of(const QString& path) {
  return QFileInfo::exists(path) ? test_files::read_file(path) : QByteArray("<missing>");
}

inline void put(const QString& path, const QByteArray& data) { test_files::write_file(path, data); }

inline bool exists(const QString& path) { return QFileInfo::exists(path); }

// The file, its backup, damaged slot and temporary file, as they are on disk now.
struct disk_state {
  QByteArray main, backup, damaged, temporary;
  static disk_state of(const QString& path) {
    return {bytes_of(path), bytes_of(path + ".bak"), bytes_of(path + ".damaged"), bytes_of(path + ".tmp")};
  }
  bool operator==(const disk_state&) const = default;
};

// An empty data folder for every test; no failing steps left behind.
class data_folder_test : public testing::Test {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override {
    atomic_store::set_step_hook({});
    clear();
  }
  static void clear() { test_files::clear_data_folder(); }
  static QString file(const QString& name) { return user_data::path(name); }
  // Makes the given write step fail until the end of the test.
  static void fail_step(atomic_store::write_step step) {
    atomic_store::set_step_hook([step](atomic_store::write_step s) { return s != step; });
  }
};

}  // namespace inventions_test
