#pragma once
// explorer_player_link: the world view's player_body seam over an explorer. The explorer keeps
// the members other code reads and writes by name (eye, look_pitch, character_name, ...); this
// link offers the same as the operations the view calls. The explorer owns its link
// (explorer::player_link()); hand that to world_view::set_explorer.
#include "world/player_body.h"

class explorer;
class world_view;

class explorer_player_link : public player_body {
 public:
  explicit explorer_player_link(explorer& player) : player_(player) {}

  // The hub's player factory (hub_hooks::make_explorer): a new explorer under the view's world,
  // started on the view's physics space; returns its link.
  static player_body* make_explorer(world_view& view);
  // The explorer behind a player seam, or null when the player is something else (a stand-in).
  // For code that drives the explorer's own members (the touch controls' axis and run toggle).
  static explorer* explorer_of(player_body* body);

  node3d* body_node() const override;
  const physics_body* collision_body() const override;
  camera3d* eye() const override;

  QVector3D global_position() const override;
  void place_at(const QVector3D& at) override;
  void stop() override;
  QVector3D rotation_angles() const override;
  void set_rotation_angles(const QVector3D& angles) override;
  void reset_motion_smoothing() override;

  bool is_enabled() const override;
  void set_enabled(bool value) override;
  bool is_captured() const override;
  void capture(bool value) override;
  void look(const QPointF& relative) override;

  bool is_sitting() const override;
  void sit_at(const QVector3D& approach, float facing) override;
  void stand_up() override;
  QVector3D seated_offset() const override;

  float look_pitch() const override;
  void set_look_pitch(float value) override;
  float boom_yaw() const override;
  void set_boom_yaw(float value) override;
  void set_boom_pitch(float value) override;
  void set_third_person(bool value) override;
  void set_body_visible(bool value) override;

  QString character_variant() const override;
  QString character_profession() const override;
  QString character_name() const override;
  void set_character_variant(const QString& value) override;
  void set_character_identity(const QString& name, const QString& profession) override;
  void apply_character_profile(const QVariantMap& profile) override;
  void save_character_preferences() override;
  int character_appearance() const override;
  void set_xr_host(xr_walk_host* host) override;

 private:
  explorer& player_;
};
