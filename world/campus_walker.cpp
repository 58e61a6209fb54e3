/*
 * Each physics step picks one of three modes, testing greeting or talking first, then sitting,
 * then walking. Walking aims at the current marker or the first detour point, lets the crowd
 * steering bend that direction and hands it to move, which slides the body and measures what was
 * really covered. The measured speed then drives the stall watch, the turning of the figure and
 * its animation. The body is the authority on position; the node, the figure and the label follow
 * it, and the frame step only blends between the last two body positions. start must run once
 * before any of this takes effect.
 */
#include "world/campus_walker.h"

#include <QColor>
#include <QQuaternion>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/frame_loop.h"
#include "engine/core/node_groups.h"
#include "engine/physics/collision_shape.h"
#include "engine/render/label3d.h"
#include "world/angle_blend.h"
#include "world/animated_human.h"
#include "world/fall_rule.h"
#include "world/player_presence.h"
#include "world/stair_safety.h"
#include "world/walker_detour.h"
#include "world/walker_path_search.h"
#include "world/walker_steering.h"

namespace {

// Only ever counted up, in the constructor, so the number of a destroyed walker is not handed out
// again.
quint64 next_instance_id = 1;

QVector3D flat(const QVector3D& v) { return walker_steering::flat(v); }
float flat_length(const QVector3D& v) { return walker_steering::flat_length(v); }
QVector3D flat_unit(const QVector3D& v) { return walker_steering::flat_unit(v); }

// Share of the remaining gap to close in one step. At rate 8 and a step of 1/60 s it is 1 -
// exp(-0.133), about 0.125. Because the remainder is an exponential, two half steps leave the same
// gap as one whole step, so turning does not depend on the step rate.
float blend(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }

const QString VISITORS_GROUP = QStringLiteral("campus_visitors");
const QString PLAYERS_GROUP = QStringLiteral("campus_players");

}  // namespace

campus_walker::campus_walker(const QString& name, node3d* parent)
    : node3d(name, parent), instance_id_(next_instance_id++) {
  body_.set_owner(this);
  progress_distance = std::numeric_limits<float>::infinity();
}

campus_walker::~campus_walker() {
  // The search is held by shared pointer and was requested with this walker as its probe, so it is
  // told to stop instead of merely being let go.
  cancel_pending_detour();
}

void campus_walker::set_pace(float value) {
  // std::clamp would hand NaN straight back, as both of its comparisons fail, and would turn an
  // infinity into a plausible pace. Either one leaves the old pace in force.
  if (!std::isfinite(value)) return;
  pace_ = std::clamp(value, MIN_PACE, MAX_PACE);
}

void campus_walker::set_route_option(int value) {
  if (value < 0 || value >= route_options.size()) return;
  if (value != route_option_) {
    seat_stops.clear();
    detour.clear();
    cancel_pending_detour();
  }
  // The waypoint is left as it was and may lie past the end of a shorter route; physics_process
  // wraps it and arrive advances it modulo the new size. Choosing the current option again reloads
  // its markers but keeps seat stops and detour.
  route_option_ = value;
  route = route_options[value];
}

void campus_walker::place_at(const QVector3D& at) {
  body_.teleport(at);
  body_.set_velocity({});
  set_position(at);
}

