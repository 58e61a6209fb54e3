#pragma once
// hub_world: plugs the hub into a world view. install() registers the hub builder under "hub"
// (the museum hall, then the campus, rooftop and mountain), sets the view's lighting
// (hub_lighting) and registers the factories of the hub's imported scenes (campus scenery and
// mountain vegetation) where nothing else is registered under their paths.
#include "world/hub_hooks.h"

class world_view;

class hub_world {
public:
  // Call before the view's first show_activity("hub") (its start shows the hub).
  static void install(world_view& v, hub_hooks hooks = {});
  // The scene factories alone (idempotent).
  static void register_scenes();
};
