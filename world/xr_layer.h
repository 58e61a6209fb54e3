#pragma once
// xr_layer: the world view in a headset. The view makes one when it switches to XR
// (world_view::configure_immersive_xr, once per run) and keeps it for the rest of the run.
//
// The rig lives under the view's 3D world and outlives every exhibit: the tracked origin
// "XROrigin", the head camera "XRCamera" under it (the active camera of the view from then on:
// every pick ray and the desktop mirror start from it), the two hands "LeftHand" and
// "RightHand" with their beams "ControllerPointer", the head-fixed instructions and reticle, and
// one floating control panel under the head camera that every show_activity replaces
// (xr_control_panels builds the panels, the view's `xr_pickables` holds their buttons).
//
// The runtime is the XR interface registered as "OpenXR" (engine/xr's registry; tests register
// a simulated one under that name). Each frame step of the view (`process`):
//   1. the head camera and the hands take the runtime's poses (a hand without tracking data is
//      hidden and can neither point nor select);
//   2. when something placed the player by a jump (a restore, a seat, a stair recovery: any
//      move the walk did not carry the origin along), the origin follows the player;
//   3. the XR input step `_process_xr_actions`, only while the player exists: the sticks (the
//      player walks with `xr_move_axis` in its own physics step), snap turn, select, the home
//      button, and the two beams;
//   4. the runtime learns where the play space now sits (set_origin_transform).
//
// Button notices of the runtime only set flags; what they cause happens in the next frame step.
// A press is remembered as an edge, so a trigger pressed and released between two frames still
// selects once, and a press that follows a release within one frame selects again. The home
// button is handled there too: in the hub it enters the hub again, anywhere else it sends
// "xr_return"; while the galaxy panel is shown it sends "xr_return" as well (the controller
// treats it as the galaxy's own return).
//
// In XR the world view offers nothing that only opens a 2D screen: selecting a professional
// (the chat) or the 3D build pedestal writes a note on the panel's status line instead
// (`refuses`).
#include <QList>
#include <QPointer>
#include <QString>
#include <QVector2D>
#include <QVector3D>
#include <memory>
#include <optional>

#include "engine/render/camera3d.h"
#include "engine/render/label3d.h"
#include "engine/render/mesh_instance.h"
#include "world/pickable_entry.h"
#include "world/xr_control_panels.h"
#include "world/xr_controller.h"
#include "world/xr_walk_host.h"

class world_view;
class world3d;
class xr_interface;

class xr_layer : public QObject {
  Q_OBJECT
 public:
  static constexpr float SNAP_TURN_ON = 0.72f;
  static constexpr float SNAP_TURN_OFF = 0.25f;
  static constexpr float SNAP_TURN_DEG = 30.0f;
  static constexpr float HUB_REACH = 40.0f;
  static constexpr float BEAM_REACH = 20.0f;
  static constexpr float BEAM_IDLE_LENGTH = 4.0f;
  static constexpr float BEAM_MIN_LENGTH = 0.35f;
  static constexpr float BEAM_MAX_LENGTH = 20.0f;
  // Where the head camera sits over the origin until the runtime reports a head pose.
  static constexpr float DEFAULT_HEAD_HEIGHT = 1.6f;
  static const QVector3D STUDIO_SPAWN;
  static const QVector3D ORBITS_SPAWN;
  static const QVector3D BIOLOGY_LAB_SPAWN;
  static const QString RUNTIME_NAME;
  static const QString CHAT_REFUSED;
  static const QString BUILD_REFUSED;

  // Builds the rig for `view` (the view has just turned `immersive_xr` on).
  explicit xr_layer(world_view& view);
  ~xr_layer() override;

