/*
 * Walks the player through the world: input becomes a velocity, the physics body moves, and the
 * camera boom and avatar follow. physics_process does the moving at each physics step, and
 * frame_process then draws a blend between the last two body transforms. start must run first,
 * since it creates the boom, camera and avatar and connects both steps. The flags enabled,
 * captured, sitting and third_person are shared by nearly all methods and decide whether input
 * counts, what a turn rotates and where the camera sits. Character changes update the stored
 * fields first and then refresh the avatar from them.
 */
#include "world/explorer.h"

#include "world/explorer_player_link.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"
#include "engine/core/node_groups.h"
#include "engine/physics/collision_shape.h"
#include "engine/physics/physics_space.h"
#include "engine/render/camera3d.h"
#include "world/angle_blend.h"
#include "world/animated_human.h"
#include "world/camera_boom.h"
#include "world/character_identities.h"
#include "world/character_profile.h"
#include "world/fall_rule.h"
#include "world/input_actions.h"
#include "world/mouse_mode.h"
#include "world/stair_safety.h"
#include "world/xr_walk_host.h"

namespace {

// Drops the vertical part before normalising, so a tilted head still gives a full-length heading.
// A vector pointing straight up or down comes out as zero, because normalized() returns a null
// vector for a null input.
QVector3D flat_unit(QVector3D v) {
  v.setY(0.0f);
  return v.normalized();
}

}  // namespace

explorer::explorer(node3d* parent) : node3d(QStringLiteral("Explorer"), parent) {
  body_.set_owner(this);
}

explorer::~explorer() = default;

explorer_player_link& explorer::player_link() {
  // Created on first request and owned by the explorer, to which it holds a reference.
  if (!link_) link_ = std::make_unique<explorer_player_link>(*this);
  return *link_;
}

void explorer::start(physics_space* space) {
  // A second call changes nothing, so the space passed first stays in use.
  if (started_) return;
  started_ = true;
  // 1. Drawn transform interpolated between physics steps.
  body_.set_interpolation_enabled(true);

  // 2. The character file (checked key by key).
  if (!launch_options::current().test_mode) {
    // Read before the avatar is built, since the avatar takes its variant, profession and identity
    // from these fields. In test mode the fields keep the values they already have, and
    // save_character_preferences writes nothing either.
    const character_profile p = character_profile::load(character_profile::default_path());
    character_variant = p.variant;
    character_profession = p.profession;
    character_name = p.name;
    character_appearance = p.appearance;
  }

  // 3. Body, boom, camera, avatar.
  body_.set_collision_layer(BODY_LAYER);
  body_.set_collision_mask(BODY_MASK);
  node_groups::shared().add(QStringLiteral("campus_players"), this);
  // Raising the capsule by half its height puts the body's origin at the feet, so positions given
  // to place_at are floor points.
  body_.add_shape(collision_shape::capsule(CAPSULE_RADIUS, CAPSULE_HEIGHT),
                  QVector3D(0.0f, CAPSULE_HEIGHT / 2.0f, 0.0f));
  body_.set_floor_snap_length(FLOOR_SNAP);
  space_ = space;
  body_.set_space(space);

  auto* arm = new camera_boom(QStringLiteral("CameraBoom"));
  add_child(arm);
  arm->set_position(QVector3D(0.0f, 1.62f, 0.0f));
  arm->spring_length = 0.0f;
  arm->margin = 0.15f;
  arm->probe_radius = 0.15f;
  arm->collision_mask = SIGHT_MASK;
  // The boom's probe starts inside the player's own capsule, so that body is left out of the test.
  arm->excluded = {&body_};
  boom = arm;
  auto* camera = new camera3d(QStringLiteral("Eye"));
  camera->fov = 72.0f;
  camera->near_plane = 0.05f;
  arm->add_child(camera);
  arm->end = camera;
  eye = camera;

  auto* human = new animated_human(QStringLiteral("MuseumExplorer"));
  add_child(human);
  human->model_variant = character_variant;
  human->profession_id = character_profession;
  human->identity = player_appearance();
  human->set_rotation_euler(QVector3D(0.0f, avatar_yaw_, 0.0f));
  human->set_visible(false);
  avatar = human;
  human->enter_tree();

  // 4. Input actions.
  create_input_actions();

  // Without a current frame loop nothing is connected, and the caller has to run both steps
  // itself. Passing this as the context ends the connections when the explorer is destroyed.
  if (frame_loop* loop = frame_loop::current()) {
    connect(loop, &frame_loop::physics_step, this, &explorer::physics_process);
    connect(loop, &frame_loop::frame_step, this,
            [this, loop](double) { frame_process(loop->physics_fraction()); });
  }
  // Needs the boom and avatar made above: it sets the real spring length, offset and pitch, and
  // the avatar's visibility.
  set_third_person(third_person);
  frame_process(1.0);
}

