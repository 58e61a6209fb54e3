#pragma once
// realistic_character_rig: lets the eight joint pivots of an animated human drive the skeleton
// of a realistic skinned character, and keeps the character's feet on the ground.
//
// Set-up (configure): straightens the arms and legs into a neutral standing rest, binds the
// pivots to the bones "Bip01 L|R Thigh|Calf|UpperArm|Forearm" (L for side +1, R for side -1),
// and picks the skinned vertices lower than 0.2 m as sole samples. Then, every frame (at a rate
// that falls with the viewing camera's distance: every frame within 18 m, 30 times a second
// within 40 m, 10 beyond), apply_pose turns each bone by its pivot's rotation, expressed in the
// bone's own frame, and raises or lowers the character so that its lowest sole sample stands on
// the human's origin (or, while seated, keeps the rest offset). An unchanged pose costs one
// comparison and touches no bone.
//
// The animated human creates one rig per realistic body as its own child and frees it with the
// body. The viewing camera is shared by every rig (set_viewing_camera, normally the world view's
// current camera); without one, every frame updates.
#include <QList>
#include <QPointer>
#include <QQuaternion>
#include <QString>
#include <QVector3D>
#include <QVector4D>
#include <vector>

#include "engine/render/node3d.h"

class animated_human;
class camera3d;
class skeleton3d;

class realistic_character_rig : public node3d {
  Q_OBJECT
 public:
  explicit realistic_character_rig(const QString& name = QStringLiteral("CharacterRig"),
                                   node3d* parent = nullptr);
  ~realistic_character_rig() override;

  // "Bip01 L Thigh" for ("hip", 1), "Bip01 R Forearm" for ("elbow", -1), ...
  static QString bone_name(const QString& joint, int side);
  // The first skeleton anywhere under `root`, or null.
  static skeleton3d* find_skeleton(const node3d* root);
  // Whether `model` has a skeleton with all eight bones.
  static bool has_rig_bones(const node3d* model);

  static void set_viewing_camera(camera3d* camera);
  static camera3d* viewing_camera();

  // Set-up, called once by the animated human after it placed the model. Joins the frame loop
  // (frame_loop::current()) when there is one.
  void configure(animated_human* owner_animator, node3d* source);
  // Leaves the frame loop (the body is being replaced).
  void stop();

  // Applies the pivots; false when nothing changed since the last call (no bone touched).
  bool apply_pose();
  // The throttled update of one frame; `camera` may be null.
  void frame_update(double dt, const camera3d* camera);
  // Interval between updates for a squared camera distance.
  static double update_interval(double distance_squared);

  // The lowest skinned height of the sole samples in the human's frame (0 without samples).
  float sole_height() const;

  QPointer<animated_human> animator;
  QPointer<node3d> character;
  QPointer<skeleton3d> skeleton;
  QStringList keys;  // binding order: side -1 then 1; hip, knee, shoulder, elbow
  QList<int> bones;
  QList<QQuaternion> neutral;
  QList<QQuaternion> frames;
  std::vector<int> sole_bones;
  std::vector<int> sole_slots;
  std::vector<QVector4D> sole_points;
  std::vector<float> sole_weights;
  std::vector<int> sole_ends;
  float standing_offset = 0.0f;
  QList<QQuaternion> previous_pose;
  bool previous_seated = false;
  bool has_previous = false;
  double distant_elapsed = 0.0;
  int pose_updates = 0;  // poses actually applied (bones touched)

 private:
  void straighten(const QString& upper, const QString& lower, const QVector3D& target);
  QMatrix4x4 body_frame_of(const node3d* node) const;
  void collect_soles();
  void on_frame_step(double dt);

  QMetaObject::Connection frame_connection_;
};
