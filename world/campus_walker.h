#pragma once
// campus_walker: one of the ten walking professionals. A kinematic capsule that follows a looped
// route of markers through the museum, campus, rooftop and mountain, sits on benches at its seat
// stops, keeps its distance from other walkers and from the player, passes slower or oncoming
// people on a free side (walker_steering), recovers when it stalls, asks the shared detour
// search (walker_path_search) for a way round when it makes no progress, and stops to greet or
// talk with the player. Its figure is an animated human with a floating name label. The chat
// reaches it as a conversation_partner.
//
// Frame: positions are world metres, y up (the walkers' parent, the exhibit root, has no
// transform of its own); "horizontal" means the x-z components. The body itself never turns:
// only the figure (`human`) turns toward where it walks, faces or sits. Right of a heading d is
// (-d.z, 0, d.x).
//
// Collision: layer value 4 (bit 2; the hub's values are bit sets: 1 solid, 2 opaque, 3 both),
// mask 1. Walkers are stopped by solid bodies and by the player (layer 1), never by each other,
// and neither the player (mask 1), the picking and sight rays (mask 2) nor the camera boom meet
// them. The detour and step rays use mask 1 too, so they see the player but not other walkers.
//
// Life: the creator sets the members below, places it (place_at) and calls start(space) once it
// hangs under the exhibit root: that joins "campus_visitors", builds the capsule, the figure and
// the label, and connects physics_process and frame_process to the frame loop
// (frame_loop::current()); tests may call both directly. The walker is freed with the exhibit.
//
// Physics step, in order: the route check (fewer than 2 markers: nothing at all), the shared
// detour queue, stair recovery, then greeting/talking (friendly approach), seated rest, or
// walking: arrival with the occupied-stop rule and seat stops, the progress watch and detour
// requests, following a detour, stall recovery and crowd steering with safe velocities.
//
// Kept on purpose where a plainer rule would go wrong:
// - the occupied-stop test compares the heights of the people near a marker with the walker's
//   own height, not the marker's (markers on the bridge and the mountain carry y 0);
// - set_route_option to another option also clears the seat stops and the detour and cancels a
//   pending search, so a resumed walker never sits at the old route's bench offsets;
// - a waypoint outside the route (after a route change) wraps into it.
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QVector3D>
#include <memory>

#include "engine/physics/kinematic_body.h"
#include "engine/render/node3d.h"
#include "professionals/conversation_partner.h"
#include "world/hub_layout.h"
#include "world/walker_presence.h"
#include "world/walker_probe.h"

class animated_human;
class label3d;
class physics_space;
class player_presence;
class walker_detour;

