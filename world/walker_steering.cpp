/*
 * Turns a route heading into a velocity that avoids people. crowd_steering adds sideways and
 * backward pushes to the heading and lowers the permitted speed; safe_velocity then checks the
 * result with can_step for the ground and clearance for people, and tries turned headings if it
 * fails. The passing partner and side are kept in the walker between calls, so a pass once begun
 * goes on until the partner is let go.
 */
#include "world/walker_steering.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/physics_space.h"
#include "world/campus_walker.h"
#include "world/player_presence.h"

namespace {

constexpr quint32 GROUND_MASK = 1;

bool busy(const campus_walker& w) { return w.sitting || w.talking || w.greeting; }

// A passing partner at `offset` is let go once more than 1.2 m behind (along the heading d),
// farther than `reach` or on another level.
bool passed(const QVector3D& offset, const QVector3D& d, float reach) {
  return QVector3D::dotProduct(walker_steering::flat(offset), d) < -1.2f ||
         walker_steering::flat_length(offset) > reach ||
         std::fabs(offset.y()) > walker_steering::SAME_LEVEL;
}

}  // namespace

QVector3D walker_steering::turned(const QVector3D& d, float angle) {
  return d * std::cos(angle) + right_of(d) * std::sin(angle);
}

bool walker_steering::can_step(const campus_walker& w, const QVector3D& direction) {
  const kinematic_body& body = w.probe_body();
  const physics_space* space = body.space();
  if (!space) return false;
  const motion_test_result trial = body.test_move(direction * STEP_DISTANCE, 0.001f, 4);
  for (const motion_contact& c : trial.contacts)
    if (c.normal.y() < STEP_NORMAL_MIN) return false;
  const QVector3D ahead = body.position() + direction * STEP_DISTANCE;
  const ray_hit ground = space->intersect_ray(ahead + QVector3D(0.0f, STEP_DISTANCE, 0.0f),
                                              ahead - QVector3D(0.0f, 2.0f * STEP_DISTANCE, 0.0f),
                                              GROUND_MASK, {&body});
  return ground.hit && ground.normal.y() > STEP_NORMAL_MIN;
}

bool walker_steering::clearance(const campus_walker& w, const QVector3D& v, bool yielding) {
  const QVector3D here = w.position_now();
  const QVector3D predicted = here + flat(v) * CLEARANCE_LOOKAHEAD_S;
  for (const campus_walker* other : w.other_walkers()) {
    const QVector3D there = other->position_now();
    if (std::fabs(there.y() - here.y()) > SAME_LEVEL) continue;
    const float now = flat_length(there - here);
    if (now > CLEARANCE_REACH) continue;
    const QVector3D later = there + other->horizontal_velocity() * CLEARANCE_LOOKAHEAD_S;
    const float gap = flat_length(later - predicted);
    // A step that widens the gap is allowed even below the limit: going from 0.4 m to 0.5 m
    // passes, while 0.7 m to 0.6 m is refused. Without the second test, walkers already too close
    // could hardly part.
    if (gap < WALKER_CLEARANCE && gap < now) return false;
  }
  if (!yielding) return true;
  for (QObject* object : campus_walker::player_objects()) {
    const player_presence* p = campus_walker::presence_of(object);
    if (!p || !p->player_enabled()) continue;
    const QVector3D there = p->player_position();
    if (std::fabs(there.y() - here.y()) > SAME_LEVEL) continue;
    const float gap = flat_length(there - predicted);
    if (gap < PLAYER_CLEARANCE && gap < flat_length(there - here)) return false;
  }
  return true;
}

QVector3D walker_steering::safe_velocity(campus_walker& w, const QVector3D& v, const QVector3D& d,
                                         bool yielding) {
  const float speed = flat_length(v);
  if (speed < 0.01f) return QVector3D();
  const QVector3D direction = flat(v) / speed;
  if (can_step(w, direction) && clearance(w, v, yielding)) return flat(v);
  QVector3D best;
  bool found = false;
  float best_score = -std::numeric_limits<float>::infinity();
  for (float angle : TURNS) {
    const QVector3D c = turned(direction, angle);
    // The first term favours the steered heading, the second the route. If the steered heading
    // lies 0.55 rad right of d, turning 0.55 back left scores 1.71 + 1 = 2.71 and a further 0.55
    // right 1.71 + 0.45 = 2.16, so the turn back to the route is tried first.
    const float score =
        2.0f * QVector3D::dotProduct(c, direction) + QVector3D::dotProduct(c, d);
    if (score <= best_score) continue;  // the tests are asked only when it could win
    if (!can_step(w, c) || !clearance(w, c * speed, yielding)) continue;
    best = c;
    best_score = score;
    found = true;
  }
  return found ? best * speed : QVector3D();
}

int walker_steering::open_passing_side(const campus_walker& w, const QVector3D& d) {
  const QVector3D right = right_of(d);
  // This direction is about 71 degrees off the heading. Right comes first, so two walkers meeting
  // on open ground each choose their own right and move apart.
  if (can_step(w, (0.35f * d + right).normalized())) return 1;
  if (can_step(w, (0.35f * d - right).normalized())) return -1;
  return w.passing_side;
}

