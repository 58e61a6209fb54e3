#pragma once
// world_view: the one 3D stage of the game, built on workspace.
//
// It owns the player (through the player_body seam: the explorer is created by the hall builder
// and handed over with set_explorer) and one exhibit tree that show_activity discards and
// rebuilds: the hub (museum hall, campus, rooftop, mountain, walkers) or one studio's exhibit.
// Exhibit builders of later stages are plugged in by activity id (set_activity_builder); an
// activity with no builder shows its bare stage (the star canopy, the hub's gallery trim, the
// gear pair of the gear studio) with its complete camera preset. The hub's builder (hub_world)
// and the lighting are installed on construction, without a player; hub_world::install(view,
// hooks) adds the player factory and the walkers (the game's scene "scenes/simulation_studio"
// gives it the explorer), set_activity_builder("hub", nullptr) brings back the bare hall.
//
// It reports to the application controller through six signals, all emitted synchronously:
// a handler may replace the whole exhibit before the emitting call goes on, so the emitting
// operations touch nothing of the exhibit afterwards.
//
//   station_entered(id)                 a station or exhibit was chosen in the hub
//   object_selected(title, explanation) a studio part was picked (and biology lab actions)
//   visitor_talk_requested(visitor)     a professional was picked (the walker QObject)
//   biology_lab_action(action)          a "lab_"/"bio_" control of the biology lab
//   xr_studio_action(action)            an "xr_" button of the XR panels
//   hover_changed(prompt)               the hover prompt (and short messages) while in the hub
//
// Frames: connect frame_loop::frame_step to process(). Input: the surface widget hands its
// events to _input_workspace and its size to set_control_size. No display is needed for any of
// it; only drawing the viewport needs GL.
//
// Conventions: metres, y up, radians; at yaw 0 the orbit camera looks along -z. Collision layer
// values: 1 solid, 2 opaque (blocks picking, sight and the camera boom), 3 both, 4 walkers.
// Colours are six-digit hexadecimal RGB texts.
#include <QHash>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "engine/render/label3d.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/multi_mesh_instance.h"
#include "engine/render/standard_material.h"
#include "world/bench_seat.h"
#include "world/pickable_entry.h"
#include "world/workspace.h"

Q_DECLARE_METATYPE(QPointer<QObject>)

class pinch_gesture;
class player_body;
class xr_layer;
class static_body_node;
class QMouseEvent;
class QTouchEvent;
class QWheelEvent;

class world_view : public workspace {
  Q_OBJECT
public:
  static constexpr float EXHIBIT_REACH = 40.0f;
  static constexpr float SKY_STAR_DISTANCE = 1500.0f;
  static constexpr float PROFESSIONAL_REACH = 3.5f;
  static constexpr float BENCH_REACH = 3.0f;
  static constexpr float BENCH_OCCUPIED_DISTANCE = 0.8f;
  static constexpr float TALK_CONE_COS = 0.35f;
  static constexpr float CAPTION_PIXEL_SIZE = 0.014f;
  static constexpr int STAR_COUNT = 360;
  static constexpr quint64 STAR_SEED = 42017;
  // How long a short message (occupied bench, nobody to talk to) stays on the toast line before
  // the hover prompt may replace it, in seconds of frame time.
  static constexpr double MESSAGE_HOLD_S = 3.0;

  static const QStringList METAL_COLOURS;
  static const QString MESSAGE_BENCH_OCCUPIED;
  static const QString MESSAGE_NOBODY_TO_TALK;

  explicit world_view(QObject* parent = nullptr);
  ~world_view() override;

  // --- fields (public: the controller, travel, autosave and builders use them) ---
  node3d* exhibit = nullptr;
  QList<pickable_entry> pickables;
  QString activity = QStringLiteral("hub");
  float goal_yaw = 0.0f;
  float goal_pitch = -0.65f;
  float goal_distance = 18.0f;
  QVector3D goal_target;
  bool dragging = false;
  QPointF press_position;
  QPointer<mesh_instance> focus_ring;
  QPointer<node3d> followed;
  QString orbit_focus_id;
  bool orbit_rotate_drag = true;
  QVariantMap moving;
  QVariantList flow_paths;
  QHash<QString, std::shared_ptr<standard_material>> material_cache;
  player_body* explorer = nullptr;
  bool walk_mode = true;
  // The view's own two-finger gesture recogniser (a child object): consulted first by the touch
  // input; its zoomed() reaches mobile_pinch_zoom. The touch controls reset it while blocked.
  pinch_gesture* pinch = nullptr;
  bool touch_ui = false;
  int view_mode = 0;
  int character_view_mode = 0;
  QString area_view_id;
  std::optional<pickable_entry> hovered;
  int talk_touch_index = -1;
  QPointF talk_touch_origin;
  qint64 talk_touch_started = 0;
  QList<QPointer<label3d>> captions;
  QPointer<node3d> campus_door;
  QPointer<static_body_node> campus_door_collision;
  QPointer<mesh_instance> roof_deck;
  QPointer<static_body_node> roof_body;
  QList<bench_seat> benches;
  bool immersive_xr = false;
  QList<pickable_entry> xr_pickables;
  // The headset's rig and input (xr_layer: origin, head camera, hands, panels); made by
  // configure_immersive_xr, null before.
  xr_layer* xr = nullptr;
  double robotics_display_time = 0.0;
  QPointer<multi_mesh_instance> star_canopy;
  // Last pointer position over the control (pixels), for the hover ray with a free mouse.
  QPointF pointer_position;

