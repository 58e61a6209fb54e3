#include "scenes/game_scenes.h"

#include "engine/core/scene_registry.h"
#include "scenes/main_scene.h"

namespace game_scenes {

void register_all() {
  scene_registry::add("scenes/main", [] { return new main_scene; });
}

}  // namespace game_scenes
