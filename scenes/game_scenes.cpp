#include "scenes/game_scenes.h"

#include "engine/core/scene_registry.h"
#include "engine/render/decoded_assets.h"
#include "inventions/invention_models.h"
#include "scenes/main_scene.h"
#include "world/animated_human.h"
#include "world/campus_walker_spawn.h"
#include "world/explorer_player_link.h"
#include "world/gallery_studios.h"
#include "world/galaxy_experiment_model.h"
#include "world/galaxy_studio.h"
#include "world/hub_world.h"
#include "world/immersive_world.h"
#include "world/planet_appearance.h"
#include "world/world_view.h"

namespace game_scenes {

QStringList main_scene_files() {
  // What the game reads while it runs, decoded ahead of time by the background loader: the
  // people's bodies (the player, the professionals, the character previews), the wing and the
  // planet surfaces of the studios.
  QStringList files;
  for (const char* variant : {"male", "female"}) {
    for (const QString& name : animated_human::REALISTIC_MODELS.value(QString::fromLatin1(variant)))
      files << QLatin1String(animated_human::REALISTIC_FOLDER) + name + QStringLiteral(".glb");
  }
  files << QString::fromLatin1(gallery_studios::WING_MODEL_PATH);
  QStringList planets;
  for (auto it = planet_appearance::FILES.cbegin(); it != planet_appearance::FILES.cend(); ++it)
    planets << planet_appearance::image_path(it.key());
  planets.sort();
  files << planets;
  return files;
}

void register_all() {
  decoded_assets::install();
  scene_registry::add("scenes/main", [] { return new main_scene; }, main_scene_files());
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
