#include "scenes/game_scenes.h"

#include "engine/core/scene_registry.h"
#include "inventions/invention_models.h"
#include "scenes/main_scene.h"
#include "world/campus_walker_spawn.h"
#include "world/explorer_player_link.h"
#include "world/galaxy_experiment_model.h"
#include "world/galaxy_studio.h"
#include "world/hub_world.h"
#include "world/immersive_world.h"
#include "world/world_view.h"

namespace game_scenes {

void register_all() {
  scene_registry::add("scenes/main", [] { return new main_scene; });
  // The hub's first build makes the explorer, the player of the whole run; every hub build
  // makes the ten walking professionals afresh.
  auto with_player = [](world_view* view) {
    hub_hooks hooks;
    hooks.make_explorer = &explorer_player_link::make_explorer;
    hooks.build_campus_walkers = &campus_walker_spawn::build_campus_walkers;
    hub_world::install(*view, std::move(hooks));
    return view;
  };
  scene_registry::add("scenes/simulation_studio", [with_player] { return with_player(new world_view); });
  // The same view, switched to the headset by its start.
  scene_registry::add("scenes/immersive_world",
                      [with_player] { return with_player(new immersive_world); });
  scene_registry::add("scenes/galaxy_studio", [] { return new galaxy_studio; });
  // The galaxy kind of the inventions tests its set-ups with the galaxy studio's model.
  invention_models::set_maker("galaxy", [] { return std::make_shared<galaxy_experiment_model>(); });
}

}  // namespace game_scenes
