#pragma once
// Whether the game uses its touch layout: on a mobile platform, when a touch screen is present,
// or when "--mobile-ui" was given. Screens that choose their controls by it (the application
// controller, the galaxy studio) read it once, when they are created.
class touch_layout {
 public:
  static bool detect();
};
