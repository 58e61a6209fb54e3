#include "scenes/game_scenes.h"

#include "engine/core/scene_registry.h"
#include "scenes/main_scene.h"
#include "world/world_view.h"

namespace game_scenes {

void register_all() {
  scene_registry::add("scenes/main", [] { return new main_scene; });
  scene_registry::add("scenes/simulation_studio", [] { return new world_view; });
}

}  // namespace game_scenes
