#pragma once
// The game's main window: titled "Vantorel", holding the 3D surface, and running the frame loop
// (capped at 60 frames per second, 30 on the touch layout) while it is open. Closing the window
// stops the loop; the application then quits because its last window closed.
#include <QMainWindow>

#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"

class game_surface;

class game_window : public QMainWindow {
  Q_OBJECT

 public:
  explicit game_window(const launch_options& options, QWidget* parent = nullptr);

  frame_loop* loop() { return &loop_; }
  game_surface* surface() const { return surface_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  frame_loop loop_;
  game_surface* surface_ = nullptr;
};
