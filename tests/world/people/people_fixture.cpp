/*
 * Builds a static hall and drives the most recently started player through it in fixed steps. The
 * constructor adds the floor, walls, ramp and roof to the space, start_player() puts a player into
 * that same space, and step() or run() advance it. start_player() has to come first, since step()
 * uses player, which is null until then.
 */
#include "people_fixture.h"

#include <cmath>

#include "engine/core/launch_options.h"
#include "engine/physics/collision_shape.h"
#include "world/stair_safety.h"

people_fixture::people_fixture() {
  auto add = [&](std::shared_ptr<collision_shape> shape, const QVector3D& at, quint32 layer) {
    bodies.push_back(
        std::make_unique<static_body>(&space, std::move(shape), at, QQuaternion(), layer));
  };
  add(collision_shape::box({80.0f, 1.0f, 80.0f}), {0.0f, -0.5f, 0.0f}, 1);  // floor
  // Boxes are placed by their centre, so half of the 1 m depth is taken off to put the face at
  // WALL_Z.
  add(collision_shape::box({10.0f, 4.0f, 1.0f}), {0.0f, 2.0f, WALL_Z - 0.5f}, 1 | 2);
  add(collision_shape::box({10.0f, 4.0f, 1.0f}), {0.0f, 2.0f, SIGHT_WALL_Z + 0.5f}, 2);
  // The ramp: a wedge over the stair footprint, from -0.15 m at z = 26 up to 5.25 m at z = 10.
  QList<QVector3D> wedge;
  for (float x : {stair_safety::RAMP_MIN_X, stair_safety::RAMP_MAX_X}) {
    wedge << QVector3D(x, stair_safety::BOTTOM_HEIGHT, stair_safety::RAMP_MAX_Z)
          << QVector3D(x, stair_safety::TOP_HEIGHT, stair_safety::RAMP_MIN_Z)
          << QVector3D(x, stair_safety::BOTTOM_HEIGHT, stair_safety::RAMP_MIN_Z);
  }
  add(collision_shape::convex_hull(wedge), {}, 1 | 2);
  // The roof the ramp leads to.
  add(collision_shape::box({6.0f, 0.5f, 6.0f}), {12.75f, 5.0f, 7.0f}, 1 | 2);
}

explorer& people_fixture::start_player(const QVector3D& at, float yaw) {
  launch_options options;
  options.test_mode = true;
  launch_options::set_current(options);
  player = new explorer(&root);
  player->place_at(at);
  player->set_yaw(yaw);
  player->start(&space);
  player->enabled = true;
  return *player;
}

void people_fixture::step() {
  space.begin_step();
  player->physics_process(STEP);
}

void people_fixture::run(double seconds) {
  // Rounded, because a quotient such as 0.5 / STEP may land just under 30 and a plain cast would
  // then drop a step.
  const int steps = int(std::lround(seconds / STEP));
  for (int i = 0; i < steps; ++i) step();
}
