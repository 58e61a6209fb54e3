// The game's entry point: parses the switches, opens the window and runs the event loop.
#include <QApplication>
#include <QSurfaceFormat>

#include "app/button_presentation.h"
#include "app/game_window.h"
#include "engine/core/launch_options.h"
#include "engine/core/termination_signals.h"
#include "scenes/game_scenes.h"

int main(int argc, char** argv) {
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  QSurfaceFormat::setDefaultFormat(format);

  QApplication app(argc, argv);
  app.setApplicationName(VANTOREL_APP_NAME);
  app.setApplicationVersion(VANTOREL_APP_VERSION);

  // QApplication has taken its own options (-platform, ...); the rest are the game's.
  const launch_options options = launch_options::parse(app.arguments().mid(1));
  launch_options::set_current(options);

  // Exists before any screen, for the whole run: every button, dialog and menu added later
  // gets its icon and wording from it.
  button_presentation presentation;

  game_scenes::register_all();
  // Desktop and mobile players start on the start-up screen; the immersive build goes straight
  // into the game.
#ifdef VANTOREL_IMMERSIVE_BUILD
  game_window window(options, game_window::opening::main_scene);
#else
  game_window window(options, game_window::opening::startup_screen);
#endif
  // From here the frame step drives the presentation service's refresh.
  presentation.set_own_timer(false);
  QObject::connect(window.loop(), &frame_loop::frame_step, &presentation,
                   &button_presentation::process);
  // A polite kill closes the window like the player would, so the same clean exit runs.
  termination_signals terminate;
  QObject::connect(&terminate, &termination_signals::termination_requested, &window,
                   &QWidget::close);
  window.show();
  return app.exec();
}
