#pragma once
// The game's main window: titled "Vantorel", holding the main scene (the application controller
// from "scenes/main") and running the frame loop while it is open. Closing the window stops
// the loop; the application then quits because its last window closed.
//
// It opens one of two ways:
//   - with the start-up screen (opening::startup_screen, the desktop and touch game as players
//     start it): the screen lies over an empty window, plays the trailer while the main scene
//     loads in the background, lets a new player pick a character, then builds the main scene,
//     which install_main_scene puts in place and starts; the screen fades out and frees itself.
//   - with the main scene at once (tests; the immersive build hands in the controller its
//     start made, see immersive_startup): built and started right away, with the character
//     from the character file.
// The frame-rate cap follows the layout (60, or 30 on the touch layout) from the first frame;
// the controller sets it again at its start.
//
// The scenes must be registered (game_scenes::register_all) before the window is built.
#include <QMainWindow>
#include <QPointer>

#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"

#include "app/startup.h"
#include "app/world_app.h"

class game_window : public QMainWindow {
  Q_OBJECT

 public:
  enum class opening { main_scene, startup_screen };

  // The main scene at once. `controller`: a controller made but not started (the window takes
  // it), or null for one from "scenes/main".
  explicit game_window(const launch_options& options, world_app* controller = nullptr,
                       QWidget* parent = nullptr);
  // The start-up screen first, or (opening::main_scene) the main scene at once as above.
  game_window(const launch_options& options, opening first, world_app* controller = nullptr,
              QWidget* parent = nullptr);

  frame_loop* loop() { return &loop_; }
  // The controller, or null before the start-up screen handed over (or when the main scene
  // could not be built).
  world_app* controller() const { return controller_; }
  // The start-up screen while it is shown.
  startup* startup_screen() const { return startup_; }

  // Makes `scene` the window's scene and starts it, when it is a controller (else null and
  // nothing changes; the caller keeps the object).
  world_app* install_main_scene(QObject* scene);

 signals:
  // The controller has started (at once, or when the start-up screen built it).
  void main_scene_started(world_app* controller);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void size_for(const launch_options& options);
  void open_main_scene(world_app* controller);
  void open_startup_screen();

  frame_loop loop_;
  QPointer<world_app> controller_;
  QPointer<startup> startup_;
};
