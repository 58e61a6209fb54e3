#pragma once
// player_presence: what the walking professionals need of a player. Players are QObjects in the
// node group "campus_players"; walkers find them there every physics step and reach this
// interface with dynamic_cast (the explorer implements it).
#include <QVector3D>

class player_presence {
public:
  virtual ~player_presence() = default;
  virtual QVector3D player_position() const = 0;  // global, at the feet
  // Walkers yield to, and clear their detours of, enabled players only.
  virtual bool player_enabled() const = 0;
  virtual bool player_sitting() const = 0;
  // Where the seated body is drawn (on the bench, behind the approach point); the player's
  // position while it stands.
  virtual QVector3D seated_body_position() const = 0;
};
