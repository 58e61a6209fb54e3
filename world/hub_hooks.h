#pragma once
// hub_hooks: what the hub build asks of other parts of the game, plugged in by whoever owns
// them. Each may be empty: without a player factory the hub is built without a player (a test,
// a benchmark), without a walkers' builder the campus stays empty of professionals.
#include <functional>

class player_body;
class world_view;

struct hub_hooks {
  // Makes the player (the explorer) when the view has none. The hall builder hands it to the
  // view (set_explorer), names its node "Explorer" and puts it at the spawn.
  std::function<player_body*(world_view&)> make_explorer;
  // Creates the ten walking professionals in the middle of the campus build.
  std::function<void(world_view&)> build_campus_walkers;
};
