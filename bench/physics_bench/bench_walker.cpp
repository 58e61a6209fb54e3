/*
 * Steers one capsule body round a closed loop of points, one physics step per call. A step aims at
 * the current waypoint, tries that direction and then turned ones if probing is on, and slides the
 * body along the result under gravity. The route needs at least two points, because walking begins
 * towards the second.
 */
#include "bench_walker.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr quint32 SOLID = collision_layer::bit(1);
constexpr quint32 OPAQUE = collision_layer::bit(2);
constexpr quint32 WALKER = 4;  // the walkers' layer value (bit 2), as in the game
const float TURNS[] = {0.55f, -0.55f, 1.05f, -1.05f, 1.55f, -1.55f, 2.2f, -2.2f};

QVector3D turned(const QVector3D& d, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return QVector3D(d.x() * c + d.z() * s, 0, -d.x() * s + d.z() * c);
}
}  // namespace

bench_walker::bench_walker(physics_space& space, const QList<QVector3D>& route, bool player,
                           float pace, float step_height)
    : space_(space),
      body_(std::make_unique<kinematic_body>()),
      route_(route),
      player_(player),
      pace_(pace) {
  body_->add_shape(collision_shape::capsule(player ? 0.28f : 0.27f, 1.7f), {0, 0.85f, 0});
  body_->set_collision_layer(player ? SOLID : WALKER);
  body_->set_collision_mask(SOLID);
  body_->set_floor_snap_length(player ? 0.35f : 0.2f);
  body_->set_max_step_height(step_height);
  body_->teleport(route.first() + QVector3D(0, 0.3f, 0));
  body_->set_space(&space);
}

// Refuses a direction when the 0.65 m trial move touches anything steeper than about 49 degrees
// (acos 0.65), or when the ray finds no ground down to 1.3 m below the body's origin, as at an
// edge.
bool bench_walker::can_step(const QVector3D& u) const {
  const motion_test_result trial = body_->test_move(u * 0.65f, 0.001f, 4);
  for (const motion_contact& c : trial.contacts)
    if (c.normal.y() < 0.65f) return false;
  const QVector3D ahead = body_->position() + u * 0.65f;
  const ray_hit ground = space_.intersect_ray(ahead + QVector3D(0, 0.65f, 0),
                                              ahead - QVector3D(0, 1.3f, 0), SOLID, {body_.get()});
  return ground && ground.normal.y() > 0.65f;
}

void bench_walker::step(float dt, bool probes) {
  QVector3D d = route_[waypoint_] - body_->position();
  d.setY(0);
  if (d.length() < 0.3f) {
    waypoint_ = (waypoint_ + 1) % int(route_.size());
    d = route_[waypoint_] - body_->position();
    d.setY(0);
  }
  d.normalize();
  QVector3D heading = d;
  if (probes && !can_step(d)) {
    heading = QVector3D();
    // Turns are tried from small to large, so the first that passes strays least; if none does,
    // the heading stays zero and the body makes no headway this step.
    for (float angle : TURNS) {
      const QVector3D candidate = turned(d, angle);
      if (can_step(candidate)) {
        heading = candidate;
        break;
      }
    }
  }
  const float vy =
      body_->is_on_floor() ? -1.0f : std::max(-20.0f, body_->velocity().y() - 9.81f * dt);
  body_->move_and_slide(heading * pace_ + QVector3D(0, vy, 0), dt);

  if (probes && player_) {
    // Third-person boom behind the head, and the hover ray ahead.
    const QVector3D head = body_->position() + QVector3D(0, 1.5f, 0);
    // Both queries follow the direction to the waypoint, not the turned heading, and their results
    // are dropped: only their cost matters.
    space_.cast_sphere(head, head - d * 4.5f, 0.15f, OPAQUE, {body_.get()}, 0.15f);
    space_.intersect_ray(head, head + d * 40.0f, OPAQUE, {body_.get()});
  }
}
