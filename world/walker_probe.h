#pragma once
// walker_probe: what the detour search (walker_detour) needs of the walker it searches for: its
// collision body (position, trial moves of its shape, downward rays in its physics world with the
// body itself excluded), whether it still takes part in the world, and its detour_clear test.
// campus_walker implements it; tests use small stand-ins.
//
// A search holds its walker weakly through probe_object(): once that QObject is gone, the search
// cancels itself without touching the probe again.
#include <QVector3D>

class QObject;
class kinematic_body;

class walker_probe {
public:
  virtual ~walker_probe() = default;
  virtual QObject* probe_object() = 0;
  // False once the walker has left the scene (detached from its parent or stopped).
  virtual bool probe_in_tree() const = 0;
  virtual const kinematic_body& probe_body() const = 0;
  // No other walker closer than 0.72 m and no enabled player closer than 0.95 m horizontally to
  // `point`, each within 1.3 m in height.
  virtual bool detour_clear(const QVector3D& point) const = 0;
};
