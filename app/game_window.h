#pragma once
// The game's main window: titled "Vantorel", holding the main scene (the application controller
// from "scenes/main") and running the frame loop while it is open. The controller sets the
// frame-rate cap at its start (60 frames per second, 30 on the touch layout). Closing the window
// stops the loop; the application then quits because its last window closed.
//
// The scenes must be registered (game_scenes::register_all) before the window is built. The
// immersive build hands in the controller its start made (immersive_startup); the others let
// the window make it from "scenes/main".
#include <QMainWindow>
#include <QPointer>

#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"

#include "app/world_app.h"

class game_window : public QMainWindow {
  Q_OBJECT

 public:
  // `controller`: a controller made but not started (the window takes it), or null.
  explicit game_window(const launch_options& options, world_app* controller = nullptr,
                       QWidget* parent = nullptr);

  frame_loop* loop() { return &loop_; }
  // The controller, or null when the main scene could not be built.
  world_app* controller() const { return controller_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  frame_loop loop_;
  QPointer<world_app> controller_;
};
