#pragma once
// A started controller with the studio director attached, on the offscreen platform, with its
// own frame loop and a stage that records what the host asked of the 3D view.
#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <memory>

#include "app/studio_director.h"
#include "app/studio_stage.h"
#include "app/world_app.h"
#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"

namespace host_test {

// Remembers the exhibit, the player's place and the camera requests.
struct recording_stage : studio_stage {
  QStringList calls;
  QString shown;
  QVariantMap place{{"position", QVariantList{1.0, 0.0, 2.0}}};
  QVariantMap restored;
  bool player = true;
  bool xr = false;
  double yaw = 0.0;
  int presented = 0;
  QVariantMap last_presented;

  void show_activity(const QString& id) override { shown = id, calls << "show:" + id; }
  void present(const QVariantMap& m) override { ++presented, last_presented = m; }
  bool player_exists() const override { return player; }
  bool is_immersive_xr() const override { return xr; }
  QVariantMap hub_snapshot() override { return place; }
  bool restore_hub_snapshot(const QVariantMap& s) override {
    restored = s;
    calls << "restore";
    return true;
  }
  void home_camera() override { calls << "home_camera"; }
  void turn_goal_yaw(double radians) override { yaw += radians; }
  void build_gears(int a, int b, bool c) override {
    calls << QString("gears:%1/%2/%3").arg(a).arg(b).arg(c);
  }
  void fit_gravity(double h, double, double) override { calls << QString("fit:%1").arg(h); }
  void build_circuit(const QString& t) override { calls << "circuit:" + t; }
  void build_molecule(const QString& m) override { calls << "molecule:" + m; }
};

struct fixture {
  std::unique_ptr<frame_loop> loop = std::make_unique<frame_loop>();
  std::unique_ptr<world_app> app;
  recording_stage stage;
  studio_director* director = nullptr;

  // `recording`: the host talks to `stage`; otherwise to the controller's own world view.
  explicit fixture(bool mobile = false, bool recording = true) {
    launch_options launch;
    launch.mobile_ui = mobile;
    // As under "--test-mode": no session record is read or written (the session tests have
    // their own fixture).
    launch.test_mode = true;
    launch_options::set_current(launch);
    app = std::make_unique<world_app>();
    launch_options::set_current(launch_options());
    director = new studio_director(*app);
    if (recording) director->set_stage(&stage);
    app->set_studio_host(director);
    app->set_frame_loop(loop.get());
    app->resize(1280, 720);
    app->start();
    app->show();
    settle();
  }
  ~fixture() {
    app.reset();
    loop.reset();
  }

  // `count` frames of `dt`, then the event loop's pending work.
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
  QString toast() const { return app->toast ? app->toast->text() : QString(); }
  simulation& model() const { return *app->model; }
};

}  // namespace host_test
