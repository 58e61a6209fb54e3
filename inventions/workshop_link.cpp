/*
 * Reaches the workshop by a run-time cast from the controller's widget pointer; a null pointer
 * stays null.
 */
#include "inventions/workshop_link.h"

#include "app/world_app.h"

workshop_link* workshop_link::of(const world_app& app) {
  return dynamic_cast<workshop_link*>(app.invention_workshop.data());
}
