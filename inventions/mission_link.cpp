#include "inventions/mission_link.h"

#include "app/world_app.h"

mission_link* mission_link::of(const world_app& app) {
  return dynamic_cast<mission_link*>(app.guided_missions.data());
}