void explorer::create_input_actions() {
  struct binding {
    const char* action;
    std::initializer_list<int> keys;
  };
  const binding bindings[] = {
      {"sprint", {Qt::Key_Shift}},
      {"walk_forward", {Qt::Key_W, Qt::Key_Up}},
      {"walk_back", {Qt::Key_S, Qt::Key_Down}},
      {"walk_left", {Qt::Key_A, Qt::Key_Left}},
      {"walk_right", {Qt::Key_D, Qt::Key_Right}},
  };
  input_actions& actions = input_actions::shared();
  for (const binding& b : bindings) {
    const QString name = QString::fromLatin1(b.action);
    // An action that already exists keeps its keys, so bindings made earlier are not overwritten
    // or doubled.
    if (actions.has_action(name)) continue;
    actions.add_action(name);
    for (int key : b.keys) actions.bind(name, key);
  }
}

void explorer::set_yaw(float value) {
  // A NaN stored here would spread into the body's rotation and each later direction computed from
  // it.
  if (!std::isfinite(value)) return;
  yaw_ = value;
  body_.set_yaw(value);
  set_rotation(body_.rotation());
}

void explorer::place_at(const QVector3D& at) {
  body_.teleport(at);
  body_.set_velocity({});
  set_position(at);
}

// Use after a jump in position, as sit_at does; otherwise the next frames could blend from the old
// place to the new one. Alpha 1 draws the newest transform at once.
void explorer::reset_motion_smoothing() {
  body_.reset_interpolation();
  frame_process(1.0);
}

bool explorer::immersive() const {
  return xr_host && xr_host->is_immersive_xr();
}

QVector2D explorer::keyboard_axis() const {
  // The XR stick is read whether or not the mouse is captured. On the keyboard, forward is the
  // negative y end of the axis, which matches -z in the movement code.
  if (immersive()) return xr_host->xr_move_axis();
  if (!captured) return {};
  return input_actions::shared().vector(QStringLiteral("walk_left"), QStringLiteral("walk_right"),
                                        QStringLiteral("walk_forward"),
                                        QStringLiteral("walk_back"));
}

void explorer::capture(bool value) {
  // Touch input is cleared on capture and on release alike, so a pad held during the change does
  // not keep the player walking.
  touch_axis = QVector2D();
  touch_running = false;
  captured = value && enabled;
  mouse_mode::shared().set_captured(captured);
}

void explorer::look(const QVector2D& relative) {
  if (!std::isfinite(relative.x()) || !std::isfinite(relative.y())) return;
  const float turn = -relative.x() * LOOK_RATE;
  if (sitting) {
    // While seated only the boom turns and the body keeps facing the way the seat does; stand_up
    // later adds the boom's yaw to the body's.
    if (boom) boom->set_yaw(boom->yaw() + turn);
  } else {
    set_yaw(yaw_ + turn);
  }
  look_pitch = std::clamp(look_pitch - relative.y() * LOOK_RATE, -PITCH_LIMIT, PITCH_LIMIT);
  if (boom) boom->set_pitch(look_pitch);
}

void explorer::set_third_person(bool value) {
  third_person = value;
  if (boom) {
    boom->spring_length = value ? 4.5f : 0.0f;
    boom->set_position(value ? QVector3D(0.55f, 1.5f, 0.0f) : QVector3D(0.0f, 1.62f, 0.0f));
    // Overrides the standing offset just set, moving the camera over the seat and lower down.
    if (sitting)
      boom->set_position(QVector3D(seated_offset.x(), value ? 1.1f : 1.25f, seated_offset.z()));
  }
  // Switching views resets the pitch to -0.22 rad, about 13 degrees down, or to level; a seated
  // player keeps the current pitch.
  if (!sitting) look_pitch = value ? -0.22f : 0.0f;
  if (boom) {
    boom->set_pitch(look_pitch);
    boom->update(space_);
  }
  if (avatar) avatar->set_visible(value);
}

