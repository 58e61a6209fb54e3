#pragma once
// The real game window of a test session ("--test-mode") under a real display, for the
// inventions' GL tests: started, shown and run until it has drawn a few frames.
#include <QApplication>
#include <memory>

#include "app/game_window.h"
#include "app/world_app.h"
#include "support/test_window.h"
#include "support/window_pictures.h"

struct window_game {
  explicit window_game(bool mobile = false) {
    window = make_test_window(mobile);
    app = window->controller();
    window->show();
    window_pictures::run_until([&] { return window->loop()->frames() >= 4; });
  }
  ~window_game() { window->close(); }
  // Lets the game run (and draw) for `count` more frames.
  void frames(int count) const {
    const quint64 until = window->loop()->frames() + quint64(count);
    window_pictures::run_until([&] { return window->loop()->frames() >= until; });
    window_pictures::run_for(50);
  }
  std::unique_ptr<game_window> window;
  world_app* app = nullptr;
};
