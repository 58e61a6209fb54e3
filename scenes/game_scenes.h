#pragma once
// The game's scenes, registered with the engine's scene registry under their paths:
//   "scenes/main"                the application controller (main_scene); the background
//                                loader decodes main_scene_files() ahead of building it
//   "scenes/simulation_studio"   the 3D world view the controller shows the world through, with
//                                the hub installed and the explorer as the hub's player
//   "scenes/immersive_world"     the same world view for the headset (immersive_world)
//   "scenes/galaxy_studio"       the galaxy flight studio (an external studio)
// It also gives the inventions' galaxy kind its model (galaxy_experiment_model).
// Also installs the decoders of packaged images and models (decoded_assets::install).
// Call once at start-up, before the first scene is asked for. Calling again is harmless.
#include <QStringList>

namespace game_scenes {

void register_all();
// The packaged files the main scene reads while the game runs.
QStringList main_scene_files();

}  // namespace game_scenes
