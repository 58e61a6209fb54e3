#pragma once
// immersive_world: the world view of the immersive (headset) build, the root of the packaged
// scene "scenes/immersive_world". Its start is the world view's start (the hub) followed by the
// switch to the headset (configure_immersive_xr).
#include "world/world_view.h"

class immersive_world : public world_view {
  Q_OBJECT
 public:
  using world_view::world_view;
  void start() override;
};
