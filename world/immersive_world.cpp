/*
 * Runs the base start and then the headset setup, skipping both when already started.
 */
#include "world/immersive_world.h"

void immersive_world::start() {
  if (is_started()) return;
  world_view::start();
  configure_immersive_xr();
}
