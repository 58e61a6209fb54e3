#pragma once
// The start-up screen on the offscreen platform: a fake loader the test steers, a stand-in
// window whose "current scene" is the real main scene (the controller with its studio director
// and world view), a frame loop driven by hand and a data folder of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "app/session_autosave.h"
#include "app/startup.h"
#include "app/world_app.h"
#include "engine/core/frame_loop.h"
#include "engine/core/resource_loader.h"
#include "scenes/game_scenes.h"
#include "world/character_profile.h"

namespace startup_test {

// A loader whose answers the test sets.
struct fake_loader : resource_loader {
  status state = status::in_progress;  // what a held request reports
  double fraction = 0.0;
  bool held = false;
  bool refuse = false;
  bool scene = true;
  int requests = 0;
  int polls = 0;
  int takes = 0;

  bool request(const QString&) override {
    ++requests;
    if (refuse) return false;
    held = true;
    return true;
  }
  status poll(const QString&, double* progress) override {
    ++polls;
    if (progress) *progress = held ? fraction : 0.0;
    return held ? state : status::invalid_resource;
  }
  loaded take(const QString& path) override {
    ++takes;
    loaded r;
    if (!held) return r;
    held = false;
    r.path = path;
    r.scene = scene;
    if (state == status::failed) r.error = "failed";
    return r;
  }
};

struct options {
  bool test_mode = false;
  bool mobile = false;
  QString session_path;
};

struct fixture {
  QTemporaryDir data;
  QByteArray previous_data = qgetenv("VANTOREL_DATA_DIR");
  frame_loop loop;
  fake_loader loader;
  QWidget window;
  QPointer<startup> screen;
  QPointer<world_app> game;
  QPointer<QObject> offered;  // the last object offered as the current scene
  bool accept_scene = true;
  int scenes_offered = 0;

  explicit fixture(options o = {}) { qputenv("VANTOREL_DATA_DIR", data.path().toUtf8()); setup = o; }
  ~fixture() {
    delete screen.data();
    delete game.data();
    qputenv("VANTOREL_DATA_DIR", previous_data);
  }

  QString character_file() const { return data.filePath(character_profile::file_name()); }

  // A returning player: a character file as the start-up screen writes it.
  void save_character(const QString& variant, const QString& profession, const QString& name) {
    character_profile p;
    p.variant = variant;
    p.profession = profession;
    p.name = name;
    p.appearance = 0;
    ASSERT_EQ(p.save(character_file()), "");
  }

  startup& start() {
    game_scenes::register_all();
    window.resize(setup.mobile ? QSize(960, 540) : QSize(1280, 720));
    startup::services s;
    s.loader = &loader;
    s.loop = &loop;
    s.trailer_file = QStringLiteral("");  // no video: the poster's place stays black
    s.poster_file = QStringLiteral("");
    s.test_mode = setup.test_mode ? 1 : 0;
    s.mobile_mode = setup.mobile ? 1 : 0;
    s.session_path = setup.session_path;
    s.keyboard_height = [this] { return keyboard; };
    s.make_current = [this](QObject* scene) -> world_app* {
      ++scenes_offered;
      offered = scene;
      auto* app = qobject_cast<world_app*>(scene);
      if (!app || !accept_scene) return nullptr;
      app->setParent(&window);
      app->set_frame_loop(&loop);
      app->resize(window.size());
      app->start();
      game = app;
      return app;
    };
    screen = new startup(std::move(s), &window);
    screen->resize(window.size());
    screen->start();
    window.show();
    return *screen;
  }

  void frame(double dt = 1.0 / 60.0) {
    loop.advance(dt);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
  void run(double seconds, double dt = 1.0 / 60.0) {
    for (double t = 0; t < seconds; t += dt) frame(dt);
  }
  // Frames until the screen is gone (or `seconds` have passed).
  bool run_until_handed_over(double seconds = 5.0) {
    for (double t = 0; t < seconds && screen; t += 1.0 / 60.0) frame();
    return screen.isNull();
  }

  options setup;
  int keyboard = 0;
};

}  // namespace startup_test