void campus_walker::start(physics_space* space) {
  // A second call would add another capsule and connect the step handlers twice, moving the walker
  // two times per step.
  if (started_) return;
  started_ = true;
  body_.set_interpolation_enabled(true);
  node_groups::shared().add(VISITORS_GROUP, this);
  body_.set_collision_layer(BODY_LAYER);
  body_.set_collision_mask(BODY_MASK);
  // Raised by half its height, 0.85 m, so that the body's origin lies at the feet and its y can be
  // compared with floor heights.
  body_.add_shape(collision_shape::capsule(CAPSULE_RADIUS, CAPSULE_HEIGHT),
                  QVector3D(0.0f, CAPSULE_HEIGHT / 2.0f, 0.0f));
  body_.set_floor_snap_length(FLOOR_SNAP);
  body_.set_space(space);
  // The body takes the node's position here, so place_at has to come before start.
  body_.teleport(position());
  build_figure();
  // With no current loop nothing is connected, and the caller has to step the walker itself.
  if (frame_loop* loop = frame_loop::current()) {
    connect(loop, &frame_loop::physics_step, this, &campus_walker::physics_process);
    // The signal's own argument is dropped: blending needs the fraction of the physics step that
    // has passed, which the loop supplies. Having the walker as context ends the connection when
    // it is destroyed.
    connect(loop, &frame_loop::frame_step, this,
            [this, loop](double) { frame_process(loop->physics_fraction()); });
  }
}

void campus_walker::build_figure() {
  auto* figure = new animated_human(QStringLiteral("VisitorFigure"));
  add_child(figure);
  // The colour is stored as bare hex digits, and QColor needs the leading sign to read them:
  // 68a99b becomes #68a99b.
  figure->shirt_color = QColor(QLatin1Char('#') + shirt_color);
  figure->model_variant = model_variant;
  figure->outfit = outfit;
  figure->profession_id = profession_id;
  figure->identity = identity;
  figure->enter_tree();
  human = figure;

  auto* name_label = new label3d(visitor_name + QLatin1Char('\n') + occupation);
  name_label->set_name(QStringLiteral("CharacterIdentity"));
  add_child(name_label);
  name_label->set_position(QVector3D(0.0f, LABEL_HEIGHT, 0.0f));
  // Kept at one size on screen: at the 0.0025 m per pixel of a world-size label the name would
  // shrink to a few unreadable pixels a few metres away.
  name_label->set_font_size(LABEL_FONT_SIZE);
  name_label->pixel_size = 0.0025f;
  name_label->fixed_size = true;
  name_label->anchor_bottom = true;
  name_label->billboard = true;
  name_label->set_outline_size(5);
  name_label->visibility_range_end = LABEL_RANGE;
  name_label->cast_shadow = false;
  label = name_label;
}

// Sitting is left untouched. A seated walker greets from the bench, its rest time stands still
// meanwhile, and the rest goes on once greeting and talking are over.
void campus_walker::begin_greeting(QObject* player) {
  social_player = player;
  greeting = true;
  greeting_elapsed = 0.0;
  if (human) human->greeting_phase = 0.0;
}

void campus_walker::end_greeting() {
  greeting = false;
  social_player = nullptr;
}

// Drops only the search still under way. A path already taken into detour stays, so callers that
// change the target clear that list themselves.
void campus_walker::cancel_pending_detour() {
  if (pending_detour) pending_detour->cancel();
  pending_detour.reset();
}

bool campus_walker::probe_in_tree() const {
  return started_ && parent_node() != nullptr && body_.space() != nullptr;
}

// Members that are not players are filtered out here, which is why detour_clear and stop_occupied
// can use the result of presence_of without a null check.
QList<QObject*> campus_walker::player_objects() {
  QList<QObject*> out;
  for (QObject* o : node_groups::shared().members(PLAYERS_GROUP))
    if (presence_of(o)) out.append(o);
  return out;
}

// A cast across to the interface, which gives null for null. friendly_approach relies on that when
// the player object has been destroyed and social_player has emptied itself.
player_presence* campus_walker::presence_of(QObject* player) {
  return dynamic_cast<player_presence*>(player);
}

QList<campus_walker*> campus_walker::other_walkers() const {
  QList<campus_walker*> out;
  for (QObject* o : node_groups::shared().members(VISITORS_GROUP)) {
    auto* w = qobject_cast<campus_walker*>(o);
    if (w && w != this && w->started_ && w->body_.space() == body_.space()) out.append(w);
  }
  return out;
}

