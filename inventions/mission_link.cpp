#include "inventions/mission_link.h"

#include "app/world_app.h"
#include "inventions/guided_missions.h"

mission_link* mission_link::of(const world_app& app) {
  // A stand-in that implements the link itself (tests) first, else the game's missions.
  if (auto* own = dynamic_cast<mission_link*>(app.guided_missions.data())) return own;
  guided_missions* missions = guided_missions::of(app);
  return missions ? &missions->link() : nullptr;
}
