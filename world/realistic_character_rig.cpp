/*
 * Copies the joint rotations of an animated human onto the bones of a skinned skeleton and shifts
 * the character vertically to fit. configure records each bone's neutral rotation and its axes in
 * the body's frame, in lists that share one index, and gathers the low vertices. After that each
 * frame step goes through frame_update, which decides whether enough time has passed, to
 * apply_pose, which turns the bones first and measures the soles afterwards. That order matters,
 * because sole_height reads the bones' current transforms.
 */
#include "world/realistic_character_rig.h"

#include <QMatrix3x3>
#include <algorithm>
#include <limits>

#include "engine/core/frame_loop.h"
#include "engine/render/camera3d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/skeleton3d.h"
#include "world/animated_human.h"

namespace {

// A QPointer turns null when the camera is destroyed, after which the rigs update on every frame
// step instead of reading a dead object.
QPointer<camera3d> shared_camera;

// The rotation part of a transform, orthonormalised (scale and shear removed).
QQuaternion orientation_of(const QMatrix4x4& m) {
  // Gram-Schmidt: x is kept, y loses its part along x, and z comes from their cross product, so
  // the result is a right-handed rotation even if the input was scaled or sheared.
  QVector3D x = m.column(0).toVector3D();
  QVector3D y = m.column(1).toVector3D();
  x.normalize();
  y = (y - QVector3D::dotProduct(y, x) * x).normalized();
  const QVector3D z = QVector3D::crossProduct(x, y);
  QMatrix3x3 r;
  for (int i = 0; i < 3; ++i) {
    r(i, 0) = x[i];
    r(i, 1) = y[i];
    r(i, 2) = z[i];
  }
  return QQuaternion::fromRotationMatrix(r).normalized();
}

// Visits descendants depth first, each parent before its children; the root itself is not visited.
template <typename F>
void for_each_node(const node3d* root, F&& f) {
  for (node3d* child : root->children()) {
    f(child);
    for_each_node(child, f);
  }
}

}  // namespace

realistic_character_rig::realistic_character_rig(const QString& name, node3d* parent)
    : node3d(name, parent) {}

realistic_character_rig::~realistic_character_rig() {
  stop();
}

// Every joint name other than hip, knee and shoulder gives the forearm, and a side of 0 or less
// gives the right.
QString realistic_character_rig::bone_name(const QString& joint, int side) {
  QString bone;
  if (joint == QLatin1String("hip"))
    bone = QStringLiteral("Thigh");
  else if (joint == QLatin1String("knee"))
    bone = QStringLiteral("Calf");
  else if (joint == QLatin1String("shoulder"))
    bone = QStringLiteral("UpperArm");
  else
    bone = QStringLiteral("Forearm");
  return QStringLiteral("Bip01 ") + (side > 0 ? QStringLiteral("L ") : QStringLiteral("R ")) + bone;
}

skeleton3d* realistic_character_rig::find_skeleton(const node3d* root) {
  if (!root) return nullptr;
  skeleton3d* found = nullptr;
  for_each_node(root, [&](node3d* n) {
    if (!found) found = qobject_cast<skeleton3d*>(n);
  });
  return found;
}

bool realistic_character_rig::has_rig_bones(const node3d* model) {
  const skeleton3d* sk = find_skeleton(model);
  if (!sk) return false;
  for (int side : {-1, 1})
    for (const QString& joint : animated_human::JOINT_NAMES)
      if (sk->find_bone(bone_name(joint, side)) < 0) return false;
  return true;
}

void realistic_character_rig::set_viewing_camera(camera3d* camera) {
  shared_camera = camera;
}
camera3d* realistic_character_rig::viewing_camera() {
  return shared_camera.data();
}

// Working relative to the animator's visual keeps the results independent of where the human
// stands and faces. Without a visual it falls back to world space.
QMatrix4x4 realistic_character_rig::body_frame_of(const node3d* node) const {
  const node3d* body = animator && animator->visual ? animator->visual.data() : nullptr;
  const QMatrix4x4 world = node->world_transform();
  return body ? body->world_transform().inverted() * world : world;
}

// Turns the upper bone so that the line from its origin to the lower bone's origin points along
// the target. The lower bone's own rotation is left as it is. Bones that share one origin give no
// direction and are skipped.
void realistic_character_rig::straighten(const QString& upper, const QString& lower,
                                         const QVector3D& target) {
  const int ui = skeleton->find_bone(upper);
  const int li = skeleton->find_bone(lower);
  node3d* ub = skeleton->bone(ui);
  node3d* lb = skeleton->bone(li);
  if (!ub || !lb) return;
  const QMatrix4x4 uf = body_frame_of(ub);
  const QVector3D from = (body_frame_of(lb).column(3).toVector3D() - uf.column(3).toVector3D());
  if (from.lengthSquared() < 1e-12f) return;
  const QQuaternion turn = QQuaternion::rotationTo(from.normalized(), target.normalized());
  const QQuaternion frame = orientation_of(uf);
  // The turn is known in body axes, but the bone's rotation is multiplied on the right, in its own
  // axes. Conjugating by the frame converts it: frame * local equals turn * frame.
  const QQuaternion local = frame.inverted() * turn * frame;
  skeleton->set_bone_pose_rotation(ui, (ub->rotation() * local).normalized());
}

