#pragma once
// mountain_vegetation_scene: the plateau's plants, registered under
// "assets/mountain/mountain_vegetation" and added under the bridge route by the mountain
// builder. Ten fruit trees stand where the mountain builder puts their trunk colliders
// (mountain_bridge::FRUIT_TREES); bushes, rocks, grass tufts and wild flowers are scattered on
// the surface (mountain_height) clear of the summit path, the benches and the edge guards.
// Purely decorative; nothing here collides.
class node3d;

class mountain_vegetation_scene {
public:
  static node3d* create();
};
