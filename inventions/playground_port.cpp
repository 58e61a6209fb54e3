#include "inventions/playground_port.h"

#include <QWidget>

#include "app/world_app.h"

bool playground_port::shown() const {
  QWidget* w = screen();
  return w && w->isVisible();
}

playground_port* playground_port::of(const world_app& app) {
  // The solar playground joins the game with its own screen; until then there is none.
  Q_UNUSED(app);
  return nullptr;
}
