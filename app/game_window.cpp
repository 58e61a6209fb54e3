#include "app/game_window.h"

#include <QCloseEvent>
#include <QShowEvent>

#include "app/game_surface.h"

game_window::game_window(const launch_options& options, QWidget* parent) : QMainWindow(parent) {
  setWindowTitle("Vantorel");
  surface_ = new game_surface(this);
  setCentralWidget(surface_);
  // The touch layout works on a fixed 960 x 540 canvas; the desktop starts at 720p.
  if (options.mobile_ui)
    resize(960, 540);
  else
    resize(1280, 720);

  loop_.set_max_fps(options.frame_rate_cap());
  connect(&loop_, &frame_loop::frame_step, surface_, [this](double) { surface_->update(); });
}

void game_window::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  loop_.start();
}

void game_window::closeEvent(QCloseEvent* event) {
  loop_.stop();
  QMainWindow::closeEvent(event);
}
