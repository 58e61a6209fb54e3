#pragma once
// A character of the benchmark: follows a loop of points the way the campus walkers do, with
// the same physics calls per step (step test with a trial move and a ground ray, turned
// headings when blocked, slide movement); the player also casts its camera boom and hover ray.
#include "engine/physics/physics.h"

#include <QList>
#include <memory>

class bench_walker {
 public:
  bench_walker(physics_space& space, const QList<QVector3D>& route, bool player, float pace,
               float step_height);

  // One physics step. `probes` adds the per-step queries of the game's walkers and player.
  void step(float dt, bool probes);
  const kinematic_body& body() const { return *body_; }

 private:
  bool can_step(const QVector3D& direction) const;

  physics_space& space_;
  std::unique_ptr<kinematic_body> body_;
  QList<QVector3D> route_;
  int waypoint_ = 1;
  bool player_;
  float pace_;
};