  // --- the XR fields of the view -----------------------------------------------------------
  QPointer<node3d> xr_origin;
  QPointer<camera3d> xr_camera;
  QPointer<xr_controller> xr_left;
  QPointer<xr_controller> xr_right;
  QPointer<mesh_instance> xr_left_pointer;
  QPointer<mesh_instance> xr_right_pointer;
  QVector2D xr_move_axis;
  QVector2D xr_turn_axis;
  bool xr_select_held = false;
  QString xr_select_hand = QStringLiteral("right");
  bool xr_select_latched = false;
  bool xr_turn_latched = false;
  QPointer<node3d> xr_control_panel;
  QPointer<label3d> xr_control_status;

  // The runtime in use (the registry's "OpenXR" interface), or null.
  xr_interface* runtime() const;

  // --- construction ------------------------------------------------------------------------
  mesh_instance* make_xr_pointer(xr_controller* controller);
  void build_xr_hud();
  void build_xr_activity_controls();
  void build_xr_galaxy_controls();
  // One panel button (see xr_control_panels).
  void make_xr_control_button(const QVector3D& at, const QString& label_text,
                              const QString& action, const QString& title,
                              const QString& color, float width);
  // Writes the panel's status line (nothing without a panel).
  void set_xr_control_status(const QString& message);
  // True while the galaxy panel is the one shown.
  bool galaxy_panel_shown() const;

  // A world of its own that the headset shows in place of the view's (the galaxy studio's,
  // while it is open): seen from `camera`, with the head's own turn on top; the view's world
  // (its rig and panel, the exhibit hidden) is drawn over it. Cleared by the next activity
  // panel. Both are held weakly.
  void show_external_world(const std::shared_ptr<world3d>& world, camera3d* camera);
  std::shared_ptr<world3d> external_world() const { return external_world_.lock(); }
  camera3d* external_camera() const { return external_camera_; }

  // --- places ------------------------------------------------------------------------------
  // A studio's spawn: (0, 0, 3.4), or (0, 32, 50) in the orbits studio; player and origin
  // there with yaw 0.
  void make_xr_studio_spawn(const QString& id);
  // Puts the player at `at` turned to `yaw` and the origin onto it.
  void place_player(const QVector3D& at, float yaw);
  // The origin takes the player's position and yaw (a seated player's: where its body sits).
  void follow_player();

  // --- input ---------------------------------------------------------------------------------
  void _on_xr_button_pressed(const QString& action_name, const QString& hand);
  void _on_xr_button_released(const QString& action_name, const QString& hand);
  // The view's frame step in XR (see the class comment).
  void process(double dt);
  void _process_xr_actions();
  std::optional<pickable_entry> xr_interaction_hit() const;
  void update_xr_pointer(xr_controller* controller, mesh_instance* pointer);
  // True (with a note on the status line) for an entry that would open a 2D screen.
  bool refuses(const pickable_entry& entry);

 private:
  struct view_walk_host : xr_walk_host {
    xr_layer* layer = nullptr;
    bool is_immersive_xr() const override;
    node3d* xr_camera() const override;
    node3d* xr_origin() const override;
    QVector2D xr_move_axis() const override;
  };

  // A fresh panel under the head camera with its backing and status line, in place of the old.
  void start_panel(const QString& name, float backing_height, const QString& status,
                       float status_y, int status_font);
  void add_buttons(const QList<xr_control_panels::button_row>& rows);
  void connect_runtime(xr_interface* xr);
  void follow_runtime(const xr_interface* xr);
  void keep_origin_with_player();
  void remember_places();
  void snap_turn();
  void select_step();
  QVector3D player_anchor() const;
  float reach_for_select() const;
  float reach_for_beam() const;

  world_view& view_;
  view_walk_host walk_host_;
  QPointer<xr_interface> connected_;
  bool select_pressed_ = false;  // a press edge not yet used
  bool home_pressed_ = false;
  std::weak_ptr<world3d> external_world_;
  QPointer<camera3d> external_camera_;
  // Where the player and the origin were after the last step (the jump test).
  QVector3D last_anchor_;
  QVector3D last_origin_;
  bool last_sitting_ = false;
  bool have_last_ = false;
};
