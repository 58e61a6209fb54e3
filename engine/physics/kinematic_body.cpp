/*
 * Moves a body by sweeping its enabled convex shapes through the collision world and sorting what
 * they hit into floor, ceiling or wall by its normal. A slide move pushes the body out of
 * overlaps, then repeats sweep, sort and redirect, and may end with a snap down to the floor. The
 * helpers work on positions handed to them; the body's own transform is written once, at the end.
 * The floor flag left by one slide move is read by the next to allow steps and snapping. Trial
 * moves share the sweep and push out but change no state.
 */
#include "engine/physics/kinematic_body.h"

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_space.h"
#include "engine/physics/query_filter.h"

#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include <algorithm>
#include <cmath>

using bullet_convert::to_bt;

namespace {

// Serves as a bound on plain lengths, squared lengths and cosines, so its reach depends on the
// use. Against a squared length it means 0.001 m, while TINY * TINY against a squared length means
// 0.000001 m.
constexpr float TINY = 1e-6f;
// Rounding allowance when a normal is compared with the floor angle.
constexpr float ANGLE_SLACK = 1e-4f;
// Passes of the push out of overlaps.
constexpr int RECOVERY_PASSES = 4;
// Overlaps shallower than this are left alone (contact noise).
constexpr float RECOVERY_MIN_DEPTH = 1e-5f;
// Passes of the floor snap along edges it meets on the way down.
constexpr int SNAP_PASSES = 3;

bool finite(const QVector3D& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

float dot(const QVector3D& a, const QVector3D& b) {
  return QVector3D::dotProduct(a, b);
}

// Removes the part of `v` that runs into a surface of normal `n`.
QVector3D slide(const QVector3D& v, const QVector3D& n) {
  const float into = dot(v, n);
  return into < 0 ? v - n * into : v;
}

}  // namespace

kinematic_body::kinematic_body() : physics_body(body_kind::kinematic_body) {}

void kinematic_body::set_velocity(const QVector3D& velocity) {
  velocity_ = finite(velocity) ? velocity : QVector3D();
}

// Lengths of 0.001 or less are ignored. up_ stays a unit vector, which the dot products used as
// cosines and the projections onto it depend on.
void kinematic_body::set_up_direction(const QVector3D& up) {
  if (finite(up) && up.lengthSquared() > TINY) up_ = up.normalized();
}

void kinematic_body::set_floor_max_angle(float radians) {
  if (std::isfinite(radians)) floor_max_angle_ = std::clamp(radians, 0.0f, float(M_PI_2));
}

void kinematic_body::set_floor_snap_length(float metres) {
  if (std::isfinite(metres)) snap_length_ = std::max(0.0f, metres);
}

void kinematic_body::set_safe_margin(float metres) {
  if (std::isfinite(metres)) margin_ = std::clamp(metres, 0.0001f, 0.1f);
}

void kinematic_body::set_max_slides(int count) {
  max_slides_ = std::clamp(count, 1, 16);
}

void kinematic_body::set_max_step_height(float metres) {
  if (std::isfinite(metres)) step_height_ = std::clamp(metres, 0.0f, 1.0f);
}

// Both vectors are unit length, so the dot product is the cosine of the slope. At 45° the bound is
// about 0.7071 - 0.0001 = 0.7070, and a ramp of exactly that angle still counts when its normal is
// rounded.
bool kinematic_body::is_floor(const QVector3D& normal) const {
  return dot(normal, up_) >= std::cos(floor_max_angle_) - ANGLE_SLACK;
}

// The horizontal part of `motion`, carried along the floor's slope: same horizontal direction and
// length, rising or falling with the floor.
QVector3D kinematic_body::along_floor(const QVector3D& motion,
                                      const QVector3D& floor_normal) const {
  // Example with up (0,1,0) and normal (0.6,0.8,0): motion (1,-2,0) gives horizontal (1,0,0), and
  // 0.6 / 0.8 = 0.75 is taken off the height, leaving (1,-0.75,0), which is perpendicular to the
  // normal. The vertical part of the input is dropped.
  const QVector3D horizontal = motion - up_ * dot(motion, up_);
  const float n_up = dot(floor_normal, up_);
  if (n_up <= TINY) return horizontal;
  return horizontal - up_ * (dot(horizontal, floor_normal) / n_up);
}

cast_hit kinematic_body::sweep_at(const QVector3D& position, const QQuaternion& rotation,
                                  const QVector3D& motion, float margin) const {
  cast_hit best;
  if (!space()) return best;
  const query_filter filter(collision_mask(), this);
  const btTransform body = to_bt(position, rotation);
  for (const shape_slot& slot : shape_slots()) {
    if (slot.disabled || !slot.shape->is_convex()) continue;
    const btTransform from = body * to_bt(slot.local_position, slot.local_rotation);
    const cast_hit hit =
        space()->sweep(slot.shape->bullet_convex_shape(), from, to_bt(motion), filter, margin);
    // The shapes move as one rigid body, so the smallest fraction limits them all.
    if (hit.hit && (!best.hit || hit.fraction < best.fraction)) best = hit;
  }
  return best;
}

QList<motion_contact> kinematic_body::contacts_at(const QVector3D& position,
                                                  const QQuaternion& rotation,
                                                  float threshold) const {
  QList<motion_contact> all;
  if (!space()) return all;
  const query_filter filter(collision_mask(), this);
  const btTransform body = to_bt(position, rotation);
  for (const shape_slot& slot : shape_slots()) {
    if (slot.disabled || !slot.shape->is_convex()) continue;
    all.append(space()->contacts(slot.shape->bullet_convex_shape(),
                                 body * to_bt(slot.local_position, slot.local_rotation), filter,
                                 threshold));
  }
  return all;
}

// The offset that pushes the body out of whatever it overlaps, deepest overlap first.
QVector3D kinematic_body::recovery_at(const QVector3D& position, const QQuaternion& rotation,
                                      float margin) const {
  QVector3D offset;
  for (int pass = 0; pass < RECOVERY_PASSES; ++pass) {
    // Queried again on each pass because a push out of one surface can drive the body into
    // another.
    const QList<motion_contact> found = contacts_at(position + offset, rotation, 0.0f);
    const motion_contact* deepest = nullptr;
    for (const motion_contact& c : found)
      if (c.distance < -RECOVERY_MIN_DEPTH && (!deepest || c.distance < deepest->distance))
        deepest = &c;
    if (!deepest) break;
    offset += deepest->normal * (-deepest->distance + margin);
  }
  return offset;
}

void kinematic_body::land_on(const QVector3D& normal, QVector3D& velocity) {
  on_floor_ = true;
  floor_normal_ = normal;
  if (dot(velocity, up_) <= 0) velocity = along_floor(velocity, normal);
}

bool kinematic_body::move_and_slide(const QVector3D& velocity, float dt) {
  set_velocity(velocity);
  return move_and_slide(dt);
}

bool kinematic_body::move_and_slide(float dt) {
  // Read before the flags are cleared, since both stepping and snapping ask whether the previous
  // move ended on the floor.
  const bool was_on_floor = on_floor_;
  on_floor_ = on_wall_ = on_ceiling_ = false;
  floor_normal_ = wall_normal_ = QVector3D();
  last_motion_ = QVector3D();
  slide_collisions_.clear();
  if (!space() || !std::isfinite(dt) || dt <= 0) return false;

  const QVector3D start = position();
  const QQuaternion turn = rotation();
  QVector3D pos = start + recovery_at(start, turn, margin_);
  const QVector3D wanted = velocity_ * dt;
  QVector3D motion = wanted;
  QVector3D v = velocity_;

  for (int slide_index = 0; slide_index < max_slides_; ++slide_index) {
    if (motion.lengthSquared() < TINY * TINY) break;
    const cast_hit hit = sweep_at(pos, turn, motion, margin_);
    if (!hit.hit) {
      pos += motion;
      break;
    }
    // With motion 0.1 and safe_fraction 0.6 the body advances 0.06, and the other 0.04 is what
    // gets redirected.
    pos += motion * hit.safe_fraction;
    QVector3D remaining = motion * (1.0f - hit.safe_fraction);
    const QVector3D n = hit.normal;
    slide_collisions_.append({hit.collider, hit.shape, hit.point, n, 0.0f});
    const float n_up = dot(n, up_);

    if (is_floor(n)) {
      on_floor_ = true;
      floor_normal_ = n;
      // A rising motion only loses the part running into the floor, so a jump is not bent down
      // along the slope. A purely vertical fall either ends here or creeps downhill, as
      // stop_on_slope_ says. Anything else keeps its full horizontal length along the slope.
      const float rising = dot(remaining, up_);
      const QVector3D horizontal = remaining - up_ * rising;
      if (rising > 0) {
        remaining = slide(remaining, n);
      } else if (horizontal.lengthSquared() < TINY * TINY) {
        remaining = stop_on_slope_ ? QVector3D() : slide(remaining, n);
      } else {
        remaining = along_floor(remaining, n);
      }
      if (dot(v, up_) <= 0) {
        const QVector3D v_horizontal = v - up_ * dot(v, up_);
        v = (v_horizontal.lengthSquared() < TINY * TINY && !stop_on_slope_) ? slide(v, n)
                                                                            : along_floor(v, n);
      } else {
        v = slide(v, n);
      }
    } else if (-n_up >= std::cos(floor_max_angle_) - ANGLE_SLACK) {
      // Ceiling uses the floor angle mirrored: at 45° a normal with n_up of -0.8 is ceiling, one
      // with -0.5 is wall.
      on_ceiling_ = true;
      remaining = slide(remaining, n);
      v = slide(v, n);
    } else {
      on_wall_ = true;
      wall_normal_ = n;
      const bool grounded = was_on_floor || on_floor_;
      // try_step stands last in the condition because it moves pos and rewrites remaining when it
      // succeeds. The velocity keeps its full value in that case.
      if (grounded && step_height_ > 0 && hit.collider &&
          hit.collider->kind() == body_kind::static_body && try_step(pos, remaining)) {
        motion = remaining;
        continue;
      }
      if (grounded && block_on_wall_) {
        // Example at 45° with the steep normal (-0.8,0.6,0) and remaining (1,0,0): sliding on the
        // normal itself gives (0.36,0.48,0), which climbs. The flattened normal (-1,0,0) gives
        // zero. It must be unit length again, or slide would remove too little.
        QVector3D flat = n - up_ * n_up;
        flat = flat.lengthSquared() > TINY ? flat.normalized() : n;
        remaining = slide(remaining, flat);
        v = slide(v, flat);
      } else {
        remaining = slide(remaining, n);
        v = slide(v, n);
      }
    }
    motion = remaining;
    // A slide that turns back against the wanted motion only jitters in corners.
    if (dot(motion, wanted) <= 0) break;
  }

  // velocity_ still holds the velocity asked for, not the reduced v, so a jump is not pulled back
  // down.
  if (was_on_floor && !on_floor_ && snap_length_ > 0 && dot(velocity_, up_) <= 0)
    snap_to_floor(pos, v);

  velocity_ = finite(v) ? v : QVector3D();
  if (!finite(pos)) pos = start;
  last_motion_ = pos - start;
  set_position(pos);
  // The push out and the snap add no contacts, so a move with nothing else returns false even if
  // it ended on the floor.
  return !slide_collisions_.empty();
}

// Climbs a wall met while on the floor when its top is floor within max_step_height: up, along,
// down. On success `position` stands on the step and `remaining` is what is left of the motion.
bool kinematic_body::try_step(QVector3D& position, QVector3D& remaining) {
  // Nothing is written to position, remaining or the floor state until every check has passed,
  // because the caller slides from the same values when this returns false.
  const QVector3D ahead = remaining - up_ * dot(remaining, up_);
  const float ahead_length = ahead.length();
  if (ahead_length < TINY) return false;
  const QVector3D direction = ahead / ahead_length;
  const QQuaternion turn = rotation();
  const cast_hit up_hit = sweep_at(position, turn, up_ * step_height_, margin_);
  const float rise = step_height_ * (up_hit.hit ? up_hit.safe_fraction : 1.0f);
  if (rise < 1e-4f) return false;
  const QVector3D raised = position + up_ * rise;
  // The step's top is probed far enough ahead that the round end stands over it, even when this
  // step's motion is shorter.
  const float probe_length = std::max(ahead_length, 0.6f * footprint_radius());
  const cast_hit ahead_hit = sweep_at(raised, turn, direction * probe_length, margin_);
  const float probe_free = probe_length * (ahead_hit.hit ? ahead_hit.safe_fraction : 1.0f);
  // With 0.05 of motion left and a footprint radius of 0.4, the probe reaches 0.6 * 0.4 = 0.24
  // ahead to test the top, but the body itself advances 0.05.
  const float progress = std::min(ahead_length, probe_free);
  if (progress < 1e-4f) return false;
  const QVector3D drop = -up_ * (rise + margin_);
  const cast_hit top_hit = sweep_at(raised + direction * probe_free, turn, drop, margin_);
  if (!top_hit.hit || !is_floor(top_hit.normal)) return false;
  const QVector3D over = raised + direction * progress;
  // A second drop, at the point really reached, where the body may rest lower than at the probe.
  // With no hit it falls rise + margin_, ending one margin below the start, and the height check
  // rejects it.
  const cast_hit down_hit = sweep_at(over, turn, drop, margin_);
  const QVector3D landed = over + drop * (down_hit.hit ? down_hit.safe_fraction : 1.0f);
  if (dot(landed - position, up_) < 1e-4f) return false;  // nothing was climbed
  position = landed;
  on_floor_ = true;
  floor_normal_ = top_hit.normal;
  remaining = ahead - direction * progress;
  return true;
}

// Half the narrowest horizontal extent of the moving shapes.
float kinematic_body::footprint_radius() const {
  float radius = 0.0f;
  for (const shape_slot& slot : shape_slots()) {
    if (slot.disabled || !slot.shape->is_convex()) continue;
    btVector3 low, high;
    slot.shape->bullet_shape()->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 half = (high - low) * 0.5f;
    // The narrow side counts within a shape and the largest wins across shapes: half extents 0.3
    // by 0.5 and 0.4 by 0.4 give 0.4.
    radius = std::max(radius, float(std::min(half.x(), half.z())));
  }
  return radius;
}

// Keeps a body that walked over an edge on the floor below, when that floor is within the snap
// length. Edges met on the way down (the round end rolling over a lip) are slid along.
bool kinematic_body::snap_to_floor(QVector3D& position, QVector3D& velocity) {
  const QQuaternion turn = rotation();
  // Works on a copy, so a failed snap leaves the body in the air where it was, velocity included.
  QVector3D p = position;
  QVector3D motion = -up_ * (snap_length_ + margin_);
  for (int pass = 0; pass < SNAP_PASSES; ++pass) {
    const cast_hit hit = sweep_at(p, turn, motion, margin_);
    if (!hit.hit) return false;
    p += motion * hit.safe_fraction;
    if (is_floor(hit.normal)) {
      position = p;
      land_on(hit.normal, velocity);
      return true;
    }
    motion = slide(motion * (1.0f - hit.safe_fraction), hit.normal);
    if (dot(motion, -up_) < TINY) return false;
  }
  return false;
}

motion_test_result kinematic_body::test_move(const QVector3D& motion, float margin,
                                             int max_contacts) const {
  return test_move(position(), rotation(), motion, margin, max_contacts);
}

motion_test_result kinematic_body::test_move(const QVector3D& from_position,
                                             const QQuaternion& from_rotation,
                                             const QVector3D& motion, float margin,
                                             int max_contacts) const {
  motion_test_result result;
  if (!space() || !finite(from_position) || !finite(motion)) return result;
  margin = std::isfinite(margin) ? std::clamp(margin, 0.0001f, 0.1f) : margin_;
  max_contacts = std::clamp(max_contacts, 0, 32);
  const QQuaternion turn = from_rotation.normalized();

  const QVector3D recovery = recovery_at(from_position, turn, margin);
  const bool recovered = recovery.lengthSquared() > 0;
  const QVector3D start = from_position + recovery;
  const cast_hit hit = sweep_at(start, turn, motion, margin);
  const float safe = hit.hit ? hit.safe_fraction : 1.0f;
  // travel + remainder equals the push out plus the whole motion. The push is never in remainder:
  // motion 1 with a safe fraction of 0.75 leaves 0.25.
  result.travel = recovery + motion * safe;
  result.remainder = motion * (1.0f - safe);
  result.collided = hit.hit || recovered;
  if (!result.collided || max_contacts == 0) return result;

  if (hit.hit) result.contacts.append({hit.collider, hit.shape, hit.point, hit.normal, 0.0f});
  // What else the body touches where it stops: surfaces facing against the motion (or, after a
  // push out, against that push) within twice the margin, nearest first, one per surface.
  const QVector3D end = from_position + result.travel;
  QList<motion_contact> around = contacts_at(end, turn, 2.0f * margin);
  std::sort(around.begin(), around.end(), [](const motion_contact& a, const motion_contact& b) {
    return a.distance < b.distance;
  });
  for (const motion_contact& c : around) {
    if (result.contacts.size() >= max_contacts) break;
    const bool opposes = dot(c.normal, motion) < 0;
    const bool pushed_out = recovered && dot(c.normal, recovery) > 0;
    if (!opposes && !pushed_out && c.distance >= 0) continue;
    // Normals within about 1.1° on the same body are one surface, so neighbouring triangles of a
    // flat wall give one contact while two walls meeting in a corner give two.
    bool same = false;
    for (const motion_contact& known : result.contacts)
      same = same || (known.collider == c.collider && dot(known.normal, c.normal) > 0.9998f);
    if (!same) result.contacts.append(c);
  }
  return result;
}

motion_test_result kinematic_body::move_and_collide(const QVector3D& motion, float margin,
                                                    int max_contacts) {
  motion_test_result result = test_move(motion, margin, max_contacts);
  // travel includes the push out, so an overlapping body moves even for a zero motion. velocity_
  // and the floor, wall and ceiling flags stay as they were.
  if (result.travel.lengthSquared() > 0) set_position(position() + result.travel);
  return result;
}
