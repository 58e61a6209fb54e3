#pragma once
// player_body: what the world view needs of the player (the explorer). The player class itself
// is built on top of this: a kinematic character with an eye camera on a camera boom, a body
// that can sit on a bench, and the character's identity. The view owns no motion rules; it only
// places, seats, frames and switches the player through these operations.
//
// Angles are radians; positions are world metres (the player hangs directly under `world`).
#include <QPointF>
#include <QString>
#include <QVariantMap>
#include <QVector3D>

class camera3d;
class node3d;
class physics_body;
class xr_walk_host;

class player_body {
public:
  virtual ~player_body() = default;

  // The player's node (a child of the world root, outliving every exhibit).
  virtual node3d* body_node() const = 0;
  // Its collision body, excluded from the view's own sight rays; may be null.
  virtual const physics_body* collision_body() const = 0;
  // The eye camera (first and third person).
  virtual camera3d* eye() const = 0;

  virtual QVector3D global_position() const = 0;
  // Puts the body at `at` (a jump: no sweep, no interpolation across).
  virtual void place_at(const QVector3D& at) = 0;
  // Zeroes the velocity.
  virtual void stop() = 0;
  // Body orientation angles (x pitch, y yaw, z roll).
  virtual QVector3D rotation_angles() const = 0;
  virtual void set_rotation_angles(const QVector3D& angles) = 0;
  // Drawn transform follows the body at once (after a jump).
  virtual void reset_motion_smoothing() = 0;

  virtual bool is_enabled() const = 0;
  virtual void set_enabled(bool value) = 0;
  // Mouse captured for walking. capture(true) is honoured only while enabled.
  virtual bool is_captured() const = 0;
  virtual void capture(bool value) = 0;
  // Turn the look by a relative pointer movement in pixels.
  virtual void look(const QPointF& relative) = 0;

  virtual bool is_sitting() const = 0;
  // Releases the mouse, stands the body at `approach` turned to `facing` and seats it (third
  // person).
  virtual void sit_at(const QVector3D& approach, float facing) = 0;
  virtual void stand_up() = 0;
  // Where the seated body sits relative to the bench's approach point, in the body's frame.
  virtual QVector3D seated_offset() const = 0;

  virtual float look_pitch() const = 0;
  virtual void set_look_pitch(float value) = 0;
  virtual float boom_yaw() const = 0;
  virtual void set_boom_yaw(float value) = 0;
  virtual void set_boom_pitch(float value) = 0;
  virtual void set_third_person(bool value) = 0;
  // Whether the character's own body is drawn.
  virtual void set_body_visible(bool value) = 0;

  virtual QString character_variant() const = 0;
  virtual QString character_profession() const = 0;
  virtual QString character_name() const = 0;
  // Ignores anything but "male" and "female".
  virtual void set_character_variant(const QString& value) = 0;
  // Ignores an invalid profession id; trims the name and cuts it to 24 characters.
  virtual void set_character_identity(const QString& name, const QString& profession) = 0;

  // The whole character at once (the start-up screen and the character dialog): a
  // CharacterProfile {name, variant, profession, appearance}, normalised by the player; the
  // body is rebuilt, nothing is saved. A player without a character ignores it.
  virtual void apply_character_profile(const QVariantMap& profile) { (void)profile; }
  // Writes the character file (not under "--test-mode"); a failed write is silent.
  virtual void save_character_preferences() {}
  // The appearance index 0..9.
  virtual int character_appearance() const { return 0; }

  // In a headset: walk with the host's stick along the head's direction and carry its origin
  // (null: walk as on the desktop). A player that cannot walk in a headset ignores it.
  virtual void set_xr_host(xr_walk_host* host) { (void)host; }
};
