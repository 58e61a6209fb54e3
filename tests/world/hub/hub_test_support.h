#pragma once
// Fixtures of the hub tests: the stand-in player, a stand-in walker for the door rule, and a view with the hub installed.
#include <QString>
#include <QVector3D>
#include <memory>

#include "engine/render/camera3d.h"
#include "engine/render/node3d.h"
#include "tests/support/still_player.h"
#include "world/player_body.h"
#include "world/walker_presence.h"

using test_player = still_player;

class test_walker : public node3d, public walker_presence {
public:
  using node3d::node3d;
  QVector3D presence_position() const override { return world_position(); }
  bool is_seated() const override { return false; }
};
