#pragma once
// galaxy_studio: the full-window screen in which the player flies a camera through one of seven
// generated galaxies. It is the root of the packaged scene "scenes/galaxy_studio", opened by the
// studio host as an external studio for the activity "galaxy" and freed when the player leaves;
// it exists only while it is open.
//
// What it is made of:
//   - an off-screen viewport with a world of its own (`cosmos`: the fields and the flight
//     camera), stretched over the studio and drawn every frame, tone mapped as one picture;
//   - four point fields per galaxy (galaxy_generator: stars, dust, core glow, sky), each one
//     multi-instance sprite mesh (make_field, galaxy_sprites);
//   - the flight state and its rules (galaxy_flight: free flight, viewpoints, the guided tour,
//     zoom and speed);
//   - the controls over the view (galaxy_hud: the desktop panel and footer, or the touch HUD).
//
// Input while open: the studio handles its own flight keys (W A S D fly, Q E altitude, Shift
// boosts, by key position) and captures the mouse itself: a left click on the space hides and
// holds the pointer so that moving the mouse looks around; Escape frees it, and a second Escape
// leaves the studio. Wheel zooms. On the touch layout one finger looks; its own two-finger
// recogniser (pinch_gesture, with swipes on) zooms and travels sideways or up and down. All
// flight input is ignored while flight_blocked().
//
// The session record keeps the view through session_participant (capture and restore, the
// GalaxyViewState of galaxy_view_state).
//
// The host (the studio director) connects `return_to_world`, and, because the studio
// declares `updates_requested`, sets `overlay_blocker` (while that control, or the `panel` of
// that object, is visible, flight input is ignored).
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <memory>

#include "app/session_participant.h"
#include "engine/render/mesh_instance.h"
#include "engine/ui/pointer_capture.h"
#include "world/galaxy_flight.h"
#include "world/galaxy_generator.h"
#include "world/galaxy_sprites.h"
#include "world/input_actions.h"

class camera3d;
class frame_loop;
class galaxy_hud;
class pinch_gesture;
class node3d;
class viewport_widget;
class world3d;
class QTouchEvent;

class galaxy_studio : public QWidget, public session_participant {
  Q_OBJECT
  Q_PROPERTY(QObject* overlay_blocker READ overlay_blocker WRITE set_overlay_blocker)
  Q_PROPERTY(int galaxy_index READ galaxy_index)
  Q_PROPERTY(double speed READ speed WRITE set_speed)
  Q_PROPERTY(bool touring READ touring)

 public:
  static const QStringList& GALAXIES;
  static const QStringList& GALAXY_DETAILS;
  static const QString TITLE;
  // Follows the detail line in the caption (a middle dot, then the scale notice).
  static const QString CAPTION_SUFFIX;
  static const QString BACKDROP_COLOUR;
  static const QString BACKGROUND_COLOUR;
  static constexpr float NEAR_PLANE = 0.04f;
  static constexpr float FAR_PLANE = 4000.0f;
  static const QString UPDATES_UNAVAILABLE;

  // The touch layout is used when a touch screen is present or "--mobile-ui" was given (fixed
  // at creation); the second form chooses it.
  explicit galaxy_studio(QWidget* parent = nullptr);
  galaxy_studio(bool mobile, QWidget* parent);
  ~galaxy_studio() override;

  const bool mobile_mode;

  // --- generation --------------------------------------------------------------------------
  int galaxy_index() const { return galaxy_index_; }
  // Frees the previous fields and builds the four fields of `galaxy_index`.
  void generate_galaxy();
  // A field under `cosmos` from parallel lists, appended to `generated_fields`.
  mesh_instance* make_field(const std::vector<QVector3D>& points,
                            const std::vector<QVector4D>& colors, const std::vector<float>& sizes,
                            float softness, float intensity,
                            galaxy_sprites::shape shape = galaxy_sprites::shape::squares);
  node3d* cosmos() const { return cosmos_; }
  camera3d* camera() const { return camera_; }
  // The fields of the last generation, in creation order (stars, dust, core glow, sky).
  const QList<QPointer<mesh_instance>>& generated_fields() const { return fields_; }
  mesh_instance* star_field() const { return star_field_; }
  mesh_instance* cloud_field() const { return cloud_field_; }
  // The world drawn (fields and camera under `cosmos`), and a handle that keeps it alive (the
  // headset draws it while the studio is open in XR).
  world3d& world() const { return *world_; }
  std::shared_ptr<world3d> world_handle() const { return world_; }
  // The drawing surface, or null when there is no OpenGL (a headless run).
  viewport_widget* surface() const { return surface_; }
  // The control that takes the space's input: the surface, or a plain control without OpenGL.
  QWidget* space() const { return space_; }

