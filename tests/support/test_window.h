#pragma once
// The real game window of a test run ("--test-mode": no files of the player's are read or
// written), made as the launcher makes it: scenes registered, launch options current while the
// window is built, and cleared again afterwards. Not shown yet.
#include <memory>

#include "app/game_window.h"
#include "engine/core/launch_options.h"
#include "scenes/game_scenes.h"

inline std::unique_ptr<game_window> make_test_window(bool mobile) {
  game_scenes::register_all();
  launch_options options;
  options.test_mode = true;
  options.mobile_ui = mobile;
  launch_options::set_current(options);
  auto window = std::make_unique<game_window>(options);
  launch_options::set_current(launch_options());
  return window;
}
