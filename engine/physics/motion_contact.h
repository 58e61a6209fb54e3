#pragma once
// One contact of a kinematic body's motion with another body: where it touches and the unit
// normal of the other body's surface, pointing out of it toward the mover.
#include <QVector3D>

class physics_body;

struct motion_contact {
  physics_body* collider = nullptr;
  int shape = -1;
  QVector3D point;     // world point on the other body's surface
  QVector3D normal;    // points from the surface toward the mover
  float distance = 0;  // gap between the two (negative while they overlap)
};
