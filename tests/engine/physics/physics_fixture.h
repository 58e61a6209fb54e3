#pragma once
// Tiny worlds for the physics tests: a floor, a capsule character like the game's (radius 0.28,
// height 1.7, origin at the feet) and a walking loop with the characters' vertical rule (−1 m/s
// while on the floor, else gravity capped at 20 m/s).
#include "engine/physics/physics.h"

#include <functional>
#include <memory>
#include <vector>

struct physics_fixture {
  physics_space space;
  std::vector<std::unique_ptr<static_body>> statics;

  // A box body given by its centre and full size.
  static_body& add_box(const QVector3D& centre, const QVector3D& size,
                       quint32 layer = collision_layer::bit(1));
  static_body& add_shape(std::shared_ptr<collision_shape> shape, const QVector3D& at = {},
                         quint32 layer = collision_layer::bit(1));
  // A floor whose top is at `top_y`, 40 m square.
  static_body& add_floor(float top_y = 0.0f);

  std::unique_ptr<kinematic_body> make_character(const QVector3D& feet, quint32 layer, quint32 mask,
                                                 float radius = 0.28f);

  // Walks `body` for `seconds` at `hz` steps per second with the horizontal velocity from
  // `horizontal` (called every step). `after_step` sees every step. Returns the step count.
  static int walk(kinematic_body& body, int hz, float seconds,
                  const std::function<QVector3D()>& horizontal,
                  const std::function<void(int)>& after_step = {});
  static int walk(kinematic_body& body, int hz, float seconds, const QVector3D& horizontal,
                  const std::function<void(int)>& after_step = {});
};