// Points at the marker even while a detour is being followed. A waypoint outside the route gives a
// zero vector here; the wrapping happens in the physics step.
QVector3D campus_walker::route_heading() const {
  if (route.size() < 2 || waypoint < 0 || waypoint >= route.size()) return {};
  return flat_unit(route[waypoint] - body_.position());
}

// Players need more room than walkers: at 0.8 m a walker leaves the point clear, but an enabled
// player blocks it. People more than 1.3 m above or below do not count, so someone on another
// floor does not block the way.
bool campus_walker::detour_clear(const QVector3D& point) const {
  for (const campus_walker* other : other_walkers()) {
    const QVector3D at = other->position_now();
    if (std::fabs(at.y() - point.y()) <= SAME_LEVEL && flat_length(at - point) < 0.72f)
      return false;
  }
  for (QObject* o : player_objects()) {
    const player_presence* p = presence_of(o);
    if (!p->player_enabled()) continue;
    const QVector3D at = p->player_position();
    if (std::fabs(at.y() - point.y()) <= SAME_LEVEL && flat_length(at - point) < 0.95f)
      return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Physics step

void campus_walker::physics_process(double dt_in) {
  const float dt = float(dt_in);
  // Written as a negated comparison so that NaN is rejected together with zero and negative steps.
  if (!started_ || !(dt > 0.0f) || !std::isfinite(dt)) return;
  // 1. Without a route the walker does nothing at all.
  const int n = int(route.size());
  if (n < 2) return;
  // The second modulo is for negative values, whose remainder is negative in C++: with 5 markers,
  // -1 becomes 4 and 7 becomes 2.
  if (waypoint < 0 || waypoint >= n) waypoint = ((waypoint % n) + n) % n;
  // Must come before anything below moves the body, since this is the earlier end of the frame
  // step's interpolation.
  body_.store_previous_transform();
  // 2-3.
  walker_path_search::advance_queries();
  stair_safety::recover_embedded(body_);
  if (greeting || talking) {
    // 4.
    cancel_pending_detour();
    friendly_approach(dt);
  } else if (sitting) {
    // 5.
    cancel_pending_detour();
    sit_step(dt);
  } else {
    walk(dt);
  }
  // Drawn here until the frame step blends it.
  set_position(body_.position());
  place_label();
}

// The label hangs on the walker, not on the figure, so the seat offset has to be turned by the
// figure's yaw by hand. With offset (0, -0.39, -1.2) and yaw 0 it sits at (0, 1.66, -1.2).
void campus_walker::place_label() {
  if (!label) return;
  QVector3D at(0.0f, LABEL_HEIGHT, 0.0f);
  if (sitting) {
    // Over the seated body, which the seat offset moved onto the bench.
    const QVector3D offset =
        QQuaternion::fromAxisAndAngle(0, 1, 0, qRadiansToDegrees(figure_yaw_)).rotatedVector(seat_offset);
    at += offset;
  }
  label->set_position(at);
}

// The vertical part comes from the fall rule, so a call with zero horizontal velocity still lets
// the walker drop to the floor. Speed is taken from the motion covered, not from the request:
// someone pushing against a wall measures near zero, which is what the stall watch in walk needs.
void campus_walker::move(const QVector3D& horizontal, float dt) {
  QVector3D v = flat(horizontal);
  v.setY(fall_rule::vertical_velocity(body_, dt));
  body_.set_velocity(v);
  body_.move_and_slide(dt);
  horizontal_velocity_ = flat(body_.last_motion()) / std::max(dt, 0.001f);
  measured_speed_ = flat_length(horizontal_velocity_);
}

void campus_walker::turn_figure_to(float yaw, float weight) {
  figure_yaw_ = angle_blend::toward(figure_yaw_, yaw, weight);
  if (human) human->set_rotation_euler(QVector3D(0.0f, figure_yaw_, 0.0f));
}

// A zero direction would yield yaw 0 and swing the figure to +z, so callers check for a minimum
// speed or distance first.
void campus_walker::turn_figure(const QVector3D& direction, float weight) {
  // The figure faces +z at yaw 0.
  turn_figure_to(std::atan2(direction.x(), direction.z()), weight);
}

void campus_walker::sit_step(float dt) {
  rest_remaining -= dt;
  move(QVector3D(), dt);
  turn_figure_to(seat_facing, blend(8.0f, dt));
  if (human) human->animate_seated(seat_offset, dt);
  if (rest_remaining <= 0.0) {
    sitting = false;
    // arrive left the waypoint on the seat's marker. Without this advance the walker, standing
    // right on it, would sit down again in the next step.
    waypoint = (waypoint + 1) % int(route.size());
  }
}

bool campus_walker::stop_occupied(const QVector3D& marker) const {
  // Heights are compared with the walker's own: markers carry no surface height on the bridge
  // and the mountain.
  const float level = body_.position().y();
  for (QObject* o : player_objects()) {
    const QVector3D at = presence_of(o)->player_position();
    if (std::fabs(at.y() - level) <= SAME_LEVEL && flat_length(at - marker) < 0.85f) return true;
  }
  for (const campus_walker* other : other_walkers()) {
    const QVector3D at = other->position_now();
    if (std::fabs(at.y() - level) <= SAME_LEVEL && flat_length(at - marker) < 0.65f) return true;
  }
  return false;
}

// Returns true only when the walker has just sat down. Otherwise it returns false, and if the
// marker was reached or given up, d is rewritten to point at the next one so that walk can carry
// on in the same step.
bool campus_walker::arrive(QVector3D& d) {
  const int n = int(route.size());
  const float distance = flat_length(d);
  const QVector3D marker = route[waypoint];
  const QVector3D next = route[(waypoint + 1) % n];
  // 7.
  const bool occupied = distance < OCCUPIED_REACH && std::fabs(next.y() - marker.y()) < LEVEL_STEP &&
                        stop_occupied(marker);
  // 8.
  if (distance >= ARRIVAL_DISTANCE && !occupied) return false;
  // Reaching marker 0 moves on to the next tour, wrapping at the end: with three options, 2 is
  // followed by 0. This swaps the route and clears the seat stops before the lines below read
  // them, so the size is taken afresh there.
  if (waypoint == 0 && route_options.size() >= 2)
    set_route_option((route_option_ + 1) % int(route_options.size()));
  if (seat_stops.contains(waypoint) && !occupied) {
    sitting = true;
    rest_remaining = SEAT_REST_S;
    seat_offset = seat_stops.value(waypoint);
    seat_facing = 0.0f;
    const QVector3D here = body_.position();
    // The seat offset is measured from the marker, so x and z snap onto it, while y stays the
    // body's own because markers may carry no surface height.
    body_.set_position(QVector3D(route[waypoint].x(), here.y(), route[waypoint].z()));
    body_.set_velocity({});
    cancel_pending_detour();
    return true;
  }
  waypoint = (waypoint + 1) % int(route.size());
  detour.clear();
  cancel_pending_detour();
  passing_player = nullptr;
  d = flat(route[waypoint] - body_.position());
  return false;
}

void campus_walker::walk(float dt) {
  const QVector3D here = body_.position();
  // 6.
  QVector3D d = flat(route[waypoint] - here);
  // 7-8.
  if (arrive(d)) {
    if (human) human->animate_seated(seat_offset, dt);
    return;
  }
  // 9. Progress watch.
  const float distance = flat_length(d);
  if (progress_waypoint != waypoint) {
    progress_waypoint = waypoint;
    progress_distance = distance;
    progress_elapsed = 0.0;
  }
  progress_elapsed += dt;
  // Only a gain of more than 0.35 m on the best distance so far restarts the clock: from 5.0 m the
  // walker must get below 4.65 m. Swaying back and forth does not count. The distance is to the
  // marker, also during a detour.
  if (distance < progress_distance - PROGRESS_M) {
    progress_distance = distance;
    progress_elapsed = 0.0;
  }
  // 10. A finished search is taken only near where it started.
  if (pending_detour && pending_detour->finished()) {
    // The path begins where the search did, so a walker that has moved further off would turn back
    // to join it. Taken or not, the request is dropped, which lets the next check ask again.
    if (flat_length(here - pending_detour->start()) <= DETOUR_TAKE_M)
      detour = pending_detour->path();
    pending_detour.reset();
  }
  // 11.
  if (progress_elapsed > PROGRESS_S && !pending_detour) {
    pending_detour = walker_path_search::request_path(*this, route[waypoint]);
    progress_elapsed = 0.0;
    progress_distance = distance;
  }
  // 12. Following a detour, one point dropped per step at most.
  if (!detour.isEmpty() && flat_length(detour.first() - here) < DETOUR_POINT_M) detour.removeFirst();
  if (!detour.isEmpty()) d = flat(detour.first() - here);
  // 13.
  d = flat_unit(d);
  recovery_for = std::max(0.0, recovery_for - dt);
  if (recovery_for > 0.0) d = walker_steering::turned(d, float(passing_side) * RECOVERY_TURN);
  // 14.
  move(walker_steering::crowd_steering(*this, d, true), dt);
  // 15. Stall recovery.
  stalled_for = measured_speed_ < STALL_SPEED ? stalled_for + dt : 0.0;
  if (stalled_for > STALL_S) {
    passing_side = -passing_side;
    passing_visitor = nullptr;
    passing_player = nullptr;
    recovery_for = RECOVERY_S;
    stalled_for = 0.0;
  }
  // 16.
  if (measured_speed_ > 0.05f) turn_figure(horizontal_velocity_, blend(8.0f, dt));
  // Capped at the pace so that the legs do not speed up when the body is carried along faster.
  if (human) human->animate_motion(std::min(measured_speed_, pace_), dt);
}

void campus_walker::friendly_approach(float dt) {
  greeting_elapsed += dt;
  player_presence* player = presence_of(social_player.data());
  QVector3D toward;
  float distance = 0.0f;
  if (player) {
    const QVector3D destination =
        player->player_sitting() ? player->seated_body_position() : player->player_position();
    toward = flat(destination - body_.position());
    distance = flat_length(toward);
    // A player who walks off beyond 2.6 m ends a mere greeting but not a conversation. This return
    // skips move, so the measured values are zeroed by hand instead of keeping the last step's.
    if (greeting && !talking && distance > GREETING_LEAVE_M) {
      end_greeting();
      body_.set_velocity({});
      horizontal_velocity_ = {};
      measured_speed_ = 0.0f;
      return;
    }
    if (distance > 0.01f && !sitting) turn_figure(toward, blend(6.0f, dt));
  }
  if (greeting && !talking && !sitting && player && distance > GREETING_STOP_M) {
    QVector3D v = walker_steering::crowd_steering(*this, toward / distance, false);
    // Keeps one step from overshooting the 1.4 m stopping distance. At 1.41 m and 1/60 s the limit
    // is 0.6 m/s; at 1.5 m it would be 6, so the 0.8 cap applies.
    const float limit =
        std::min(GREETING_SPEED, (distance - GREETING_STOP_M) / std::max(dt, 0.001f));
    if (flat_length(v) > limit) v = flat_unit(v) * limit;
    move(v, dt);
    if (human) human->animate_motion(measured_speed_, dt);
  } else {
    move(QVector3D(), dt);
    if (human) {
      if (sitting)
        human->animate_seated(seat_offset, dt);
      else
        human->animate_motion(0.0, dt);
    }
  }
  if (greeting_elapsed < WAVE_S && !sitting && human) human->wave_hello(dt);
}

void campus_walker::frame_process(double alpha) {
  // Replaces the position the physics step drew and leaves the body alone, so drawing has no
  // effect on the simulation.
  set_position(body_.interpolated_position(float(std::clamp(alpha, 0.0, 1.0))));
}
