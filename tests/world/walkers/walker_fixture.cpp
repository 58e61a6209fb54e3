/*
 * Builds a flat-floored physics world for walker tests and moves it only when step is called. The
 * constructor and destructor both reset the path search queue, which is shared by the whole
 * process, so no search passes from one test to the next.
 */
#include "walker_fixture.h"

#include <cmath>

#include "engine/core/launch_options.h"
#include "engine/physics/collision_shape.h"
#include "world/campus_walker.h"
#include "world/explorer.h"
#include "world/walker_path_search.h"

walker_fixture::walker_fixture() {
  walker_path_search::reset();
  walker_path_search::set_frame_source([this] { return frame; });
  wall({0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f});  // the floor, top at y 0
}

walker_fixture::~walker_fixture() {
  // The installed lambda reads this fixture's frame, so it has to go before the fixture does.
  walker_path_search::set_frame_source(nullptr);
  walker_path_search::reset();
}

void walker_fixture::wall(const QVector3D& at, const QVector3D& size) {
  bodies.push_back(std::make_unique<static_body>(&space, collision_shape::box(size), at,
                                                 QQuaternion(), 1u));
}

campus_walker& walker_fixture::add_walker(const QList<QVector3D>& route, float pace,
                                          const QVector3D& start) {
  auto* w = new campus_walker(QStringLiteral("CampusWalker%1").arg(walkers.size()), &root);
  w->route = route;
  w->set_pace(pace);
  w->waypoint = 1;
  // An infinite x, the default, means that no start was given; the route's first marker then
  // serves, or the origin for an empty route.
  w->place_at(std::isfinite(start.x()) ? start : route.value(0));
  w->start(&space);
  walkers.append(w);
  return *w;
}

explorer& walker_fixture::add_player(const QVector3D& at) {
  launch_options options;
  options.test_mode = true;
  launch_options::set_current(options);
  player = new explorer(&root);
  player->place_at(at);
  player->start(&space);
  player->enabled = true;
  return *player;
}

void walker_fixture::step() {
  // The queue serves once per frame number, so the number moves on before anyone is stepped.
  ++frame;
  space.begin_step();
  if (player) player->physics_process(STEP);
  for (campus_walker* w : walkers) w->physics_process(STEP);
}

void walker_fixture::run(double seconds) {
  const int steps = int(std::lround(seconds / STEP));
  for (int i = 0; i < steps; ++i) step();
}