QVector3D walker_steering::crowd_steering(campus_walker& w, const QVector3D& d, bool yielding) {
  const QVector3D here = w.position_now();
  const QVector3D right = right_of(d);
  QVector3D steering;
  float permitted = w.pace();
  bool overlapping = false;

  // 2. The passing partner is let go once behind, far or on another level.
  if (w.passing_visitor && passed(w.passing_visitor->position_now() - here, d, 5.0f))
    w.passing_visitor = nullptr;

  // 3. Other walkers.
  for (campus_walker* other : w.other_walkers()) {
    const QVector3D offset = other->position_now() - here;
    if (std::fabs(offset.y()) > SAME_LEVEL) continue;
    const QVector3D delta = flat(offset);
    const float r = flat_length(delta);
    if (r > STEERING_REACH) continue;
    if (r < WALKER_CLEARANCE) overlapping = true;
    if (r < 0.001f) {
      // With no direction between the two, the instance ids decide: each walker runs this for the
      // other and they get opposite x pushes. Going on would divide by an r of almost zero.
      steering.setX(steering.x() + (w.instance_id() > other->instance_id() ? 2.0f : -2.0f));
      continue;
    }
    const QVector3D toward = delta / r;
    const float ahead = QVector3D::dotProduct(toward, d);
    const float lateral = QVector3D::dotProduct(delta, right);
    const QVector3D their_heading = other->route_heading();
    const bool oncoming = QVector3D::dotProduct(their_heading, d) < -0.2f;
    const bool still = flat_length(other->horizontal_velocity()) < 0.1f;
    // 0.35 is a cosine, so a new partner lies within about 70 degrees of the heading. The side is
    // chosen once, on adoption, because a fresh choice at each call could flip it in mid-pass.
    if (!w.passing_visitor && ahead > 0.35f && std::fabs(lateral) < 0.8f &&
        (w.pace() > other->pace() + 0.3f || oncoming || busy(*other) || still)) {
      w.passing_visitor = other;
      w.passing_side = open_passing_side(w, d);
    }
    // The backward push is 1.25 from 0.7 m down to about 0.54 m and then grows, to 2.1 at 0.4 m.
    if (r < 0.7f) steering -= toward * std::max(1.25f, (0.75f - r) * 6.0f);
    if (other == w.passing_visitor.data()) {
      const float side = float(w.passing_side);
      // Aims at a sideways gap of 0.9 m. A partner straight ahead gives 1.62, cut to 1.2; one 0.9
      // m off on the other side gives 0; beyond that the push turns negative and draws the walker
      // back.
      steering += right * side * std::clamp((lateral * side + 0.9f) * 1.8f, -1.2f, 1.2f);
    } else if (ahead > 0.35f && r < 1.6f) {
      if (oncoming || busy(*other)) {
        steering += right * float(open_passing_side(w, d)) * 0.9f;
      } else if (r < 1.1f) {
        // At 1.1 m this gives nine tenths of the pace, at 0.9 m half; the nearest such walker sets
        // the limit.
        permitted = std::min(permitted, std::max(0.0f, (r - 0.65f) * w.pace() * 2.0f));
      }
    }
  }
  // 4.
  if (overlapping) permitted = std::max(permitted, w.pace() * 0.5f);
  // 5.
  if (!yielding) return safe_velocity(w, flat_unit(d + steering) * permitted, d, false);

  // 6. Yielding to the player.
  const player_presence* partner = campus_walker::presence_of(w.passing_player.data());
  if (!partner || passed(partner->player_position() - here, d, 4.0f)) w.passing_player = nullptr;
  for (QObject* object : campus_walker::player_objects()) {
    player_presence* p = campus_walker::presence_of(object);
    if (!p || !p->player_enabled()) continue;
    const QVector3D at = p->player_position();
    const QVector3D offset = at - here;
    if (std::fabs(offset.y()) > SAME_LEVEL) continue;
    const QVector3D delta = flat(offset);
    const float forward = QVector3D::dotProduct(delta, d);
    const float lateral = QVector3D::dotProduct(delta, right);
    if (!w.passing_player && forward > -0.7f && forward < 2.8f && std::fabs(lateral) < 1.0f) {
      w.passing_player = object;
      // passing_side is shared with the walker partner, so taking on a player changes that side
      // too.
      w.passing_side = open_passing_side(w, d);
    }
    if (w.passing_player.data() != object) continue;
    // The museum door: pass on the half of the doorway away from the player.
    if (std::fabs(here.z() - DOOR_Z) < DOOR_WALKER_REACH && std::fabs(here.x()) < DOOR_WALKER_REACH &&
        std::fabs(at.z() - DOOR_Z) < DOOR_PLAYER_Z_REACH && std::fabs(at.x()) < DOOR_PLAYER_X_REACH) {
      // With the player at x 0.5 the free half is -x. For a walker heading +z, right_of(d) is -x
      // as well, so the side is 1; heading -z gives -1.
      const float open_half = at.x() >= 0.0f ? -1.0f : 1.0f;
      w.passing_side = right.x() * open_half > 0.0f ? 1 : -1;
    }
    const float side = float(w.passing_side);
    // As for a walker partner, but with a 1 m gap and no pull back once it is reached.
    steering += right * side * std::clamp((lateral * side + 1.0f) * 1.8f, 0.0f, 1.5f);
  }
  return safe_velocity(w, flat_unit(d + steering) * permitted, d, true);
}
