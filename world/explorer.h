#pragma once
// explorer: the player's body in the 3D world. A kinematic capsule that walks and runs on the
// hall floor, campus, stairs and mountain, carries the camera (first person, or third person on
// a spring-arm boom pulled in by what blocks sight), sits on benches, and shows the chosen
// character as an animated human. It also keeps the character identity (name, body variant,
// profession, appearance) and its file player_character.cfg (see character_profile.h).
//
// Frame: the explorer hangs directly under the world root; its origin is at the feet and its
// forward direction is its local -z ("walk_forward"). Yaw is radians about +y.
//
// Life: construct, set the place (place_at / set_yaw), then start(space) once: it reads the
// character file (not under --test-mode), joins "campus_players", builds the capsule (layer 1,
// mask 1: walkers on layer value 4 never block it), the boom (mask 2, own body excluded), the eye
// camera and the avatar, and creates the missing input actions. With a frame loop
// (frame_loop::current()) it runs physics_process on every physics step and
// frame_process (drawn transform, boom) on every frame; tests may call both directly. Each
// physics step keeps the body's starting transform for drawing itself, so the drawn player
// blends correctly whether or not the space's begin_step() runs too.
//
// Motion rule (shared with the walkers, fall_rule): on the floor the vertical velocity is
// -1.0 m/s; in the air gravity is 9.81 m/s² and the fall is capped at 20 m/s; stair recovery
// runs first.
//
// The world view drives the player through player_link() (its player_body seam); the hub's
// player factory is explorer_player_link::make_explorer.
//
// Identity changes go through apply_character_profile, set_character_variant and
// set_character_identity only; every value they take is normalised by the setter itself, and
// the appearance index always follows the profession in set_character_identity.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QVector2D>
#include <QVector3D>
#include <memory>

#include "engine/physics/kinematic_body.h"
#include "engine/render/node3d.h"
#include "world/player_presence.h"

class animated_human;
class camera3d;
class camera_boom;
class explorer_player_link;
class physics_space;
class xr_walk_host;

class explorer : public node3d, public player_presence {
  Q_OBJECT
 public:
  static constexpr float CAPSULE_RADIUS = 0.28f;
  static constexpr float CAPSULE_HEIGHT = 1.7f;
  static constexpr float FLOOR_SNAP = 0.35f;
  static constexpr float LOOK_RATE = 0.0025f;  // radians per pixel
  static constexpr float PITCH_LIMIT = 1.2f;
  static constexpr quint32 BODY_LAYER = 1;
  static constexpr quint32 BODY_MASK = 1;
  static constexpr quint32 SIGHT_MASK = 2;

  explicit explorer(node3d* parent = nullptr);
  ~explorer() override;

  // Public members (see the class comment for who writes them).
  bool enabled = false;
  bool captured = false;
  float walk_speed = 3.2f;
  float run_speed = 5.8f;
  float look_pitch = 0.0f;
  bool third_person = false;
  QVector2D touch_axis;
  bool touch_running = false;
  bool sitting = false;
  QVector3D seated_offset{0.0f, -0.39f, -1.1f};
  QString character_variant = QStringLiteral("male");
  QString character_profession = QStringLiteral("doctor");
  QString character_name = QStringLiteral("Alex");
  int character_appearance = 0;
  QPointer<camera3d> eye;
  QPointer<camera_boom> boom;
  QPointer<animated_human> avatar;
  xr_walk_host* xr_host = nullptr;

  void start(physics_space* space);
  bool is_started() const { return started_; }

  // The world view's player_body seam over this player (see explorer_player_link.h).
  explorer_player_link& player_link();

  // The collision body (its position is the player's position).
  kinematic_body& body() { return body_; }
  const kinematic_body& body() const { return body_; }
  QVector3D position_now() const { return body_.position(); }
  float yaw() const { return yaw_; }
  void set_yaw(float value);
  // A jump: position set, velocity zero, interpolation reset.
  void place_at(const QVector3D& at);
  void stop_motion() { body_.set_velocity({}); }
  void reset_motion_smoothing();
  // Speed measured over the last physics step (horizontal m/s).
  float measured_speed() const { return measured_speed_; }
  float avatar_yaw() const { return avatar_yaw_; }
  bool seat_move_armed() const { return seat_move_armed_; }

  void capture(bool value);
  void look(const QVector2D& relative);
  void set_third_person(bool value);
  void sit_at(const QVector3D& approach, float facing = 0.0f);
  void stand_up();

  void apply_character_profile(const QVariantMap& profile);
  void save_character_preferences();
  void set_character_variant(const QString& value);
  void set_character_identity(const QString& display_name, const QString& profession);
  QVariantMap player_appearance() const;

  // player_presence (what the walking professionals read of the player).
  QVector3D player_position() const override { return body_.position(); }
  bool player_enabled() const override { return enabled; }
  bool player_sitting() const override { return sitting; }
  QVector3D seated_body_position() const override;

  // One fixed physics step and one drawn frame (alpha: the frame loop's physics fraction).
  void physics_process(double dt);
  void frame_process(double alpha);

 signals:
  void seated();

 private:
  void build_body();
  void create_input_actions();
  void repose_seated_avatar();
  QVector2D keyboard_axis() const;
  bool immersive() const;

  kinematic_body body_;
  std::unique_ptr<explorer_player_link> link_;
  physics_space* space_ = nullptr;
  bool started_ = false;
  bool seat_move_armed_ = false;
  float yaw_ = 0.0f;
  float avatar_yaw_ = 3.14159265f;  // rest yaw: facing the body's forward
  float measured_speed_ = 0.0f;
};
