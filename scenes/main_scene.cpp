#include "scenes/main_scene.h"

main_scene::main_scene(QWidget* parent) : world_app(parent) {
  setObjectName("Main");
}
