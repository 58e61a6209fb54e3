#pragma once
// What a ray query met first. `hit` false means the ray reached its end unhindered, and then the
// other fields keep their defaults.
#include <QVector3D>

class physics_body;

struct ray_hit {
  bool hit = false;
  physics_body* collider = nullptr;  // the body met
  int shape = -1;                    // index of the body's shape that was met
  QVector3D point;                   // world point on the surface
  QVector3D normal;                  // unit surface normal at the point, facing the ray's start
  float fraction = 1.0f;             // 0 at the start, 1 at the end

  explicit operator bool() const { return hit; }
};
