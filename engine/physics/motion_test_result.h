#pragma once
// The result of a trial move (kinematic_body::test_move): how far the body could go and what it
// touches there. Nothing is moved by a trial.
#include "engine/physics/motion_contact.h"

#include <QList>
#include <QVector3D>

struct motion_test_result {
  // True when the motion is blocked, or when the start overlapped something and had to be
  // pushed out first.
  bool collided = false;
  QVector3D travel;     // the part of the motion that can be made (including any push out)
  QVector3D remainder;  // the blocked rest of the motion
  // Up to the requested number of contacts at the end point: the blocking surface first, then
  // the others within twice the margin that face against the motion, pushed the start out or
  // still overlap, nearest first, one per surface. A surface the motion only runs along (the
  // floor under a walk, a wall beside it) is not reported.
  QList<motion_contact> contacts;
};
