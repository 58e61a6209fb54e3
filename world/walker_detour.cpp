#include "world/walker_detour.h"

#include <QObject>
#include <cmath>

#include "engine/physics/kinematic_body.h"
#include "engine/physics/physics_space.h"
#include "world/walker_probe.h"

const std::array<walker_detour::offset, 8> walker_detour::NEIGHBORS = {
    {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};

namespace {
constexpr quint32 GROUND_MASK = 1;  // solid and walkable bodies
constexpr float RAY_ABOVE = 0.55f;
constexpr float RAY_BELOW = 0.65f;
constexpr float STAND_CLEARANCE = 0.025f;
constexpr float TRIAL_LIFT = 0.04f;
}  // namespace

walker_detour::walker_detour(walker_probe& walker, const QVector3D& target)
    : owner_(walker.probe_object()), walker_(&walker), target_(target) {
  start_ = walker.probe_body().position();
  cell& origin = cells_[size_t(index_of(0, 0))];
  origin.point = start_;
  origin.cost = 0.0f;
  origin.open = true;
  frontier_.append(index_of(0, 0));
  initial_ = flat_distance(start_, target_);
  best_distance_ = initial_;
  best_ = index_of(0, 0);
}

float walker_detour::flat_distance(const QVector3D& a, const QVector3D& b) {
  return std::hypot(a.x() - b.x(), a.z() - b.z());
}

bool walker_detour::walker_alive() const {
  return owner_ && walker_->probe_in_tree();
}

void walker_detour::cancel() {
  finished_ = true;
  path_.clear();
}

void walker_detour::step() {
  if (finished_) return;
  // 1. The walker is gone or out of the scene.
  if (!walker_alive()) {
    cancel();
    return;
  }
  // 2. Nothing left open, or the search has had its share.
  if (frontier_.isEmpty() || expansions_ >= MAX_SEARCH_EXPANSIONS) {
    finish();
    return;
  }
  // 3. The open cell with the lowest score; the earliest among equals.
  ++expansions_;
  int chosen = 0;
  float lowest = 0.0f;
  for (int i = 0; i < frontier_.size(); ++i) {
    const cell& c = cells_[size_t(frontier_[i])];
    const float score = c.cost + flat_distance(c.point, target_);
    if (i == 0 || score < lowest) {
      lowest = score;
      chosen = i;
    }
  }
  const int current_index = frontier_.takeAt(chosen);
  cell& current = cells_[size_t(current_index)];
  current.open = false;
  current.closed = true;
  const offset here = coords_of(current_index);
  expanded_.append(here);
  // 4-5.
  const float distance = flat_distance(current.point, target_);
  if (distance < best_distance_) {
    best_distance_ = distance;
    best_ = current_index;
  }
  if (distance < CELL) {
    finish();
    return;
  }
  // 6. Neighbours.
  const kinematic_body& body = walker_->probe_body();
  const physics_space* space = body.space();
  if (!space) return;
  const QList<const physics_body*> excluded{&body};
  const QVector3D from = current.point;
  for (const offset& o : NEIGHBORS) {
    const int nx = here.x + o.x, nz = here.z + o.z;
    if (nx < -LIMIT || nx > LIMIT || nz < -LIMIT || nz > LIMIT) continue;
    const int next_index = index_of(nx, nz);
    cell& next = cells_[size_t(next_index)];
    if (next.closed) continue;
    // A cell already reached no more dearly than any way through here can cost is left alone
    // before the physics is asked (the new cost is at least the horizontal step; the factor
    // keeps rounding from skipping a cell the full test would take).
    const float step_floor = 0.999f * CELL * std::sqrt(float(o.x * o.x + o.z * o.z));
    if (next.cost >= 0.0f && next.cost <= current.cost + step_floor) continue;
    QVector3D candidate = start_ + QVector3D(float(nx) * CELL, 0.0f, float(nz) * CELL);
    // 6.1 Ground below.
    const ray_hit ground =
        space->intersect_ray(QVector3D(candidate.x(), from.y() + RAY_ABOVE, candidate.z()),
                             QVector3D(candidate.x(), from.y() - RAY_BELOW, candidate.z()),
                             GROUND_MASK, excluded);
    if (!ground.hit || ground.normal.y() < GROUND_NORMAL_MIN) continue;
    candidate.setY(ground.point.y() + STAND_CLEARANCE);
    // 6.2 No wall between.
    const QVector3D lifted = from + QVector3D(0.0f, TRIAL_LIFT, 0.0f);
    const motion_test_result trial =
        body.test_move(lifted, body.rotation(), candidate - lifted, 0.001f, 4);
    bool blocked = false;
    for (const motion_contact& c : trial.contacts)
      if (c.normal.y() < WALL_NORMAL_MIN) blocked = true;
    if (blocked) continue;
    // 6.3 Nobody standing there.
    if (!walker_->detour_clear(candidate)) continue;
    // 6.4 Cheaper than any way found before.
    const float cost = current.cost + (candidate - from).length();
    if (next.cost >= 0.0f && next.cost <= cost) continue;
    next.cost = cost;
    next.point = candidate;
    next.parent = current_index;
    if (!next.open) {
      next.open = true;
      frontier_.append(next_index);
    }
  }
}

void walker_detour::finish() {
  finished_ = true;
  path_.clear();
  if (best_distance_ > initial_ - ACCEPTANCE_MARGIN) return;  // no detour worth taking
  const int origin = index_of(0, 0);
  for (int i = best_; i != origin && i >= 0; i = cells_[size_t(i)].parent)
    path_.prepend(cells_[size_t(i)].point);
}
