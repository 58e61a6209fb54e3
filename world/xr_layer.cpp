/*
 * Runs the headset rig inside a world view: origin, head camera, hands, beams and one control
 * panel. The constructor builds the rig; after that `process` drives it frame by frame, taking
 * runtime poses, reconciling the origin with the player, acting on input and reporting the play
 * space back to the runtime. Runtime signals merely set flags, which `select_step` uses up in the
 * next frame step. Buttons reach the pick code through the view's `xr_pickables`, so a panel and
 * its entries are replaced together. The player and the origin must move as a pair;
 * `remember_places` stores the baseline that reveals when they did not.
 */
#include "world/xr_layer.h"

#include <QtMath>
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/primitive_mesh.h"
#include "engine/render/standard_material.h"
#include "engine/render/world3d.h"
#include "engine/xr/xr_interface.h"
#include "engine/xr/xr_registry.h"
#include "world/player_body.h"
#include "world/world_view.h"
#include "world/xr_control_panels.h"

const QVector3D xr_layer::STUDIO_SPAWN(0.0f, 0.0f, 3.4f);
const QVector3D xr_layer::ORBITS_SPAWN(0.0f, 32.0f, 50.0f);
const QVector3D xr_layer::BIOLOGY_LAB_SPAWN(0.0f, 0.0f, 5.25f);
const QString xr_layer::RUNTIME_NAME = QStringLiteral("OpenXR");
const QString xr_layer::CHAT_REFUSED =
    QStringLiteral("TALKING NEEDS THE DESKTOP SCREEN · NOT AVAILABLE IN VR");
const QString xr_layer::BUILD_REFUSED =
    QStringLiteral("THE 3D BUILD SCREEN NEEDS THE DESKTOP · NOT AVAILABLE IN VR");

