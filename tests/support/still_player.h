#pragma once
// A stand-in player for tests and benchmarks: what the world view needs of the explorer and
// nothing more. A body node with an eye camera 1.6 m up, placed by hand; it never moves, sits or
// captures the mouse. The view adopts the body node into its world.
#include <QPointF>
#include <QString>
#include <QVector3D>

#include "engine/render/camera3d.h"
#include "engine/render/node3d.h"
#include "world/player_body.h"

class still_player : public player_body {
public:
  static constexpr float EYE_HEIGHT = 1.6f;

  explicit still_player(const QString& name = QStringLiteral("TestPlayer"), QString display_name = "Tester")
      : node_(new node3d(name)), eye_(new camera3d("Eye", node_)), display_name_(std::move(display_name)) {
    eye_->set_position(QVector3D(0, EYE_HEIGHT, 0));
  }

  // Puts the eye at `eye_at`, looking at `look`.
  void stand(const QVector3D& eye_at, const QVector3D& look) {
    node_->set_world_position(eye_at - QVector3D(0, EYE_HEIGHT, 0));
    eye_->set_position(QVector3D(0, EYE_HEIGHT, 0));
    eye_->look_at(look);
  }

  node3d* body_node() const override { return node_; }
  const physics_body* collision_body() const override { return nullptr; }
  camera3d* eye() const override { return eye_; }
  QVector3D global_position() const override { return node_->world_position(); }
  void place_at(const QVector3D& at) override { node_->set_world_position(at); }
  void stop() override {}
  QVector3D rotation_angles() const override { return angles_; }
  void set_rotation_angles(const QVector3D& a) override {
    angles_ = a;
    node_->set_rotation_euler(a);
  }
  void reset_motion_smoothing() override {}
  bool is_enabled() const override { return enabled_; }
  void set_enabled(bool v) override { enabled_ = v; }
  bool is_captured() const override { return false; }
  void capture(bool) override {}
  void look(const QPointF&) override {}
  bool is_sitting() const override { return false; }
  void sit_at(const QVector3D&, float) override {}
  void stand_up() override {}
  QVector3D seated_offset() const override { return {}; }
  float look_pitch() const override { return 0; }
  void set_look_pitch(float) override {}
  float boom_yaw() const override { return 0; }
  void set_boom_yaw(float) override {}
  void set_boom_pitch(float) override {}
  void set_third_person(bool) override {}
  void set_body_visible(bool) override {}
  QString character_variant() const override { return QStringLiteral("female"); }
  QString character_profession() const override { return QStringLiteral("scientist"); }
  QString character_name() const override { return display_name_; }
  void set_character_variant(const QString&) override {}
  void set_character_identity(const QString&, const QString&) override {}

private:
  node3d* node_;  // owned by the world once the view adopts it
  camera3d* eye_;
  QString display_name_;
  QVector3D angles_;
  bool enabled_ = true;
};
