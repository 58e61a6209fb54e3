#pragma once
// The main scene's root: the application controller with its studio host. Registered under
// "scenes/main" (see game_scenes.h).
#include "app/world_app.h"

class main_scene : public world_app {
  Q_OBJECT

 public:
  explicit main_scene(QWidget* parent = nullptr);
};
