/*
 * Sizes the window, then either places the main scene at once or lays the start-up screen over a
 * dark backdrop. Both routes end in install_main_scene, which accepts one controller per window
 * and starts it on the window's own frame loop. That loop runs from the show event to the close
 * event.
 */
#include "app/game_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QShowEvent>

#include "app/startup.h"
#include "app/world_app.h"
#include "engine/core/scene_registry.h"

game_window::game_window(const launch_options& options, world_app* controller, QWidget* parent)
    : QMainWindow(parent) {
  size_for(options);
  open_main_scene(controller);
}

game_window::game_window(const launch_options& options, opening first, world_app* controller,
                         QWidget* parent)
    : QMainWindow(parent) {
  size_for(options);
  // A controller handed in wins over the start-up screen, since the scene already exists.
  if (first == opening::startup_screen && !controller)
    open_startup_screen();
  else
    open_main_scene(controller);
}

void game_window::size_for(const launch_options& options) {
  setWindowTitle("Vantorel");
  // The touch layout works on a fixed 960 x 540 canvas; the desktop starts at 720p.
  if (options.mobile_ui)
    resize(960, 540);
  else
    resize(1280, 720);
  loop_.set_max_fps(options.frame_rate_cap());
}

void game_window::open_main_scene(world_app* controller) {
  QObject* scene = controller ? controller : scene_registry::create("scenes/main");
  if (!install_main_scene(scene)) {
    // A refused scene still belongs to this function; deleting null, when nothing was created,
    // does nothing.
    delete scene;
    auto* notice = new QLabel("The game could not be started: its main scene is missing.", this);
    notice->setTextFormat(Qt::PlainText);
    notice->setAlignment(Qt::AlignCenter);
    setCentralWidget(notice);
  }
}

void game_window::open_startup_screen() {
  // Dark under the start-up screen until the main scene takes the window.
  auto* placeholder = new QWidget(this);
  placeholder->setObjectName("StartupBackdrop");
  placeholder->setStyleSheet("background-color: #071524;");
  setCentralWidget(placeholder);
  startup::services s;
  s.loop = &loop_;
  s.make_current = [this](QObject* scene) { return install_main_scene(scene); };
  auto* screen = new startup(std::move(s), this);
  startup_ = screen;
  // The screen is in no layout, so its size is set by hand here and again on each resize.
  screen->setGeometry(rect());
  screen->raise();
  screen->start();
}

world_app* game_window::install_main_scene(QObject* scene) {
  auto* app = qobject_cast<world_app*>(scene);
  // A null or foreign object fails the cast, and a second controller is refused while the first
  // lives.
  if (!app || controller_) return nullptr;
  controller_ = app;
  setCentralWidget(app);  // the placeholder goes
  // The loop is handed over before start, because the controller sets the frame-rate cap while
  // starting.
  app->set_frame_loop(&loop_);
  app->start();
  // The new central widget would otherwise cover the start-up screen.
  if (startup_) startup_->raise();
  emit main_scene_started(app);
  return app;
}

void game_window::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  loop_.start();
}

void game_window::closeEvent(QCloseEvent* event) {
  loop_.stop();
  QMainWindow::closeEvent(event);
}

void game_window::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (startup_) startup_->setGeometry(rect());
}
