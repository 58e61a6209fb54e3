#pragma once
// The session tests' own game: the real controller with the real studio director and the real
// world view (headless on the offscreen platform), a data folder of its own for each test, and
// stand-ins for the screens that keep a part of the record.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/session_autosave.h"
#include "app/session_participant.h"
#include "app/session_record.h"
#include "app/studio_director.h"
#include "app/world_app.h"
#include "engine/core/config_file.h"
#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"
#include "scenes/game_scenes.h"

namespace session_test {

// A fresh per-user data folder for one test; the previous one comes back afterwards.
struct data_folder {
  QTemporaryDir dir;
  QByteArray previous = qgetenv("VANTOREL_DATA_DIR");
  data_folder() { qputenv("VANTOREL_DATA_DIR", dir.path().toUtf8()); }
  ~data_folder() { qputenv("VANTOREL_DATA_DIR", previous); }
  QString file(const QString& name = session_record::FILE_NAME) const {
    return dir.path() + "/" + name;
  }
};

// The record in a file, {} when the file holds none.
inline QVariantMap read_record(const QString& path) {
  QFile file(path);
  config_file f;
  if (!file.open(QIODevice::ReadOnly) ||
      f.parse(QString::fromUtf8(file.readAll())).contains("error"))
    return {};
  return f.get_value(session_record::SECTION, session_record::KEY).toMap();
}

// Writes `data` as the session file `path` (no backup rotation, no check: tests write hostile
// records too).
inline void write_record(const QString& path, const QVariantMap& data) {
  config_file f;
  f.set_value(session_record::SECTION, session_record::KEY, data);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(f.to_text());
}

inline void write_text(const QString& path, const QByteArray& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
}


// A screen that keeps a part of the record. `log` collects "<name>:restore" in call order,
// with whether the keeper was restoring at that moment.
struct fake_screen : QObject, session_participant {
  QVariantMap state;
  QList<QVariantMap> restored;
  QStringList* log = nullptr;
  std::function<void()> on_restore;
  int captures = 0;
  session_autosave* keeper = nullptr;

  fake_screen(const QString& name, QObject* parent, QStringList* shared_log = nullptr)
      : QObject(parent), log(shared_log) {
    setObjectName(name);
  }
  QVariantMap capture() override {
    ++captures;
    return state;
  }
  void restore(const QVariantMap& saved) override {
    restored << saved;
    if (log) *log << objectName() + (keeper && keeper->restoring ? ":restoring" : ":restored");
    if (on_restore) on_restore();
  }
};

struct options {
  bool test_mode = false;
  bool mobile = false;
  // Runs after the controller's start and before the first frame (when the restore runs).
  std::function<void(world_app&)> before_restore = {};
  // Runs after the game's own scenes are registered: a test's stand-in scenes (or removals).
  std::function<void()> scenes = {};
};

struct game {
  std::unique_ptr<frame_loop> loop = std::make_unique<frame_loop>();
  std::unique_ptr<world_app> app;
  studio_director* director = nullptr;

  explicit game(const options& o = {}) {
    game_scenes::register_all();
    if (o.scenes) o.scenes();
    launch_options launch;
    launch.test_mode = o.test_mode;
    launch.mobile_ui = o.mobile;
    launch_options::set_current(launch);
    app = std::make_unique<world_app>();
    director = new studio_director(*app);
    app->set_studio_host(director);
    app->set_frame_loop(loop.get());
    app->resize(1280, 720);
    app->start();
    launch_options::set_current(launch_options());
    app->show();
    if (o.before_restore) o.before_restore(*app);
    frames(1);  // the restore runs at the end of the first frame
  }
  ~game() { quit(); }

  // The controller goes away as when the game closes (its keeper saves on the way).
  void quit() {
    app.reset();
    loop.reset();
  }

  void frames(int count, double dt = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) loop->advance(dt);
    settle();
  }
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QApplication::processEvents();
    }
  }
  session_autosave& keeper() const { return *session_autosave::of(*app); }
  simulation& model(const QString& id) const { return *app->model_for(id); }
};

}  // namespace session_test
