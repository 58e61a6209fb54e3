#pragma once
// Builds a started controller on the offscreen platform, with the layout (desktop or touch)
// and the build (normal or immersive) a test asks for, and its own frame loop.
#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/studio_director.h"
#include "app/studio_host.h"
#include "app/world_app.h"
#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"
#include "scenes/game_scenes.h"

namespace controller_test {

struct options {
  bool mobile = false;
  bool immersive_build = false;
  bool immersive_vr_feature = false;
  bool launch_immersive_vr = false;
  // "--test-mode" while the controller starts. On by default: no test reads or writes the
  // session record that another test of the same program left in the shared data folder (the
  // session tests have their own).
  bool test_mode = true;
  QString startup_notice = {};
  studio_host* host = nullptr;
  // The game's own studio host (the studio director over the controller's world view).
  bool director = false;
  // Window size; empty: 1280 x 720, or 960 x 540 on the touch layout.
  QSize size = {};
  // Run after the game's scenes are registered (a test's own stand-ins, or removals).
  std::function<void()> scenes = {};
};

struct fixture {
  std::unique_ptr<frame_loop> loop = std::make_unique<frame_loop>();
  std::unique_ptr<world_app> app;

  explicit fixture(const options& o = {}) {
    game_scenes::register_all();
    if (o.scenes) o.scenes();
    launch_options launch;
    launch.mobile_ui = o.mobile;
    launch.test_mode = o.test_mode;
    launch_options::set_current(launch);
    app = std::make_unique<world_app>();
    app->immersive_build = o.immersive_build;
    app->immersive_vr_feature = o.immersive_vr_feature;
    app->startup_mode_notice = o.startup_notice;
    app->launch_immersive_vr = o.launch_immersive_vr;
    if (o.host) app->set_studio_host(o.host);
    if (o.director) app->set_studio_host(new studio_director(*app));
    app->set_frame_loop(loop.get());
    app->resize(!o.size.isEmpty() ? o.size : o.mobile ? QSize(960, 540) : QSize(1280, 720));
    app->start();
    launch_options::set_current(launch_options());
    app->show();
    settle();
  }
  ~fixture() {
    app.reset();
    loop.reset();
  }

  // One frame, then the event loop's pending work.
  void frame(double dt = 1.0 / 60.0) {
    loop->advance(dt);
    settle();
  }
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents();
      QApplication::processEvents();
    }
  }
};

// A studio host that records what reached it.
struct recording_host : studio_host {
  QStringList calls;
  void enter_activity(const QString& id) override { calls << "enter:" + id; }
  void return_to_saved_location() override { calls << "return"; }
  void process_intro(double) override { calls << "intro"; }
  void process_gear_lab(double) override { calls << "gear_lab"; }
  void toggle_run() override { calls << "toggle_run"; }
  void reset_activity() override { calls << "reset"; }
  void handle_biology_lab_action(const QString& a) override { calls << "lab:" + a; }
  void handle_xr_studio_action(const QString& a) override { calls << "xr:" + a; }
  void talk_to_visitor(QObject*) override { calls << "talk"; }
};

}  // namespace controller_test