class campus_walker : public node3d,
                      public walker_presence,
                      public walker_probe,
                      public conversation_partner {
  Q_OBJECT
public:
  static constexpr quint32 BODY_LAYER = hub_layout::LAYER_WALKERS;  // value 4, bit 2
  static constexpr quint32 BODY_MASK = 1;
  static constexpr float CAPSULE_RADIUS = 0.27f;
  static constexpr float CAPSULE_HEIGHT = 1.7f;
  static constexpr float FLOOR_SNAP = 0.2f;
  static constexpr float MIN_PACE = 0.5f;
  static constexpr float MAX_PACE = 1.6f;
  static constexpr float ARRIVAL_DISTANCE = 0.3f;
  static constexpr float OCCUPIED_REACH = 1.6f;
  static constexpr float LEVEL_STEP = 1.0f;     // next marker this much higher or lower: a new level
  static constexpr float SAME_LEVEL = 1.3f;     // people within this height count as beside
  static constexpr float SEAT_REST_S = 8.0f;
  static constexpr float PROGRESS_S = 3.0f;
  static constexpr float PROGRESS_M = 0.35f;
  static constexpr float DETOUR_TAKE_M = 2.0f;
  static constexpr float DETOUR_POINT_M = 0.22f;
  static constexpr float STALL_SPEED = 0.08f;
  static constexpr float STALL_S = 1.4f;
  static constexpr float RECOVERY_S = 0.9f;
  static constexpr float RECOVERY_TURN = 1.15f;
  static constexpr float GREETING_LEAVE_M = 2.6f;
  static constexpr float GREETING_STOP_M = 1.4f;
  static constexpr float GREETING_SPEED = 0.8f;
  static constexpr float WAVE_S = 2.5f;
  static constexpr float LABEL_HEIGHT = 2.05f;
  static constexpr float LABEL_RANGE = 14.0f;
  static constexpr int LABEL_FONT_SIZE = 20;

  explicit campus_walker(const QString& name = QStringLiteral("CampusWalker"),
                         node3d* parent = nullptr);
  ~campus_walker() override;

  // --- set by the creator before start ---
  QList<QVector3D> route;
  QList<QList<QVector3D>> route_options;
  int waypoint = 1;
  QString shirt_color = QStringLiteral("68a99b");
  QString model_variant = QStringLiteral("male");
  QString outfit = QStringLiteral("professional");
  QHash<int, QVector3D> seat_stops;  // route index -> seat offset in the figure's frame
  QString visitor_name = QStringLiteral("Visitor");
  QString occupation = QStringLiteral("Science educator");
  QString profession_id = QStringLiteral("doctor");
  QVariantMap identity;

  float pace() const { return pace_; }
  void set_pace(float value);  // clamped to 0.5..1.6
  int route_option() const { return route_option_; }
  // Takes option `value` as the route. Another option than the current one also clears the seat
  // stops and the detour and cancels a pending search. Out-of-range values are ignored.
  void set_route_option(int value);

  // --- read and written while it runs ---
  bool sitting = false;
  bool talking = false;
  bool greeting = false;
  QPointer<QObject> social_player;  // a member of "campus_players"
  double greeting_elapsed = 0.0;
  QPointer<animated_human> human;
  QPointer<label3d> label;

  // --- internal state (public for the steering and tests) ---
  double rest_remaining = 0.0;
  QVector3D seat_offset;
  float seat_facing = 0.0f;
  QPointer<campus_walker> passing_visitor;
  QPointer<QObject> passing_player;
  int passing_side = 1;  // +1 pass on the right of the heading, -1 on the left
  double stalled_for = 0.0;
  double recovery_for = 0.0;
  QList<QVector3D> detour;
  double progress_elapsed = 0.0;
  float progress_distance = 0.0f;  // infinite until the first watch
  int progress_waypoint = -1;
  std::shared_ptr<walker_detour> pending_detour;

  void start(physics_space* space);
  bool is_started() const { return started_; }
  // A jump (spawn, resume): position set, velocity zero, interpolation reset.
  void place_at(const QVector3D& at);

  void begin_greeting(QObject* player);
  void end_greeting();
  void cancel_pending_detour();

  void physics_process(double dt);
  void frame_process(double alpha);

  kinematic_body& body() { return body_; }
  QVector3D position_now() const { return body_.position(); }
  // Horizontal velocity of the last step (what it actually moved, per second).
  QVector3D horizontal_velocity() const { return horizontal_velocity_; }
  float measured_speed() const { return measured_speed_; }
  // The figure's yaw (radians about +y; 0 faces +z).
  float figure_yaw() const { return figure_yaw_; }
  // A fixed number per walker, larger for later ones: the tie-break of two walkers on one spot.
  quint64 instance_id() const { return instance_id_; }
  // The unit horizontal direction toward its current marker (zero when on it).
  QVector3D route_heading() const;

  // The members of "campus_players" (reach them through presence_of, null for anything that is
  // not a player), and the other walkers of "campus_visitors".
  static QList<QObject*> player_objects();
  static player_presence* presence_of(QObject* player);
  QList<campus_walker*> other_walkers() const;

  // walker_presence
  QVector3D presence_position() const override { return body_.position(); }
  bool is_seated() const override { return sitting; }
  // conversation_partner (what the chat reads and sets)
  QString partner_name() const override { return visitor_name; }
  QString partner_occupation() const override { return occupation; }
  QString partner_profession_id() const override { return profession_id; }
  bool partner_talking() const override { return talking; }
  void set_partner_talking(bool value) override { talking = value; }
  // walker_probe
  QObject* probe_object() override { return this; }
  bool probe_in_tree() const override;
  const kinematic_body& probe_body() const override { return body_; }
  bool detour_clear(const QVector3D& point) const override;

private:
  void build_figure();
  void walk(float dt);
  void sit_step(float dt);
  void friendly_approach(float dt);
  bool arrive(QVector3D& d);
  bool stop_occupied(const QVector3D& marker) const;
  // Slide-moves with `horizontal` plus the vertical rule and measures the step.
  void move(const QVector3D& horizontal, float dt);
  void turn_figure(const QVector3D& direction, float weight);
  void turn_figure_to(float yaw, float weight);
  void place_label();

  kinematic_body body_;
  bool started_ = false;
  float pace_ = 1.25f;
  int route_option_ = 0;
  float figure_yaw_ = 0.0f;
  float measured_speed_ = 0.0f;
  QVector3D horizontal_velocity_;
  quint64 instance_id_ = 0;
};
