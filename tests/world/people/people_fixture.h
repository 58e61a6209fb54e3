#pragma once
// A tiny headless hall for the player: a floor, a wall that blocks both walking and sight
// (layer value 3), a wall that only blocks sight (layer value 2), a glass pane on layer value 4
// (a walker's layer: neither blocks), and the rooftop stair ramp with the footprint the stair
// recovery knows. Steps the player at a fixed rate the way the frame loop does.
#include <QVector3D>
#include <memory>
#include <vector>

#include "engine/physics/physics_space.h"
#include "engine/physics/static_body.h"
#include "world/explorer.h"

struct people_fixture {
  static constexpr double STEP = 1.0 / 60.0;
  static constexpr float WALL_Z = -6.0f;       // face of the solid wall
  static constexpr float SIGHT_WALL_Z = 8.0f;  // face of the sight-only wall

  physics_space space;
  std::vector<std::unique_ptr<static_body>> bodies;
  node3d root;
  explorer* player = nullptr;

  people_fixture();
  // Starts a player at `at` (test mode, so no character file) and enables it.
  explorer& start_player(const QVector3D& at = {0.0f, 0.0f, 0.0f}, float yaw = 0.0f);
  // Runs `seconds` of fixed physics steps.
  void run(double seconds);
  void step();
};
