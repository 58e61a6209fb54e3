#include "app/game_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QShowEvent>

#include "app/world_app.h"
#include "engine/core/scene_registry.h"

game_window::game_window(const launch_options& options, world_app* controller, QWidget* parent)
    : QMainWindow(parent) {
  setWindowTitle("Vantorel");
  // The touch layout works on a fixed 960 x 540 canvas; the desktop starts at 720p.
  if (options.mobile_ui)
    resize(960, 540);
  else
    resize(1280, 720);

  QObject* scene = controller ? controller : scene_registry::create("scenes/main");
  controller_ = qobject_cast<world_app*>(scene);
  if (!controller_) {
    delete scene;
    auto* notice = new QLabel("The game could not be started: its main scene is missing.", this);
    notice->setTextFormat(Qt::PlainText);
    notice->setAlignment(Qt::AlignCenter);
    setCentralWidget(notice);
    return;
  }
  setCentralWidget(controller_);
  controller_->set_frame_loop(&loop_);
  controller_->start();
}

void game_window::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  loop_.start();
}

void game_window::closeEvent(QCloseEvent* event) {
  loop_.stop();
  QMainWindow::closeEvent(event);
}
