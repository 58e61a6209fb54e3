#pragma once
// A small host for the world view: a player and walkers that honour the seams the view uses,
// and a recorder of the view's six signals. Nothing here draws.
#include <QPointer>
#include <QStringList>
#include <memory>

#include "engine/render/camera3d.h"
#include "engine/render/node3d.h"
#include "world/player_body.h"
#include "world/walker_presence.h"
#include "world/world_view.h"

class test_player : public player_body {
public:
  explicit test_player(node3d* parent);

  node3d* body_node() const override { return body; }
  const physics_body* collision_body() const override { return nullptr; }
  camera3d* eye() const override { return eye_camera; }
  QVector3D global_position() const override { return body->world_position(); }
  void place_at(const QVector3D& at) override { body->set_world_position(at); }
  void stop() override { ++stops; }
  QVector3D rotation_angles() const override { return angles; }
  void set_rotation_angles(const QVector3D& a) override;
  void reset_motion_smoothing() override { ++smoothing_resets; }
  bool is_enabled() const override { return enabled; }
  void set_enabled(bool v) override { enabled = v; }
  bool is_captured() const override { return captured; }
  void capture(bool v) override { captured = v && enabled; }
  void look(const QPointF& relative) override { looked += relative; }
  bool is_sitting() const override { return sitting; }
  void sit_at(const QVector3D& approach, float facing) override;
  void stand_up() override;
  QVector3D seated_offset() const override { return QVector3D(0, -0.39f, -1.1f); }
  float look_pitch() const override { return pitch; }
  void set_look_pitch(float v) override;
  float boom_yaw() const override { return boom_yaw_value; }
  void set_boom_yaw(float v) override { boom_yaw_value = v; }
  void set_boom_pitch(float v) override { boom_pitch_value = v; }
  void set_third_person(bool v) override { third_person = v; }
  void set_body_visible(bool v) override { body_visible = v; }
  QString character_variant() const override { return variant; }
  QString character_profession() const override { return profession; }
  QString character_name() const override { return name; }
  void set_character_variant(const QString& v) override;
  void set_character_identity(const QString& n, const QString& p) override;

  // Turns the whole body (and eye) to face `yaw` with the eye pitched by `eye_pitch`.
  void face(float yaw, float eye_pitch = 0.0f);

  node3d* body = nullptr;
  camera3d* eye_camera = nullptr;
  QVector3D angles;
  bool enabled = false, captured = false, sitting = false, third_person = false;
  bool body_visible = false;
  float pitch = 0.0f, boom_yaw_value = 0.0f, boom_pitch_value = 0.0f;
  QString variant = "female", profession = "teacher", name = "Alex";
  QPointF looked;
  int stops = 0, smoothing_resets = 0;
};

// A professional: a node in the group "campus_visitors".
class test_walker : public node3d, public walker_presence {
  Q_OBJECT
public:
  explicit test_walker(node3d* parent, const QVector3D& at);
  ~test_walker() override;
  QVector3D presence_position() const override { return world_position(); }
  bool is_seated() const override { return seated; }
  bool seated = false;
};

// Records every signal of a view, as "name:argument" texts in order.
class signal_log : public QObject {
  Q_OBJECT
public:
  explicit signal_log(world_view* view);
  QStringList events;
  QList<QPointer<QObject>> visitors;
  QStringList hovers() const;
  void clear() { events.clear(); visitors.clear(); }
};

// A started view with a player placed in the hub.
struct view_host {
  view_host();
  world_view view;
  std::unique_ptr<test_player> owned_player;
  test_player* player = nullptr;
  signal_log log{&view};
  // Runs `frames` frames of 1/60 s.
  void frames(int count, double dt = 1.0 / 60.0);
};
