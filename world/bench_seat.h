#pragma once
// bench_seat: one seat of a hub bench, as the bench builder records it. `node` is the bench's
// node (named "Bench_" and its 0-based number); `approach` is the world point the player stands
// on before sitting; `body` is the bench's own collision body (a sight ray that meets it still
// sees the bench).
#include <QPointer>
#include <QVector3D>
#include <optional>

#include "engine/render/node3d.h"

class static_body_node;

struct bench_seat {
  QPointer<node3d> node;
  QVector3D approach;
  std::optional<float> facing;  // radians; none means 0
  QPointer<static_body_node> body;
};
