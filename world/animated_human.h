#pragma once
// animated_human: the 3D body of every person (the player's avatar, the walking professionals,
// the character previews). It picks a body model, dresses it for a profession and an identity,
// and animates it procedurally through eight joint pivots: gait, blink, a waving greeting and a
// seated pose.
//
// Body models (loaded by path, both kinds our own):
//   realistic  assets/characters/realistic/<name>.glb (or .gltf), four per variant
//              (REALISTIC_MODELS); a skinned character whose skeleton the pivots drive through
//              realistic_character_rig, with a lighter body for far views ("BodyFar", drawn
//              beyond DETAIL_DISTANCE in place of "Body"). A model that does not load falls
//              back silently.
//   stylised   the scenes "assets/campus/visitor" (male) and "assets/campus/visitor_woman"
//              (female) of the scene registry (stylised_body registers them on first use). If
//              even that scene cannot be built the body is an empty node: never a crash.
//
// Frame: the node's own frame, metres, +y up, origin at the feet, facing +z; side +1 is +x.
// Joint pivots are keyed "hip-1", "hip1", "knee-1", ..., "elbow1" (joint name + side).
//
// Lifecycle: set model_variant, outfit, profession_id, identity and shirt_color, then call
// enter_tree() once the node has its place (the scene's "entering the tree"); it builds the
// body. After that, set_model_variant and configure_identity rebuild the whole body; the old
// body (and its rig) is detached at once and freed at the end of the frame.
//
// Animation: the owner calls animate_motion (or animate_seated) every physics step, and
// wave_hello after it while greeting. Joint angles are eased, so poses blend over a few steps;
// pass dt = 10 to snap.
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector3D>

#include "engine/render/node3d.h"

class realistic_character_rig;

class animated_human : public node3d {
  Q_OBJECT
 public:
  static const QHash<QString, QStringList> REALISTIC_MODELS;
  static constexpr const char* REALISTIC_FOLDER = "assets/characters/realistic/";
  static const QStringList JOINT_NAMES;  // hip, knee, shoulder, elbow
  // Beyond this camera distance (metres) a realistic model's "BodyFar", when it has one, is
  // drawn instead of its "Body".
  static constexpr float DETAIL_DISTANCE = 18.0f;

  explicit animated_human(const QString& name = QStringLiteral("AnimatedHuman"),
                          node3d* parent = nullptr);
  ~animated_human() override;

  // Owner settings (read by enter_tree and every rebuild).
  QString model_variant = QStringLiteral("male");
  QString outfit = QStringLiteral("professional");
  QString profession_id;
  QVariantMap identity;
  QColor shirt_color{0x26, 0x36, 0x4e};

  // State (read by the walkers, the player, the rig and the preview).
  QPointer<node3d> visual;
  QHash<QString, QPointer<node3d>> joints;
  double phase = 0.0;
  double gait_speed = 0.0;
  double greeting_phase = 0.0;
  double blink_clock = 0.0;
  QList<QPointer<node3d>> blink_parts;
  QList<QVector3D> blink_scales;
  QPointer<realistic_character_rig> realistic_rig;
  bool seated_pose = false;

  static QString joint_key(const QString& joint, int side) { return joint + QString::number(side); }

  // Builds the body the first time; later calls do nothing.
  void enter_tree();
  bool is_in_tree() const { return in_tree_; }
  void rebuild_model();

  void set_model_variant(const QString& value);
  void configure_identity(const QString& profession, const QVariantMap& appearance = {});

  void animate_motion(double speed, double dt);
  void animate_seated(const QVector3D& offset, double dt);
  void wave_hello(double dt);

  // The current Euler angles (x pitch, y yaw, z roll; radians) of a joint pivot.
  QVector3D joint_angles(const QString& key) const { return angles_.value(key); }
  // The body's lean about x (radians).
  double lean() const { return lean_; }

  // Which realistic model a body would use: index into the variant's list, and its path
  // (without extension).
  static int realistic_model_index(const QString& profession_id, const QVariantMap& identity);
  static QString realistic_model_name(const QString& variant, const QString& profession_id,
                                      const QVariantMap& identity);
  // Shows `model` (a loaded character, taken over) as the realistic body: the body node
  // "ProfessionalCharacter" recording `source_asset`, the model as "TexturedHuman" turned by
  // π/2, the eight pivots and the rig. A model without the rig's eight bones is deleted and
  // refused (false). try_realistic uses it after loading; tests hand it fixtures.
  bool use_realistic_model(node3d* model, const QString& source_asset);
  // "realistic" or "stylised" (the kind of the current body), "" without one.
  QString body_kind() const { return body_kind_; }

 private:
  bool try_realistic();
  void build_stylised();
  void make_joints(bool stylised);
  void apply_shirt_colour();
  void apply_identity();
  void add_profession_details(bool stylised);
  void collect_blink_parts();
  void blink_step(double dt);
  void set_angles(const QString& key, const QVector3D& angles);
  void ease_joint(const QString& key, const QVector3D& goal, double weight);
  void free_body();

  bool in_tree_ = false;
  QString body_kind_;
  QHash<QString, QVector3D> angles_;
  double lean_ = 0.0;
  int instance_number_ = 0;
};