void explorer::sit_at(const QVector3D& approach, float facing) {
  capture(false);
  body_.teleport(approach);
  body_.set_velocity({});
  set_yaw(std::isfinite(facing) ? facing : 0.0f);
  if (boom) boom->set_yaw(0.0f);
  look_pitch = -0.22f;
  avatar_yaw_ = 0.0f;
  if (avatar) avatar->set_rotation_euler(QVector3D(0.0f, 0.0f, 0.0f));
  // Must be set before set_third_person below, which reads it to choose the seated camera offset
  // and to leave the pitch alone.
  sitting = true;
  // A movement key still held on arrival must not end the sitting at once: physics_process arms
  // this after seeing the axis at rest.
  seat_move_armed_ = false;
  if (avatar) avatar->animate_seated(seated_offset, 10.0);
  set_third_person(true);
  reset_motion_smoothing();
  emit seated();
}

void explorer::stand_up() {
  if (sitting && boom) {
    // Moves the boom's turn into the body so the view direction holds: body 1.0 and boom 0.5
    // become body 1.5 and boom 0.
    set_yaw(yaw_ + boom->yaw());
    boom->set_yaw(0.0f);
  }
  // Cleared before set_third_person at the end, so that call applies the standing offset and
  // resets the pitch.
  sitting = false;
  body_.set_velocity({});
  if (avatar) {
    if (avatar->visual) {
      // The seated pose may have shifted the visual away from its parent's origin; standing puts
      // it back over the body.
      avatar->visual->set_position(QVector3D());
    }
    avatar->animate_motion(0.0, 10.0);
  }
  set_third_person(third_person);
}

void explorer::repose_seated_avatar() {
  if (sitting && avatar) avatar->animate_seated(seated_offset, 10.0);
}

void explorer::apply_character_profile(const QVariantMap& profile) {
  // Callers pass checked values, but a profile may come straight from a file: normalise here.
  const character_profile p = character_profile::from_map(profile);
  // Assigns the fields directly and does not save, unlike the two setters below, which write the
  // file after each change.
  character_name = p.name;
  character_variant = p.variant;
  character_profession = p.profession;
  character_appearance = p.appearance;
  if (avatar) {
    avatar->model_variant = character_variant;
    avatar->configure_identity(character_profession, player_appearance());
  }
  repose_seated_avatar();
}

void explorer::save_character_preferences() {
  if (launch_options::current().test_mode) return;
  character_profile p;
  p.variant = character_variant;
  p.profession = character_profession;
  p.name = character_name;
  p.appearance = character_appearance;
  p.save(character_profile::default_path());  // a failed save is silent
}

void explorer::set_character_variant(const QString& value) {
  if (value != QLatin1String("male") && value != QLatin1String("female")) return;
  character_variant = value;
  if (avatar) {
    // The identity is rebuilt first because its hairstyle depends on the variant just stored.
    avatar->identity = player_appearance();
    avatar->set_model_variant(value);
  }
  repose_seated_avatar();
  save_character_preferences();
}

void explorer::set_character_identity(const QString& display_name, const QString& profession) {
  if (!character_identities::valid_profession(profession)) return;
  character_profession = profession;
  character_name = character_profile::normalised_name(display_name);
  // The appearance index is the profession's index in every writer: keep the two together.
  character_appearance = character_identities::profession_index(profession);
  if (avatar) avatar->configure_identity(character_profession, player_appearance());
  repose_seated_avatar();
  save_character_preferences();
}

QVariantMap explorer::player_appearance() const {
  QVariantMap look;
  // Starts from the first visitor row with this profession. With no match the map starts empty,
  // and the inserts below still supply name, appearance index and hairstyle, replacing the row's
  // own values where present.
  for (const QVariantMap& row : character_identities::VISITORS) {
    if (row.value(QStringLiteral("profession")).toString() == character_profession) {
      look = row;
      break;
    }
  }
  look.insert(QStringLiteral("name"), character_name);
  look.insert(QStringLiteral("appearance_index"), character_appearance);
  look.insert(QStringLiteral("hairstyle"), character_variant == QLatin1String("female")
                                               ? QStringLiteral("bun")
                                               : QStringLiteral("short"));
  return look;
}

