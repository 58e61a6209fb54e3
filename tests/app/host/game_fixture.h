#pragma once
// The game as the player starts it (with "--test-mode": no session record, preferences or
// histories): the main scene (controller, studio director and the real world view), the button
// decoration service and a frame loop of its own, at the desktop
// layout's 1280 x 720 or the touch layout's 960 x 540. Offscreen the world view runs without
// drawing; under Xvfb (GL tests) it draws.
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <memory>

#include "app/button_presentation.h"
#include "app/studio_director.h"
#include "app/world_app.h"
#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"
#include "engine/core/scene_registry.h"
#include "scenes/game_scenes.h"

namespace game_test {

// Every studio a player can enter outside XR.
inline const QStringList STUDIOS = {"gears",   "gravity", "orbits",   "heart",
                                    "molecules", "solar", "circuit",  "plants",
                                    "robotics", "aeronautics", "earth_science"};

struct game {
  std::unique_ptr<frame_loop> loop = std::make_unique<frame_loop>();
  std::unique_ptr<button_presentation> presentation = std::make_unique<button_presentation>();
  std::unique_ptr<world_app> app;
  const bool mobile;

  explicit game(bool touch_layout) : mobile(touch_layout) {
    // The game's scenes while this game lives; other tests of the program keep their own.
    for (const QString& path : SCENES)
      if (!scene_registry::contains(path)) added_scenes << path;
    game_scenes::register_all();
    presentation->set_own_timer(false);
    launch_options launch;
    launch.mobile_ui = touch_layout;
    // No session record: a test leaves no session behind for the next test of its program.
    launch.test_mode = true;
    launch_options::set_current(launch);
    app.reset(qobject_cast<world_app*>(scene_registry::create("scenes/main")));
    app->set_frame_loop(loop.get());
    app->resize(touch_layout ? QSize(960, 540) : QSize(1280, 720));
    app->start();  // its services read the switches as they start
    launch_options::set_current(launch_options());
    app->show();
    frames(2);
  }
  ~game() {
    app.reset();
    presentation.reset();
    loop.reset();
    for (const QString& path : added_scenes) scene_registry::remove(path);
  }

  studio_director* director() const { return app->findChild<studio_director*>(); }

  // `count` frames of `dt`, each followed by the event loop's pending work.
  void frames(int count, double dt = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) {
      loop->advance(dt);
      presentation->process(dt);
      settle();
    }
  }
  // Enough frames for the access keys (0.2 s) and the button decorations (0.4 s) to settle.
  void settle_interface() { frames(40); }
  // Frames for `ms` milliseconds of real time (the entry's cover fade runs on real time).
  void real_time(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      frames(1);
      QThread::msleep(5);
    }
  }
  static void settle() {
    for (int i = 0; i < 2; ++i) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QApplication::processEvents();
    }
  }
  QString toast() const { return app->toast ? app->toast->text() : QString(); }
  // Picks an item of a drop-down list as the player does, then lets a few frames pass.
  void choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
    frames(2);
  }

 private:
  inline static const QStringList SCENES = {"scenes/main", "scenes/simulation_studio",
                                            "scenes/galaxy_studio"};
  QStringList added_scenes;
};

}  // namespace game_test