void realistic_character_rig::configure(animated_human* owner_animator, node3d* source) {
  animator = owner_animator;
  character = source;
  skeleton = find_skeleton(source);
  keys.clear();
  bones.clear();
  neutral.clear();
  frames.clear();
  // Forces the next apply_pose to write the bones even if the pivots have not moved since an
  // earlier set-up.
  has_previous = false;
  if (!animator || !character || !skeleton) return;

  // 1. Straight limbs: arms hang down slightly away from the body and forward, legs straight.
  for (int side : {-1, 1}) {
    const float s = float(side);
    straighten(bone_name(QStringLiteral("shoulder"), side),
               bone_name(QStringLiteral("elbow"), side), QVector3D(0.08f * s, -1.0f, 0.025f));
    straighten(bone_name(QStringLiteral("hip"), side), bone_name(QStringLiteral("knee"), side),
               QVector3D(0.025f * s, -1.0f, 0.0f));
  }
  // 2. Bind.
  for (int side : {-1, 1}) {
    // Runs after the straightening, so neutral and frames describe the straight limbs. A null bone
    // still gets entries, which keeps the four lists at equal length.
    for (const QString& joint : animated_human::JOINT_NAMES) {
      const int index = skeleton->find_bone(bone_name(joint, side));
      node3d* bone = skeleton->bone(index);
      keys.append(animated_human::joint_key(joint, side));
      bones.append(index);
      neutral.append(bone ? bone->rotation() : QQuaternion());
      frames.append(bone ? orientation_of(body_frame_of(bone)) : QQuaternion());
    }
  }
  // 3. Soles.
  collect_soles();
  // 4. Rest pose and its height offset.
  apply_pose();
  // Seated poses return to this height, because bent legs would make the lowest sole a poor guide
  // for placing the body.
  standing_offset = character->position().y();

  if (frame_loop* loop = frame_loop::current())
    frame_connection_ =
        connect(loop, &frame_loop::frame_step, this, &realistic_character_rig::on_frame_step);
}

void realistic_character_rig::collect_soles() {
  sole_bones.clear();
  sole_slots.clear();
  sole_points.clear();
  sole_weights.clear();
  sole_ends.clear();
  const QMatrix4x4 to_human = animator->world_transform().inverted();
  std::vector<QMatrix4x4> bone_world(size_t(skeleton->bone_count()));
  for (int i = 0; i < skeleton->bone_count(); ++i)
    if (node3d* b = skeleton->bone(i)) bone_world[size_t(i)] = to_human * b->world_transform();
  // Maps a skeleton bone to its place in sole_bones, -1 while unused, so sole_height computes one
  // matrix row per bone however many vertices share it.
  std::vector<int> slot_of(size_t(skeleton->bone_count()), -1);

  for_each_node(character, [&](node3d* n) {
    auto* mi = qobject_cast<mesh_instance*>(n);
    if (!mi || !mi->mesh_resource || !mi->mesh_resource->is_skinned()) return;
    if (mi->skeleton && mi->skeleton != skeleton) return;
    const mesh::arrays& a = mi->mesh_resource->data();
    for (size_t v = 0; v < a.positions.size(); ++v) {
      const QVector4D p(a.positions[v], 1.0f);
      float total = 0.0f;
      // Tiny weights are ignored and the rest divided by their sum: weights 0.6 and 0.2 add up to
      // 0.8 and become 0.75 and 0.25.
      for (int c = 0; c < 4; ++c)
        if (a.weights[v][c] > 0.0001f) total += a.weights[v][c];
      if (total <= 0.0f) continue;
      float height = 0.0f;
      struct influence {
        int bone;
        QVector4D local;
        float weight;
      };
      influence found[4];
      int count = 0;
      for (int c = 0; c < 4; ++c) {
        const float w = a.weights[v][c];
        const int bone = a.joints[v][size_t(c)];
        if (w <= 0.0001f || bone >= skeleton->bone_count()) continue;
        const QVector4D local = skeleton->inverse_bind(bone) * p;
        found[count++] = {bone, local, w / total};
        height += (w / total) * (bone_world[size_t(bone)] * local).y();
      }
      // The height is the skinned one in the human's frame, taken with the limbs straightened but
      // before any pivot rotation is applied.
      if (count == 0 || height >= 0.2f) continue;
      for (int i = 0; i < count; ++i) {
        int& slot = slot_of[size_t(found[i].bone)];
        if (slot < 0) {
          slot = int(sole_bones.size());
          sole_bones.push_back(found[i].bone);
        }
        sole_slots.push_back(slot);
        sole_points.push_back(found[i].local);
        sole_weights.push_back(found[i].weight);
      }
      // Influences of all samples lie in one flat run, and this marks where each sample stops. Two
      // vertices with 2 and 3 influences give ends 2 and 5, so the second owns entries 2 to 4.
      sole_ends.push_back(int(sole_slots.size()));
    }
  });
}

