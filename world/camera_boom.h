#pragma once
// camera_boom: a spring-arm that carries a camera at `spring_length` metres behind its pivot
// (along its local +z, so the camera looks along the boom's -z). Each update casts a sphere of
// `probe_radius` from the pivot toward the wanted camera place against the bodies of
// `collision_mask` (the excluded bodies, such as the owner's own capsule, are never met) and
// pulls the camera in front of the first one, keeping `margin` metres from it.
//
// The boom's own rotation holds the look (x pitch, y yaw); set_look applies both.
#include <QList>
#include <QPointer>

#include "engine/render/node3d.h"

class physics_body;
class physics_space;

class camera_boom : public node3d {
  Q_OBJECT
 public:
  explicit camera_boom(const QString& name = QStringLiteral("CameraBoom"),
                       node3d* parent = nullptr);

  float spring_length = 0.0f;
  float margin = 0.15f;
  float probe_radius = 0.15f;
  quint32 collision_mask = 2;
  QList<const physics_body*> excluded;
  // The node placed at the end of the arm (normally the camera).
  QPointer<node3d> end;

  float pitch() const { return pitch_; }
  float yaw() const { return yaw_; }
  void set_look(float pitch, float yaw);
  void set_pitch(float value) { set_look(value, yaw_); }
  void set_yaw(float value) { set_look(pitch_, value); }

  // Places `end` for the current length; with a space, pulled in by what blocks the arm.
  // Returns the length used.
  float update(const physics_space* space);
  float current_length() const { return current_length_; }

 private:
  float pitch_ = 0.0f;
  float yaw_ = 0.0f;
  float current_length_ = 0.0f;
};