  // --- seams for the later builders ---
  using activity_builder = std::function<void(world_view&)>;
  // Plugs in the exhibit builder of an activity id (replacing the bare stage).
  void set_activity_builder(const QString& id, activity_builder builder);
  // Outdoor / indoor lighting of the hub and the studios.
  std::function<void(world_view&, bool outdoors)> configure_lighting;
  // Poses the hall's demonstration arm (shoulder and elbow in degrees, link lengths, grip).
  std::function<void(world_view&, double shoulder_deg, double elbow_deg, double upper_m,
                     double fore_m, bool grip_open)>
      update_robot_arm_pose;
  // The player created by the hall builder; the view does not own it (it lives under `world`).
  void set_explorer(player_body* player);
  // The parameters of the application controller's current model (robot link lengths, the
  // lab's resources), read by present(); empty when unset.
  std::function<QVariantMap()> current_model_parameters;

  // --- start, exhibit, activity ---
  void start() override;
  void clear_exhibit();
  void show_activity(const QString& id);
  void build_starfield();
  void build_gallery_details();
  void home_camera();
  // The gear studio's stage: the pair under the world, its stage and the camera goals.
  void build_gears(int driver, int driven, bool connected);
  // The studio stages the controller rebuilds or refits (see the stage classes).
  void fit_gravity(double height_value, double velocity, double g);
  void build_molecule(const QString& id);
  void build_circuit(const QString& topology = QStringLiteral("series"));
  void inspect_orbital_body(int index);
  // Maps the current model's measurements onto the exhibit, every frame (exhibit_presenter).
  void present(const QVariantMap& values);

  // --- materials and builders ---
  std::shared_ptr<standard_material> mat(const QString& color, bool glowing = false);
  mesh_instance* sphere(node3d* parent, const QVector3D& position, float radius,
                        const QString& color);
  mesh_instance* box(node3d* parent, const QVector3D& position, const QVector3D& dimensions,
                     const QString& color);
  mesh_instance* cylinder(node3d* parent, const QVector3D& position, float radius, float height,
                          const QString& color);
  mesh_instance* ring(node3d* parent, const QVector3D& position, float radius,
                      const QString& color, float thickness = 0.025f);
  mesh_instance* tube(node3d* parent, const QVector3D& a, const QVector3D& b, float radius,
                      const QString& color);
  label3d* caption(node3d* parent, const QString& text_value, const QVector3D& at,
                   const QString& color = QStringLiteral("d7eff4"), int font_size = 30);
  // `register` of the exhibit builders. Returns the appended entry, so the caller can add a
  // visitor or seat or change center_offset (the reference is valid until the next append).
  pickable_entry& register_pickable(node3d* node, float radius, const QString& id,
                                    const QString& title, const QString& description);

  // --- collision builders ---
  static_body_node* solid_box(const QVector3D& at, const QVector3D& dimensions);
  static_body_node* solid_base(const QVector3D& at, float radius);
  static_body_node* solid_pedestal(node3d* parent, float radius, const QString& trim,
                                   const QString& top_trim, const QVector3D& at = QVector3D());

  // --- XR (the behaviour is xr_layer's and biology_lab's; these do nothing outside XR or
  // without their lab) ---
  // Switches the view to the headset, once per run; a second call does nothing.
  void configure_immersive_xr();
  void build_xr_activity_controls();
  void build_xr_galaxy_controls();
  void set_xr_control_status(const QString& message);
  void make_xr_studio_spawn(const QString& id);
  void make_biology_lab_spawn();
  void set_biology_lab_lesson(int step_index);
  void set_biology_lab_message(const QString& message);

