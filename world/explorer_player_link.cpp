/*
 * Forwards each operation the world view calls on its player_body to the one explorer this link
 * refers to. The link holds no state of its own: reads come straight from the explorer's fields or
 * body, so a change made directly on the explorer shows at once. Most writes go through an
 * explorer method; the enabled flag, look pitch and XR host are plain field writes, and boom and
 * avatar calls reach those objects directly, but only while they exist.
 */
#include "world/explorer_player_link.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera3d.h"
#include "world/animated_human.h"
#include "world/camera_boom.h"
#include "world/explorer.h"
#include "world/world_view.h"

// The new explorer is parented to the view's world, and the caller gets only its link. That link
// belongs to the explorer, so the returned pointer must not be deleted or used after the explorer
// is gone.
player_body* explorer_player_link::make_explorer(world_view& view) {
  auto* player = new explorer(view.world);
  // Started before the link is handed out, so the view never receives a player without its body,
  // boom and camera.
  player->start(&view.space);
  return &player->player_link();
}

explorer* explorer_player_link::explorer_of(player_body* body) {
  // The cast gives null both for a null body and for another kind of player_body, so callers need
  // one check only.
  auto* link = dynamic_cast<explorer_player_link*>(body);
  return link ? &link->player_ : nullptr;
}

node3d* explorer_player_link::body_node() const {
  return &player_;
}
const physics_body* explorer_player_link::collision_body() const {
  return &player_.body();
}
camera3d* explorer_player_link::eye() const {
  // The field is a QPointer, so this yields null before the camera exists and again after it is
  // destroyed.
  return player_.eye;
}

QVector3D explorer_player_link::global_position() const {
  return player_.position_now();
}
void explorer_player_link::place_at(const QVector3D& at) {
  player_.place_at(at);
}
void explorer_player_link::stop() {
  player_.stop_motion();
}
QVector3D explorer_player_link::rotation_angles() const {
  return {0.0f, player_.yaw(), 0.0f};
}
void explorer_player_link::set_rotation_angles(const QVector3D& angles) {
  // The body turns about the vertical only.
  player_.set_yaw(angles.y());
}
void explorer_player_link::reset_motion_smoothing() {
  player_.reset_motion_smoothing();
}

bool explorer_player_link::is_enabled() const {
  return player_.enabled;
}
void explorer_player_link::set_enabled(bool value) {
  player_.enabled = value;
}
bool explorer_player_link::is_captured() const {
  return player_.captured;
}
void explorer_player_link::capture(bool value) {
  player_.capture(value);
}
void explorer_player_link::look(const QPointF& relative) {
  player_.look(QVector2D(float(relative.x()), float(relative.y())));
}

bool explorer_player_link::is_sitting() const {
  return player_.sitting;
}
void explorer_player_link::sit_at(const QVector3D& approach, float facing) {
  player_.sit_at(approach, facing);
}
void explorer_player_link::stand_up() {
  player_.stand_up();
}
QVector3D explorer_player_link::seated_offset() const {
  return player_.seated_offset;
}

float explorer_player_link::look_pitch() const {
  return player_.look_pitch;
}
void explorer_player_link::set_look_pitch(float value) {
  // The finite test must come first: clamp compares, and every comparison with NaN is false, so
  // NaN would pass through it. The limits repeat explorer::PITCH_LIMIT and must change with it;
  // 1.5 is stored as 1.2.
  if (std::isfinite(value)) player_.look_pitch = std::clamp(value, -1.2f, 1.2f);
}
float explorer_player_link::boom_yaw() const {
  // Without a boom the yaw reads as 0, and the two setters below drop their value rather than keep
  // it for later.
  return player_.boom ? player_.boom->yaw() : 0.0f;
}
void explorer_player_link::set_boom_yaw(float value) {
  if (player_.boom && std::isfinite(value)) player_.boom->set_yaw(value);
}
void explorer_player_link::set_boom_pitch(float value) {
  if (player_.boom && std::isfinite(value)) player_.boom->set_pitch(value);
}
void explorer_player_link::set_third_person(bool value) {
  player_.set_third_person(value);
}
void explorer_player_link::set_body_visible(bool value) {
  if (player_.avatar) player_.avatar->set_visible(value);
}

QString explorer_player_link::character_variant() const {
  return player_.character_variant;
}
QString explorer_player_link::character_profession() const {
  return player_.character_profession;
}
QString explorer_player_link::character_name() const {
  return player_.character_name;
}
void explorer_player_link::set_character_variant(const QString& value) {
  player_.set_character_variant(value);
}
void explorer_player_link::set_character_identity(const QString& name, const QString& profession) {
  player_.set_character_identity(name, profession);
}

void explorer_player_link::apply_character_profile(const QVariantMap& profile) {
  player_.apply_character_profile(profile);
}

void explorer_player_link::save_character_preferences() {
  player_.save_character_preferences();
}

int explorer_player_link::character_appearance() const {
  return player_.character_appearance;
}

void explorer_player_link::set_xr_host(xr_walk_host* host) { player_.xr_host = host; }
