#pragma once
// The hub as the game builds it, with its ten walking professionals, in test mode (no
// character file) and with a fresh detour queue. The player comes from `make_player` (a
// stand-in or the real explorer). Make a frame loop before this when the walkers should join
// it.
#include <QList>
#include <functional>

#include "engine/core/launch_options.h"
#include "engine/core/node_groups.h"
#include "world/campus_walker.h"
#include "world/campus_walker_spawn.h"
#include "world/hub_world.h"
#include "world/walker_path_search.h"
#include "world/world_view.h"

struct hub_with_walkers {
  hub_hooks hooks;
  world_view view;
  QList<campus_walker*> walkers;

  explicit hub_with_walkers(std::function<player_body*(world_view&)> make_player) {
    launch_options options;
    options.test_mode = true;
    launch_options::set_current(options);
    walker_path_search::reset();
    hooks.make_explorer = std::move(make_player);
    hooks.build_campus_walkers = &campus_walker_spawn::build_campus_walkers;
    hub_world::install(view, hooks);
    view.start();
    walkers = node_groups::shared().members_of_type<campus_walker>("campus_visitors");
  }
};
