#pragma once
// A body moved by code: the player and the walkers. It moves only through move_and_slide,
// move_and_collide or a direct set/teleport; nothing pushes it. Its enabled convex shapes are
// what moves (normally one capsule, its origin at the feet); triangle meshes on it are ignored
// by its motion.
//
// move_and_slide(dt) moves by velocity × dt, sliding along what it meets, up to max_slides
// times:
// - a surface within floor_max_angle of up_direction is floor: the motion keeps its horizontal
//   direction and speed and follows the floor's slope (no creep down a ramp when standing; a
//   downward velocity is absorbed);
// - a surface facing down within the same angle is ceiling; anything else is wall. While on the
//   floor a wall blocks horizontally only (walking into a steep slope does not climb it); in the
//   air the motion slides along it.
// - optional step climbing (max_step_height > 0): a wall of a static body met while on the
//   floor is stepped onto when its top is within that height and floor (never another
//   character). The capsule's round end climbs small lips by itself, with no step climbing (up
//   to about 0.29 × radius at the 45° default); the game's stairs are ramps.
// - floor snap: a body that was on the floor and is not moving up keeps to the floor over a
//   drop of at most floor_snap_length; past that it leaves the floor and falls.
// - a safe margin is kept between the body and what it touches, and a body that starts inside
//   something is pushed out first.
// After the move: is_on_floor / is_on_wall / is_on_ceiling with their normals, the remaining
// velocity (what was blocked removed) and the contacts of the slides.
//
// A kinematic body meets the bodies whose layer set shares a bit with its mask (one way): a
// walker on layer value 4 (bit 2) with mask 1 is stopped by the player on layer value 1, while
// the player, with mask 1, walks through walkers.
#include <QList>
#include <QQuaternion>
#include <QVector3D>

#include "engine/physics/cast_hit.h"
#include "engine/physics/motion_contact.h"
#include "engine/physics/motion_test_result.h"
#include "engine/physics/physics_body.h"

class kinematic_body : public physics_body {
 public:
  kinematic_body();

  // Motion settings. Setters clamp to the ranges given.
  QVector3D velocity() const { return velocity_; }
  void set_velocity(const QVector3D& velocity);
  QVector3D up_direction() const { return up_; }
  void set_up_direction(const QVector3D& up);  // normalised; zero is ignored
  float floor_max_angle() const { return floor_max_angle_; }
  void set_floor_max_angle(float radians);  // 0..π/2, default 45°
  float floor_snap_length() const { return snap_length_; }
  void set_floor_snap_length(float metres);  // ≥ 0, default 0.1
  float safe_margin() const { return margin_; }
  void set_safe_margin(float metres);  // 0.0001..0.1, default 0.001
  int max_slides() const { return max_slides_; }
  void set_max_slides(int count);  // 1..16, default 4
  float max_step_height() const { return step_height_; }
  void set_max_step_height(float metres);  // 0 (off, default)..1
  bool floor_stop_on_slope() const { return stop_on_slope_; }
  void set_floor_stop_on_slope(bool on) { stop_on_slope_ = on; }  // default true
  bool floor_block_on_wall() const { return block_on_wall_; }
  void set_floor_block_on_wall(bool on) { block_on_wall_ = on; }  // default true

  // Slide movement (see above). Returns whether anything was met. Without a world, or with a
  // time step that is not finite and positive, the body does not move.
  bool move_and_slide(float dt);
  bool move_and_slide(const QVector3D& velocity, float dt);

  bool is_on_floor() const { return on_floor_; }
  bool is_on_wall() const { return on_wall_; }
  bool is_on_ceiling() const { return on_ceiling_; }
  QVector3D floor_normal() const { return floor_normal_; }
  QVector3D wall_normal() const { return wall_normal_; }
  // Displacement made by the last move_and_slide.
  QVector3D last_motion() const { return last_motion_; }
  const QList<motion_contact>& slide_collisions() const { return slide_collisions_; }

  // Trial move: how the body's shapes would fare moved by `motion`, from its own transform or
  // from any other, reporting up to `max_contacts` contacts with their normals. Moves nothing.
  motion_test_result test_move(const QVector3D& motion, float margin = 0.001f,
                               int max_contacts = 4) const;
  motion_test_result test_move(const QVector3D& from_position, const QQuaternion& from_rotation,
                               const QVector3D& motion, float margin = 0.001f,
                               int max_contacts = 4) const;
  // Moves by `motion` until something blocks it (no sliding) and reports as test_move does.
  motion_test_result move_and_collide(const QVector3D& motion, float margin = 0.001f,
                                      int max_contacts = 4);

 private:
  cast_hit sweep_at(const QVector3D& position, const QQuaternion& rotation, const QVector3D& motion,
                    float margin) const;
  QList<motion_contact> contacts_at(const QVector3D& position, const QQuaternion& rotation,
                                    float threshold) const;
  QVector3D recovery_at(const QVector3D& position, const QQuaternion& rotation, float margin) const;
  bool is_floor(const QVector3D& normal) const;
  QVector3D along_floor(const QVector3D& motion, const QVector3D& floor_normal) const;
  bool try_step(QVector3D& position, QVector3D& remaining);
  float footprint_radius() const;
  bool snap_to_floor(QVector3D& position, QVector3D& velocity);
  void land_on(const QVector3D& normal, QVector3D& velocity);

  QVector3D velocity_;
  QVector3D up_{0, 1, 0};
  float floor_max_angle_ = 0.785398163f;
  float snap_length_ = 0.1f;
  float margin_ = 0.001f;
  int max_slides_ = 4;
  float step_height_ = 0.0f;
  bool stop_on_slope_ = true;
  bool block_on_wall_ = true;

  bool on_floor_ = false;
  bool on_wall_ = false;
  bool on_ceiling_ = false;
  QVector3D floor_normal_;
  QVector3D wall_normal_;
  QVector3D last_motion_;
  QList<motion_contact> slide_collisions_;
};
