#pragma once
// Fixtures of the hub tests: a stand-in player (what the view needs of the explorer, nothing
// more), a stand-in walker for the door rule, and a view with the hub installed.
#include <QString>
#include <QVector3D>
#include <memory>

#include "engine/render/camera3d.h"
#include "engine/render/node3d.h"
#include "world/player_body.h"
#include "world/walker_presence.h"

class test_player : public player_body {
public:
  test_player() : node_(new node3d(QStringLiteral("TestPlayer"))), eye_(new camera3d("Eye", node_)) {
    eye_->set_position(QVector3D(0, 1.6f, 0));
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
  QString character_name() const override { return QStringLiteral("Tester"); }
  void set_character_variant(const QString&) override {}
  void set_character_identity(const QString&, const QString&) override {}

private:
  node3d* node_;  // owned by the world once the view adopts it
  camera3d* eye_;
  QVector3D angles_;
  bool enabled_ = true;
};

class test_walker : public node3d, public walker_presence {
public:
  using node3d::node3d;
  QVector3D presence_position() const override { return world_position(); }
  bool is_seated() const override { return false; }
};