  // --- cameras ---
  // The parts of the control (pixels) that no 2D layer covers, largest first, set by the
  // application controller whenever its layers move. A studio's exhibit is framed in one of
  // them: the orbit camera's lens zooms and shifts the preset's picture so the whole exhibit
  // shows in the clear area where it comes out largest (the hub and XR keep the plain lens).
  // The lens eases toward a new framing like the camera goals; a new exhibit is framed at once.
  QList<QRectF> clear_areas;
  float goal_lens_zoom = 1.0f;
  QPointF goal_lens_shift;
  void set_clear_areas(const QList<QRectF>& areas);
  // Frames the current exhibit as seen from the camera goals (`snap`: the lens takes the new
  // framing now rather than easing to it).
  void frame_exhibit(bool snap);
  camera3d* active_camera() const;
  bool is_immersive_xr() const { return immersive_xr; }
  // Vertical field of view of the orbit camera, degrees.
  static constexpr float ORBIT_FOV_DEG = 50.0f;

  // --- frame step and input ---
  void process(double dt);
  bool _input_workspace(QEvent* event) override;
  void pan_view(const QPointF& relative, const QPointF& at = QPointF());
  // One finger of a touch event, in control pixels.
  struct touch_point {
    enum class phase { down, moved, up, still };
    int id = 0;
    phase state = phase::still;
    QPointF position;
    QPointF last_position;
  };
  // The touch part of the pointer input (QTouchEvents are turned into this). `cancelled`: the
  // platform cancelled the whole touch; `timestamp_ms` is the event's time.
  bool touch_input(const QList<touch_point>& points, bool cancelled, qint64 timestamp_ms);
  // The window lost focus: the gesture recogniser forgets its fingers.
  void focus_lost();

  // --- picking and selection ---
  std::optional<pickable_entry> ray_hit(const QVector3D& origin, const QVector3D& direction,
                                        float reach);
  bool pick_at(const QPointF& position_value);
  // Acts on a copy of `hit` (taken by value on purpose).
  bool select_hit(std::optional<pickable_entry> hit);
  bool talk_to_nearby_professional();
  void zoom_view(float factor);
  void mobile_pinch_zoom(float factor);
  void fit_solar_system();
  void recover_solar_camera();

  // --- view modes, interaction, hub snapshot ---
  void set_walk_mode(bool value);
  void cycle_view();
  QString view_label() const;
  void update_hover();
  void interact_hovered();
  std::optional<pickable_entry> interaction_hit();
  std::optional<bench_seat> matching_bench(const QVector3D& at, const QString& bench_id = QString());
  QVariantMap hub_snapshot();
  bool restore_hub_snapshot(const QVariantMap& snapshot);
  void teleport_player(const QVector3D& at, float facing = 0.0f);

  // A short message for the toast line that the next hover prompts must not overwrite at once.
  void show_message(const QString& message);
  // The same hold for a message that another part of the game has put on the toast line.
  void hold_prompts();
  // Frame time seen so far (seconds); the clock of the message hold.
  double view_clock() const { return view_clock_; }

  // Nodes kept in `moving` are held weakly: store them with node_value, read them with node_of
  // (null once the node is gone; plain QObject* values are read too).
  static QVariant node_value(QObject* node);
  static node3d* node_of(const QVariant& value);

  // Whether `node` still hangs in this view's scene tree.
  bool in_tree(const node3d* node) const;

signals:
  void station_entered(const QString& id);
  void object_selected(const QString& title, const QString& explanation);
  void visitor_talk_requested(QObject* visitor);
  void biology_lab_action(const QString& action);
  void xr_studio_action(const QString& action);
  void hover_changed(const QString& prompt);

private:
  void emit_hover(const QString& prompt);
  bool hub_walking() const;
  void ease_camera(double dt);
  void update_door(double dt);
  void update_captions();
  void rotate_goal(const QPointF& relative);
  bool handle_mouse_walking(QEvent* event);
  bool emulate_touch(QEvent* event);
  bool handle_mouse_orbit(QEvent* event);
  QPointF to_viewport(const QPointF& control_point) const;
  QVector3D line_of_sight(const camera3d* cam) const;
  bool sight_blocked(const QVector3D& from, const QVector3D& to, quint32 mask,
                     const physics_body* allowed = nullptr) const;
  float player_distance_to(const QVector3D& p) const;

  std::map<QString, activity_builder> builders_;
  double view_clock_ = 0.0;
  double message_hold_until_ = -1.0;
  bool door_blocking_ = true;
};