QVector3D explorer::seated_body_position() const {
  // While seated the body stays at the approach point, so the drawn figure's position is the one
  // reported.
  if (sitting && avatar && avatar->visual) return avatar->visual->world_position();
  return body_.position();
}

void explorer::physics_process(double dt_in) {
  const float dt = float(dt_in);
  // Written as a negated comparison so that NaN is rejected along with zero and negative steps.
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  // The drawn transform blends from where this step starts (also when nobody runs the
  // space's begin_step).
  body_.store_previous_transform();
  // 1. Idle: frozen in place, pose still animated.
  if (!enabled) {
    if (avatar) {
      if (sitting)
        avatar->animate_seated(seated_offset, dt);
      else
        avatar->animate_motion(0.0, dt);
    }
    return;
  }
  // 2. Keyboard (or XR stick) axis.
  const QVector2D axis = keyboard_axis();
  QVector2D combined = axis + touch_axis;
  // 3. Seated.
  if (sitting) {
    // Once armed, the next push beyond 0.1 stands the player up and falls through to the movement
    // below within the same step.
    if (combined.length() <= 0.1f) seat_move_armed_ = true;
    if (seat_move_armed_ && combined.length() > 0.1f) {
      stand_up();
    } else {
      body_.set_velocity({});
      if (avatar) avatar->animate_seated(seated_offset, dt);
      return;
    }
  }
  // 4. Move.
  if (combined.length() > 1.0f) combined.normalize();
  stair_safety::recover_embedded(body_);
  const bool xr = immersive();
  QVector3D direction;
  if (xr && xr_host->xr_camera()) {
    // In XR the walking direction follows the headset and not the body's yaw. Column 2 is the
    // camera's backward axis, hence the minus sign.
    const QMatrix4x4 head = xr_host->xr_camera()->world_transform();
    const QVector3D forward = flat_unit(-head.column(2).toVector3D());
    const QVector3D right = flat_unit(head.column(0).toVector3D());
    direction = (right * combined.x() + forward * (-combined.y())).normalized();
  } else {
    direction = QQuaternion::fromAxisAndAngle(0, 1, 0, qRadiansToDegrees(yaw_)) *
                QVector3D(combined.x(), 0.0f, combined.y());
  }
  const bool run =
      touch_running || (captured && input_actions::shared().is_pressed(QStringLiteral("sprint")));
  const float speed = run ? run_speed : walk_speed;
  QVector3D velocity = direction * speed;
  // Set after scaling by speed, so running does not change how fast the player falls.
  velocity.setY(fall_rule::vertical_velocity(body_, dt));
  body_.set_velocity(velocity);
  body_.move_and_slide(dt);
  QVector3D moved = body_.last_motion();
  if (xr && xr_host->xr_origin()) {
    node3d* origin = xr_host->xr_origin();
    // The tracking origin is carried by the distance the body really moved, height included, so a
    // wall that stops the body stops the XR view too.
    origin->set_position(origin->position() + moved);
  }
  moved.setY(0.0f);
  // Measured from real motion, not the requested speed: walking against a wall gives a speed near
  // zero, and the avatar is animated accordingly.
  measured_speed_ = moved.length() / std::max(dt, 0.001f);
  // The avatar turns toward the pad's direction too, not only the keys'.
  if (!xr && combined.length() > 0.1f) {
    // The angle is relative to the body's yaw: forward (0, -1) gives pi and backward (0, 1) gives
    // 0.
    const float target = std::atan2(combined.x(), combined.y());
    // The exponential makes the turning rate independent of the step length; at dt = 1/60 the
    // weight is about 0.18.
    const float w = 1.0f - std::exp(-12.0f * dt);
    avatar_yaw_ = angle_blend::toward(avatar_yaw_, target, w);
    if (avatar) avatar->set_rotation_euler(QVector3D(0.0f, avatar_yaw_, 0.0f));
  }
  if (avatar) avatar->animate_motion(measured_speed_, dt);
}

void explorer::frame_process(double alpha) {
  const float a = float(std::clamp(alpha, 0.0, 1.0));
  set_position(body_.interpolated_position(a));
  set_rotation(body_.interpolated_rotation(a));
  // Runs after the transform is set, so the boom probes from the place drawn in this frame.
  if (boom) boom->update(space_);
}
