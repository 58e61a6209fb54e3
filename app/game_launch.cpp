#include "app/game_launch.h"

#include <QApplication>
#include <QSurfaceFormat>

#include "app/button_presentation.h"
#include "app/game_window.h"
#include "app/immersive_startup.h"
#include "app/xr_mode_manager.h"
#include "engine/core/launch_options.h"
#include "engine/core/termination_signals.h"
#include "engine/render/render_surface.h"
#include "engine/xr/openxr_interface.h"
#include "engine/xr/xr_registry.h"
#include "scenes/game_scenes.h"

namespace game_launch {

int run(int argc, char** argv, build kind) {
  QSurfaceFormat::setDefaultFormat(render_surface::game_format());

  QApplication app(argc, argv);
  app.setApplicationName(VANTOREL_APP_NAME);
  app.setApplicationVersion(VANTOREL_APP_VERSION);

  // QApplication has taken its own options (-platform, ...); the rest are the game's.
  const launch_options options = launch_options::parse(app.arguments().mid(1));
  launch_options::set_current(options);

  // The headset runtime is started before any scene, in the immersive build only.
  openxr_interface openxr;
  xr_registry::add(&openxr);
  if (kind == build::immersive) openxr.initialize();
  xr_mode_manager xr_modes;
  xr_modes.start();

  // Exists before any screen, for the whole run: every button, dialog and menu added later
  // gets its icon and wording from it.
  button_presentation presentation;

  game_scenes::register_all();
  // Desktop and touch players start on the start-up screen (trailer, character, loading); the
  // headset build goes straight into the game its immersive start made.
  world_app* controller = nullptr;
  if (kind == build::immersive) controller = immersive_startup(xr_modes).start();
  game_window window(options, kind == build::immersive ? game_window::opening::main_scene
                                                      : game_window::opening::startup_screen,
                     controller);
  // From here the frame step drives the presentation service's refresh.
  presentation.set_own_timer(false);
  QObject::connect(window.loop(), &frame_loop::frame_step, &presentation,
                   &button_presentation::process);
  // A polite kill closes the window like the player would, so the same clean exit runs.
  termination_signals terminate;
  QObject::connect(&terminate, &termination_signals::termination_requested, &window,
                   &QWidget::close);
  window.show();
  const int code = app.exec();
  xr_registry::remove(&openxr);
  return code;
}

}  // namespace game_launch
