#pragma once
// What a sphere or shape cast met first along its motion. `fraction` is where the shape first
// touches; `safe_fraction` is where it can stand, backed off by the cast's margin (a camera boom
// puts its camera there). Without a hit both are 1.
#include <QVector3D>

class physics_body;

struct cast_hit {
  bool hit = false;
  physics_body* collider = nullptr;
  int shape = -1;
  QVector3D point;   // world contact point
  QVector3D normal;  // unit normal of the surface met, facing against the motion
  float fraction = 1.0f;
  float safe_fraction = 1.0f;

  explicit operator bool() const { return hit; }
};
