#pragma once
// A small headless world for the walkers: a wide floor (layer value 1), optional walls, real
// campus walkers with stylised bodies and, when asked, the real explorer as the player. Steps
// everyone at 60 Hz the way the frame loop does, with the detour queue's frame counter advanced
// once per step.
#include <QList>
#include <QVector3D>
#include <memory>
#include <vector>

#include "engine/physics/physics_space.h"
#include "engine/physics/static_body.h"
#include "engine/render/node3d.h"
#include "../people/stylised_only.h"

class campus_walker;
class explorer;

struct walker_fixture {
  static constexpr double STEP = 1.0 / 60.0;

  stylised_only bodies_in_code;
  physics_space space;
  std::vector<std::unique_ptr<static_body>> bodies;
  node3d root;
  QList<campus_walker*> walkers;
  explorer* player = nullptr;
  qint64 frame = 0;

  walker_fixture();
  ~walker_fixture();
  // A solid box (layer value 1) centred at `at`.
  void wall(const QVector3D& at, const QVector3D& size);
  // A walker following `route` from its first marker toward marker 1.
  campus_walker& add_walker(const QList<QVector3D>& route, float pace = 1.25f,
                            const QVector3D& start = QVector3D(qInf(), 0, 0));
  // The real explorer (test mode, no character file), enabled, standing at `at`.
  explorer& add_player(const QVector3D& at);
  void step();
  void run(double seconds);
  // Runs until `done` holds or `seconds` pass; true when it held.
  template <typename F>
  bool run_until(double seconds, F done) {
    for (int i = 0; i < int(seconds / STEP); ++i) {
      step();
      if (done()) return true;
    }
    return false;
  }
};