namespace {

// Used as a reach, this means a select ray without a distance limit.
constexpr float INF = std::numeric_limits<float>::infinity();

// Player angles are in radians while QQuaternion takes degrees, so a yaw of pi/6 becomes a 30
// degree turn about +y.
QQuaternion yaw_turn(float radians) {
  return QQuaternion::fromAxisAndAngle(0, 1, 0, qRadiansToDegrees(radians));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The player's view of the layer

bool xr_layer::view_walk_host::is_immersive_xr() const { return layer->view_.immersive_xr; }
// These getters read the layer's fields at each call, so the player sees the current stick value,
// and null once a rig node has been deleted.
node3d* xr_layer::view_walk_host::xr_camera() const { return layer->xr_camera; }
node3d* xr_layer::view_walk_host::xr_origin() const { return layer->xr_origin; }
QVector2D xr_layer::view_walk_host::xr_move_axis() const { return layer->xr_move_axis; }

// ---------------------------------------------------------------------------------------------
// The switch (world_view::configure_immersive_xr has set the view's own flags)

xr_layer::xr_layer(world_view& view) : QObject(&view), view_(view) {
  setObjectName(QStringLiteral("XRLayer"));
  // Must be set before the host is handed to the player: the host's methods dereference `layer`
  // without a check.
  walk_host_.layer = this;
  player_body* player = view_.explorer;

  // The origin, at the player's place and yaw; the player walks with the head from now on.
  xr_origin = new node3d(QStringLiteral("XROrigin"), view_.world);
  if (player) {
    player->set_xr_host(&walk_host_);
    follow_player();
  }

  // The head camera replaces the orbit camera and the player's eye; the boom has no length.
  xr_camera = new camera3d(QStringLiteral("XRCamera"), xr_origin);
  xr_camera->set_position(QVector3D(0, DEFAULT_HEAD_HEIGHT, 0));
  view_.viewport->set_camera(xr_camera);
  if (player) player->set_third_person(false);

  // The hands, each with its beam.
  xr_left = new xr_controller(QStringLiteral("LeftHand"), QStringLiteral("left_hand"),
                              QString::fromLatin1(xr_interface::LEFT), xr_origin);
  xr_right = new xr_controller(QStringLiteral("RightHand"), QStringLiteral("right_hand"),
                               QString::fromLatin1(xr_interface::RIGHT), xr_origin);
  xr_left_pointer = make_xr_pointer(xr_left);
  xr_right_pointer = make_xr_pointer(xr_right);
  connect_runtime(runtime());

  build_xr_hud();
  remember_places();
}

xr_layer::~xr_layer() = default;

// Looked up anew at each call, so a runtime registered after the rig was built is still found.
xr_interface* xr_layer::runtime() const { return xr_registry::find(RUNTIME_NAME); }

// Called in each frame step, so the early return matters: connecting the same runtime again would
// deliver each press several times. When another runtime takes the name, the old one is
// disconnected first and can no longer set flags here.
void xr_layer::connect_runtime(xr_interface* xr) {
  if (xr == connected_) return;
  if (connected_) disconnect(connected_, nullptr, this, nullptr);
  connected_ = xr;
  if (!xr) return;
  connect(xr, &xr_interface::button_pressed, this, &xr_layer::_on_xr_button_pressed);
  connect(xr, &xr_interface::button_released, this, &xr_layer::_on_xr_button_released);
}

// The cylinder is 1 long, so its y scale is the beam's length; update_xr_pointer relies on this.
// Its axis is y, which the -90 degree turn about x lays along the hand's -z.
mesh_instance* xr_layer::make_xr_pointer(xr_controller* controller) {
  if (!controller) return nullptr;
  auto material = standard_material::make(QColor::fromRgbF(0.25f, 0.9f, 1.0f, 0.8f));
  material->unshaded = true;
  material->emission = QColor::fromRgbF(0.1f, 0.7f, 1.0f);
  material->cast_shadow = false;
  material->receive_shadow = false;
  auto* beam = new mesh_instance(QStringLiteral("ControllerPointer"), controller);
  beam->mesh_resource = primitive_mesh::cylinder(0.004f, 0.004f, 1.0f, 8);
  beam->material_override = material;
  beam->cast_shadow = false;
  // Along the hand's pointing direction (-z), centred ahead of it.
  beam->set_rotation(QQuaternion::fromAxisAndAngle(1, 0, 0, -90.0f));
  beam->set_position(QVector3D(0, 0, -0.55f));
  return beam;
}

void xr_layer::build_xr_hud() {
  xr_control_panels::build_hud(xr_camera);
  build_xr_activity_controls();
}

// ---------------------------------------------------------------------------------------------
// Panels

void xr_layer::start_panel(const QString& name, float backing_height, const QString& status,
                           float status_y, int status_font) {
  // Deleting through the QPointer is harmless when no panel exists. The pick entries are cleared
  // with it because they refer to the old panel's buttons.
  delete xr_control_panel.data();
  view_.xr_pickables.clear();
  xr_control_panel = new node3d(name, xr_camera);
  xr_control_panel->set_position(QVector3D(0, -0.28f, -1.35f));
  view_.box(xr_control_panel, QVector3D(0, -0.43f, -0.08f), QVector3D(1.2f, backing_height, 0.08f),
            QStringLiteral("0a1a2b"));
  xr_control_status = xr_control_panels::hud_label(
      xr_control_panel, QStringLiteral("XRControlStatus"), status, QVector3D(0, status_y, 0),
      status_font, 0.003f, QStringLiteral("e7f5ff"), 4);
  // Panel text is depth-tested again, unlike the other head-fixed labels, so nearer geometry can
  // cover it.
  xr_control_status->no_depth_test = false;
}

void xr_layer::add_buttons(const QList<xr_control_panels::button_row>& rows) {
  for (const auto& row : rows)
    make_xr_control_button(row.at, QString::fromUtf8(row.label), QString::fromLatin1(row.id),
                           QString::fromUtf8(row.title), QString::fromLatin1(row.color),
                           row.width);
}

// Also ends any external world, before the activity is looked at, so entering the biology lab
// drops it too. Activities other than the hub and the lab get the studio buttons.
void xr_layer::build_xr_activity_controls() {
  if (!view_.immersive_xr || !xr_camera) return;
  external_world_.reset();
  external_camera_ = nullptr;
  const QString& activity = view_.activity;
  if (activity == QLatin1String("biology_lab")) {
    delete xr_control_panel.data();
    view_.xr_pickables.clear();
    // With no status label, set_xr_control_status drops its messages.
    xr_control_status = nullptr;
    return;
  }
  start_panel(QStringLiteral("XRStudioControls"), 0.92f, xr_control_panels::STUDIO_STATUS, -0.06f,
              18);
  add_buttons(activity == QLatin1String("hub") ? xr_control_panels::HUB_BUTTONS
                                               : xr_control_panels::STUDIO_BUTTONS);
}

// Unlike the activity panel, this one leaves the external world alone, so it may be built before
// or after show_external_world.
void xr_layer::build_xr_galaxy_controls() {
  if (!view_.immersive_xr || !xr_camera) return;
  start_panel(QStringLiteral("XRGalaxyControls"), 0.75f, xr_control_panels::GALAXY_STATUS, -0.08f,
              17);
  add_buttons(xr_control_panels::GALAXY_BUTTONS);
}

// Needs the panel from start_panel and does nothing without it. The face is 0.045 deep and centred
// on the button, so its front lies at 0.0225 and the label floats 0.015 ahead of that. A button
// 0.4 wide gets a pick radius of 0.62 * 0.4 = 0.248.
void xr_layer::make_xr_control_button(const QVector3D& at, const QString& label_text,
                                      const QString& action, const QString& title,
                                      const QString& color, float width) {
  if (!xr_control_panel) return;
  auto* button = new node3d(QStringLiteral("XRButton_") + action, xr_control_panel);
  button->set_position(at);
  auto* face = view_.box(button, QVector3D(), QVector3D(width, 0.17f, 0.045f), color);
  face->material_override = view_.mat(color, true);
  // The label stands just in front of the face.
  auto* label = xr_control_panels::hud_label(button, QStringLiteral("Label"), label_text,
                                             QVector3D(0, 0, 0.0225f + 0.015f), 14, 0.0025f,
                                             QStringLiteral("f5f8fa"), 3);
  label->no_depth_test = false;
  pickable_entry entry;
  entry.node = button;
  entry.radius = xr_control_panels::PICK_RADIUS_PER_WIDTH * width;
  entry.id = action;
  entry.title = title;
  entry.description = xr_control_panels::BUTTON_DESCRIPTION;
  view_.xr_pickables.append(entry);
}

void xr_layer::set_xr_control_status(const QString& message) {
  if (xr_control_status) xr_control_status->set_text(message);
}

// The node name is what tells the panels apart, so it must match the one given in
// build_xr_galaxy_controls; the home button's action depends on it.
bool xr_layer::galaxy_panel_shown() const {
  return xr_control_panel && xr_control_panel->name() == QLatin1String("XRGalaxyControls");
}

// Neither the world nor the camera is kept alive here. The caller must hold both; when either is
// gone, the headset output goes back to drawing the view's world alone.
void xr_layer::show_external_world(const std::shared_ptr<world3d>& world, camera3d* camera) {
  external_world_ = world;
  external_camera_ = camera;
}

// ---------------------------------------------------------------------------------------------
// Places

QVector3D xr_layer::player_anchor() const {
  player_body* player = view_.explorer;
  if (!player) return QVector3D();
  QVector3D at = player->global_position();
  if (player->is_sitting()) {
    // The head goes where the seated body is, not to the bench's approach point.
    at += yaw_turn(player->rotation_angles().y()).rotatedVector(player->seated_offset());
  }
  return at;
}

// Takes over yaw but no pitch or roll, so the play space stays level. Ends by storing a new
// baseline, otherwise the next jump test would see this very move as another jump.
void xr_layer::follow_player() {
  if (!xr_origin || !view_.explorer) return;
  xr_origin->set_position(player_anchor());
  xr_origin->set_rotation(yaw_turn(view_.explorer->rotation_angles().y()));
  remember_places();
}

// Without a player or origin the baseline is marked invalid, and the next keep_origin_with_player
// aligns the two outright instead of comparing with stale places.
void xr_layer::remember_places() {
  if (!xr_origin || !view_.explorer) {
    have_last_ = false;
    return;
  }
  last_anchor_ = player_anchor();
  last_origin_ = xr_origin->position();
  last_sitting_ = view_.explorer->is_sitting();
  have_last_ = true;
}

// Compares how far player and origin moved since the baseline. If a walk carried both by 0.02, the
// difference is 0 and the origin stays; if a restore moved the player by 5 and the origin by 0,
// the difference exceeds 0.001 and the origin follows. Sitting down or standing up counts even
// without such a distance. A standing player's change of yaw alone is not noticed, so code that
// turns the player must turn the origin as well.
void xr_layer::keep_origin_with_player() {
  if (!xr_origin || !view_.explorer) return;
  if (!have_last_) {
    follow_player();
    return;
  }
  // The walk carries the origin by the body's own displacement; anything else moved the
  // player by a jump.
  const QVector3D player_moved = player_anchor() - last_anchor_;
  const QVector3D origin_moved = xr_origin->position() - last_origin_;
  if ((player_moved - origin_moved).length() > 1e-3f ||
      view_.explorer->is_sitting() != last_sitting_)
    follow_player();
}

void xr_layer::place_player(const QVector3D& at, float yaw) {
  player_body* player = view_.explorer;
  if (!view_.immersive_xr || !player || !xr_origin) return;
  // Standing up comes first because a seated player's offset would be added to the anchor.
  // follow_player comes last, as it reads the final position and yaw.
  player->stand_up();
  player->place_at(at);
  player->set_rotation_angles(QVector3D(0, yaw, 0));
  player->stop();
  player->reset_motion_smoothing();
  follow_player();
}

void xr_layer::make_xr_studio_spawn(const QString& id) {
  place_player(id == QLatin1String("orbits") ? ORBITS_SPAWN : STUDIO_SPAWN, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Input

void xr_layer::_on_xr_button_pressed(const QString& action_name, const QString& hand) {
  if (action_name == QLatin1String(xr_interface::SELECT)) {
    xr_select_held = true;
    // A hand name other than LEFT counts as right. xr_interaction_hit later casts the ray from the
    // hand stored here.
    xr_select_hand = hand == QLatin1String(xr_interface::LEFT) ? QStringLiteral("left")
                                                               : QStringLiteral("right");
    select_pressed_ = true;
  } else if (action_name == QLatin1String(xr_interface::HOME)) {
    home_pressed_ = true;
  }
}

void xr_layer::_on_xr_button_released(const QString& action_name, const QString&) {
  // Leaves `select_pressed_` alone, so a press let go before the frame step still selects.
  if (action_name == QLatin1String(xr_interface::SELECT)) xr_select_held = false;
}

void xr_layer::follow_runtime(const xr_interface* xr) {
  const bool live = xr && xr->is_initialized();
  if (live && xr_camera) {
    const xr_pose head = xr->head_pose();
    // An invalid head pose keeps the previous one, so the view does not jump while head tracking
    // is lost.
    if (head.valid) {
      xr_camera->set_position(head.position);
      xr_camera->set_rotation(head.orientation);
    }
  }
  if (xr_left) xr_left->follow(live ? xr : nullptr);
  if (xr_right) xr_right->follow(live ? xr : nullptr);
}

void xr_layer::process(double) {
  if (!view_.immersive_xr) return;
  xr_interface* xr = runtime();
  // Follows a runtime that was registered, replaced or removed since the last frame.
  connect_runtime(xr);
  follow_runtime(xr);
  keep_origin_with_player();
  if (view_.explorer) _process_xr_actions();
  keep_origin_with_player();  // a select may have seated or stood the player up
  // Renewed even when nothing jumped, so the next comparison covers one frame's movement only.
  remember_places();
  if (xr && xr_origin) xr->set_origin_transform(xr_origin->world_transform());
}

void xr_layer::_process_xr_actions() {
  // 1. Sticks.
  const xr_interface* xr = runtime();
  // Without a live runtime both sticks read zero; otherwise the last deflection would keep the
  // player walking.
  const bool live = xr && xr->is_initialized();
  const QString left = QString::fromLatin1(xr_interface::LEFT);
  const QString right = QString::fromLatin1(xr_interface::RIGHT);
  const QString turn = QString::fromLatin1(xr_interface::TURN);
  xr_move_axis = live ? xr->vector2(left, QString::fromLatin1(xr_interface::MOVE)) : QVector2D();
  const QVector2D left_turn = live ? xr->vector2(left, turn) : QVector2D();
  const QVector2D right_turn = live ? xr->vector2(right, turn) : QVector2D();
  // The stick pushed further wins, and a tie goes to the left one.
  xr_turn_axis = left_turn.length() >= right_turn.length() ? left_turn : right_turn;

  // 2. Snap turn; 3. select and home.
  snap_turn();
  // Comes after the turn, so the ray starts from hands already carried round with the origin, and
  // before the beams, so they are measured against the entries a select leaves behind.
  select_step();

  // 4. Beams.
  update_xr_pointer(xr_left, xr_left_pointer);
  update_xr_pointer(xr_right, xr_right_pointer);
}

void xr_layer::snap_turn() {
  const float sideways = xr_turn_axis.x();
  // One push gives one turn. At x = 0.8 the yaw changes by -30 degrees, a turn to the right, and
  // the latch then blocks further turns until |x| falls below 0.25. Values between the two
  // thresholds change nothing, so a jittering stick cannot turn twice.
  if (std::fabs(sideways) > SNAP_TURN_ON && !xr_turn_latched) {
    xr_turn_latched = true;
    const float step = -std::copysign(qDegreesToRadians(SNAP_TURN_DEG), sideways);
    if (player_body* player = view_.explorer) {
      QVector3D angles = player->rotation_angles();
      angles.setY(angles.y() + step);
      player->set_rotation_angles(angles);
    }
    // The origin gets the same step as the player, since the jump test does not compare yaw.
    if (xr_origin) xr_origin->set_rotation(yaw_turn(step) * xr_origin->rotation());
  } else if (std::fabs(sideways) < SNAP_TURN_OFF) {
    xr_turn_latched = false;
  }
}

void xr_layer::select_step() {
  // The press edge selects even when the button was let go again before this frame, and a new
  // press after a release selects again although the latch is still set.
  if (select_pressed_ || (xr_select_held && !xr_select_latched)) {
    select_pressed_ = false;
    xr_select_latched = true;
    const std::optional<pickable_entry> hit = xr_interaction_hit();
    player_body* player = view_.explorer;
    // While seated, a select that hits nothing means standing up; one that hits an entry is passed
    // on as usual.
    if (player && player->is_sitting() && !hit) {
      player->stand_up();
      view_.set_walk_mode(true);
    } else if (hit) {
      view_.select_hit(hit);  // may rebuild the exhibit and this panel
    }
  } else if (!xr_select_held) {
    xr_select_latched = false;
  }
  if (home_pressed_) {
    home_pressed_ = false;
    if (galaxy_panel_shown())
      emit view_.xr_studio_action(QStringLiteral("xr_return"));
    else if (view_.activity == QLatin1String("hub"))
      emit view_.station_entered(QStringLiteral("hub"));
    else
      emit view_.xr_studio_action(QStringLiteral("xr_return"));
  }
}

float xr_layer::reach_for_select() const {
  return view_.activity == QLatin1String("hub") ? HUB_REACH : INF;
}

// Outside the hub the beam reaches less far than a select. An entry 25 away can be selected there,
// yet the beam misses it and keeps its idle length of 4.
float xr_layer::reach_for_beam() const {
  return view_.activity == QLatin1String("hub") ? HUB_REACH : BEAM_REACH;
}

std::optional<pickable_entry> xr_layer::xr_interaction_hit() const {
  const xr_controller* hand = xr_select_hand == QLatin1String("left") ? xr_left : xr_right;
  // An untracked hand yields no hit, so a seated player's press with it still stands the player
  // up.
  if (!hand || !hand->has_tracking_data()) return std::nullopt;
  return view_.ray_hit(hand->pointing_origin(), hand->pointing_direction(), reach_for_select());
}

void xr_layer::update_xr_pointer(xr_controller* controller, mesh_instance* pointer) {
  if (!controller || !pointer) return;
  if (!controller->has_tracking_data()) {
    pointer->set_visible(false);
    return;
  }
  const QVector3D from = controller->pointing_origin();
  const auto hit = view_.ray_hit(from, controller->pointing_direction(), reach_for_beam());
  float length = BEAM_IDLE_LENGTH;
  // The length runs to the node's own position, not to where the ray meets it. A node 7 away gives
  // a beam scaled to 7 and centred at z = -3.5, thus spanning 0 to -7; one 0.2 away is raised to
  // 0.35.
  if (hit && hit->node)
    length = std::clamp((hit->node->world_position() - from).length(), BEAM_MIN_LENGTH,
                        BEAM_MAX_LENGTH);
  pointer->set_scale(QVector3D(1, length, 1));
  pointer->set_position(QVector3D(0, 0, -length / 2));
  pointer->set_visible(true);
}

// Returns true even when no status line exists to show the note, so the refusal does not depend on
// a panel. The pedestal's id is refused only in the hub, visitors everywhere.
bool xr_layer::refuses(const pickable_entry& entry) {
  if (entry.is_visitor()) {
    set_xr_control_status(CHAT_REFUSED);
    return true;
  }
  if (view_.activity == QLatin1String("hub") && entry.id == QLatin1String("build_workshop")) {
    set_xr_control_status(BUILD_REFUSED);
    return true;
  }
  return false;
}
