#include "scenes/main_scene.h"

#include "app/studio_director.h"

main_scene::main_scene(QWidget* parent) : world_app(parent) {
  setObjectName("Main");
  // The studio host: activities, the studio run loop, panels and the gear lab.
  set_studio_host(new studio_director(*this));
}
