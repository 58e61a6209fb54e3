#pragma once
// xr_walk_host: what the player needs of the world view while it runs in a headset. The view
// implements it and sets itself as the player's `xr_host` when it switches to XR.
#include <QVector2D>

class node3d;

class xr_walk_host {
 public:
  virtual ~xr_walk_host() = default;
  virtual bool is_immersive_xr() const = 0;
  // The head camera: its world orientation gives the walking directions.
  virtual node3d* xr_camera() const = 0;
  // The tracked origin: the player adds its displacement of each physics step to it.
  virtual node3d* xr_origin() const = 0;
  // The left controller's move stick (x right, y down = back).
  virtual QVector2D xr_move_axis() const = 0;
};
