/*
 * Connects the hub's builder, its lighting and its two scene factories to a world view. Nothing is
 * built here: the view keeps the callbacks and runs them later.
 */
#include "world/hub_world.h"

#include "engine/core/scene_registry.h"
#include "scenes/mountain_vegetation_scene.h"
#include "scenes/science_campus_scene.h"
#include "world/campus.h"
#include "world/hub_lighting.h"
#include "world/mountain_bridge.h"
#include "world/museum_hall.h"
#include "world/world_view.h"

void hub_world::register_scenes() {
  // The check leaves a factory registered earlier under this path in place and makes repeated
  // calls harmless.
  if (!scene_registry::contains(campus::SCENERY_PATH))
    scene_registry::add(campus::SCENERY_PATH, [] { return science_campus_scene::create(); });
  if (!scene_registry::contains(mountain_bridge::VEGETATION_PATH))
    scene_registry::add(mountain_bridge::VEGETATION_PATH,
                        [] { return mountain_vegetation_scene::create(); });
}

void hub_world::install(world_view& v, hub_hooks hooks) {
  register_scenes();
  // The hooks are moved into the builder, which keeps them for each later build.
  v.set_activity_builder(QStringLiteral("hub"), [hooks = std::move(hooks)](world_view& view) {
    museum_hall::build_hub(view, hooks);
  });
  v.configure_lighting = [](world_view& view, bool outdoors) {
    hub_lighting::configure_lighting(view, outdoors);
  };
}