float realistic_character_rig::sole_height() const {
  if (sole_ends.empty() || !animator || !skeleton) return 0.0f;
  const QMatrix4x4 to_human = animator->world_transform().inverted();
  std::vector<QVector4D> rows(sole_bones.size());
  for (size_t i = 0; i < sole_bones.size(); ++i) {
    node3d* b = skeleton->bone(sole_bones[i]);
    // Only the height is wanted, so row 1 of the matrix is enough: its dot product with a
    // bone-local point is that point's y in the human's frame.
    rows[i] = b ? (to_human * b->world_transform()).row(1) : QVector4D(0, 1, 0, 0);
  }
  float lowest = std::numeric_limits<float>::max();
  int begin = 0;
  for (int end : sole_ends) {
    float h = 0.0f;
    for (int i = begin; i < end; ++i)
      h += sole_weights[size_t(i)] *
           QVector4D::dotProduct(rows[size_t(sole_slots[size_t(i)])], sole_points[size_t(i)]);
    lowest = std::min(lowest, h);
    begin = end;
  }
  return lowest;
}

bool realistic_character_rig::apply_pose() {
  if (!animator || !character || !skeleton) return false;
  QList<QQuaternion> pose;
  pose.reserve(keys.size());
  for (const QString& key : keys) {
    // A missing pivot counts as no rotation, which leaves its bone in the neutral pose.
    node3d* pivot = animator->joints.value(key);
    pose.append(pivot ? pivot->rotation() : QQuaternion());
  }
  const bool seated = animator->seated_pose;
  // The seated flag is compared as well, since sitting down or standing up changes the height rule
  // even when the rotations are equal.
  if (has_previous && seated == previous_seated && pose == previous_pose) return false;
  previous_pose = pose;
  previous_seated = seated;
  has_previous = true;

  for (int i = 0; i < keys.size(); ++i) {
    // The pivot's rotation is given in body axes, so it is converted into the bone's own axes and
    // applied after the neutral rotation. An identity pivot therefore gives exactly the neutral
    // pose.
    const QQuaternion& frame = frames[i];
    skeleton->set_bone_pose_rotation(
        bones[i], (neutral[i] * (frame.inverted() * pose[i] * frame)).normalized());
  }
  QVector3D at = character->position();
  // Standing example: with the character at y 0.02 and its lowest sole at 0.05, the new y is -0.03
  // and the sole comes to 0.
  if (seated) {
    at.setY(standing_offset);
  } else {
    // The sole height moves one for one with the offset: remove the current one first.
    at.setY(at.y() - sole_height());
  }
  character->set_position(at);
  ++pose_updates;
  return true;
}

// Takes the squared distance so that callers need no square root: 20 m arrives as 400, which lies
// above 18 * 18 and gives 1/30 s.
double realistic_character_rig::update_interval(double d2) {
  if (d2 > 1600.0) return 0.1;
  if (d2 > 324.0) return 1.0 / 30.0;
  return 0.0;
}

void realistic_character_rig::frame_update(double dt, const camera3d* camera) {
  // A hidden human returns before any time is added, so its pose stays as it was until it is
  // visible again.
  if (!animator || !animator->is_visible_in_tree()) return;
  if (camera) {
    const double d2 = (camera->world_position() - animator->world_position()).lengthSquared();
    const double interval = update_interval(d2);
    distant_elapsed += dt;
    // The small tolerance lets two steps of 1/60 s count as 1/30 s despite rounding. The time is
    // reset to zero rather than reduced by the interval, so updates fall on whole frames: steps of
    // 0.02 s give one every 0.04 s.
    if (distant_elapsed + 1e-9 < interval) return;
    distant_elapsed = 0.0;
  }
  apply_pose();
}

void realistic_character_rig::on_frame_step(double dt) {
  frame_update(dt, viewing_camera());
}

// Clearing the connection makes a repeated call harmless, which matters because the destructor
// calls this too.
void realistic_character_rig::stop() {
  if (frame_connection_) disconnect(frame_connection_);
  frame_connection_ = {};
}