  // --- flight ------------------------------------------------------------------------------
  const galaxy_flight& flight() const { return flight_; }
  double speed() const { return flight_.speed; }
  // Writes the flight speed (clamped to the studio's own 0.5..250; a value that is not finite
  // is ignored).
  void set_speed(double value);
  bool touring() const { return flight_.touring; }

  // Ignored unless 0 <= index <= 6. Frees the mouse, regenerates, shows the choice and the
  // caption, goes to "Overview".
  Q_INVOKABLE void select_galaxy(int index);
  // Frees the mouse, stops the tour and moves to the named viewpoint (unknown: "Overview").
  Q_INVOKABLE void set_destination(const QString& name);
  Q_INVOKABLE void toggle_tour();
  // Ignored unless finite and above 0.
  Q_INVOKABLE void zoom_by(double factor);
  Q_INVOKABLE void change_speed(double factor);
  // Resets the two-finger recogniser and frees the mouse pointer.
  Q_INVOKABLE void release_mouse();
  bool mouse_captured() const { return pointer_.captured(); }
  // True while the help dialog, the overlay blocker, the Controls or Menu popup or the galaxy
  // choice's list is shown.
  bool flight_blocked() const;
  // Turns the view by a pointer movement (pixels); stops the tour.
  void look_by(const QPointF& relative);
  // Touch layout: hides or shows the top panel (the "HUD" button brings it back).
  void toggle_controls();
  // The help dialog ("About this view"), centred.
  void show_help();
  // The touch menu's "Settings / Updates".
  void request_updates();

  // Two-finger gestures: the recogniser sees every event on the space first; its notices reach
  // the three operations below (each ignored while flight is blocked).
  pinch_gesture* pinch() const { return pinch_; }
  void pinch_zoomed(double factor);
  void swipe_vertical(double pixels);
  void swipe_horizontal(double pixels);

  // --- records -----------------------------------------------------------------------------
  // The view as the session record keeps it: index, position, yaw, pitch, fov, speed, touring,
  // angle.
  Q_INVOKABLE QVariantMap capture_view_state() const;
  // Takes a saved view back with the record's clamps (galaxy_view_state::read: a position
  // beyond the flight radius is pulled back onto it, values that are not finite take their
  // defaults, pitch within ±1.5, fov within 20..90, speed within 0.5..200): the index first,
  // shown with select_galaxy (which resets the viewpoint), then the camera and flight.
  Q_INVOKABLE void restore_view_state(const QVariantMap& state);
  // --- session_participant: the record's "galaxy" key.
  QVariantMap capture() override { return capture_view_state(); }
  void restore(const QVariantMap& saved) override { restore_view_state(saved); }
  // The observation set-up the studio shows, as the galaxy observation model takes it (for a
  // journal snapshot or a mission test): `galaxy` (its name), `view` (the viewpoint the camera
  // is at, within 0.01 units, else "Overview") and `flight_speed` (clamped to the model's
  // 0.5..200, since the studio reaches 250).
  Q_INVOKABLE QVariantMap observation_parameters() const;

  // --- frame -------------------------------------------------------------------------------
  // The frame step: flight keys, the tour, the camera, the status line. Connected to the
  // game's frame loop when there is one.
  void process(double dt);

  QObject* overlay_blocker() const { return overlay_blocker_; }
  void set_overlay_blocker(QObject* blocker) { overlay_blocker_ = blocker; }
  galaxy_hud& hud() const { return *hud_; }
  // The key positions the flight reads (tests feed it like the window does).
  input_actions& keys() { return keys_; }

 signals:
  void return_to_world();
  void updates_requested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void build_scene();
  void connect_input();
  void apply_camera();
  void refresh_hud();
  bool window_input(QObject* watched, QEvent* event);
  bool space_input(QEvent* event);
  void touch_look(const QTouchEvent& event);
  void leave();
  void window_focus_lost();

  int galaxy_index_ = 0;
  galaxy_flight flight_;
  input_actions keys_;
  pointer_capture pointer_;
  QPointer<QObject> overlay_blocker_;
  pinch_gesture* pinch_ = nullptr;
  int look_finger_ = -1;  // the finger that looks, -1 for none
  QPointF look_last_;

  std::shared_ptr<world3d> world_;
  viewport_widget* surface_ = nullptr;
  QWidget* space_ = nullptr;
  QWidget* backdrop_ = nullptr;
  node3d* cosmos_ = nullptr;
  camera3d* camera_ = nullptr;
  QList<QPointer<mesh_instance>> fields_;
  QPointer<mesh_instance> star_field_;
  QPointer<mesh_instance> cloud_field_;
  std::unique_ptr<galaxy_hud> hud_;
  QPointer<frame_loop> loop_;
};
