/*
 * Holds the detour searches in one static queue and spends one shared allowance per physics frame
 * on them. A request only appends its search; advance_queries takes the front one, steps it once
 * and puts it back at the end while it is unfinished, so a long search cannot hold up the others.
 */
#include "world/walker_path_search.h"

#include "engine/core/frame_loop.h"
#include "engine/core/monotonic_clock.h"
#include "world/walker_detour.h"

namespace {

struct shared_queue {
  QList<std::shared_ptr<walker_detour>> queue;
  qint64 last_frame = -1;
  qint64 last_us = 0;
  int expansions = 0;
  qint64 loopless_frames = 0;
  std::function<qint64()> frame_source;
  std::function<qint64()> clock;
};

shared_queue& state() {
  static shared_queue q;
  return q;
}

qint64 current_frame() {
  shared_queue& q = state();
  if (q.frame_source) return q.frame_source();
  if (frame_loop* loop = frame_loop::current()) return qint64(loop->physics_frames());
  // The 2^40 offset keeps these made-up numbers apart from a real loop's counts, so a loop that
  // appears or goes does not repeat last_frame.
  return ++q.loopless_frames + (qint64(1) << 40);  // never equal to the last one
}

qint64 now_us() {
  shared_queue& q = state();
  return q.clock ? q.clock() : monotonic_clock::usec();
}

}  // namespace

std::shared_ptr<walker_detour> walker_path_search::request_path(walker_probe& walker,
                                                                const QVector3D& target) {
  auto search = std::make_shared<walker_detour>(walker, target);
  state().queue.append(search);
  return search;
}

void walker_path_search::advance_queries() {
  shared_queue& q = state();
  const qint64 frame = current_frame();
  if (frame == q.last_frame) return;
  q.last_frame = frame;
  const qint64 began = now_us();
  q.expansions = 0;
  while (!q.queue.isEmpty() && q.expansions < MAX_EXPANSIONS) {
    // The clock is read between steps, so a step that has begun runs to its end and can carry the
    // frame past the budget.
    if (now_us() - began >= FRAME_BUDGET_US) break;
    std::shared_ptr<walker_detour> search = q.queue.takeFirst();
    if (search->finished()) continue;
    search->step();
    ++q.expansions;
    if (!search->finished()) q.queue.append(std::move(search));
  }
  q.last_us = now_us() - began;
}

int walker_path_search::expansions_this_frame() { return state().expansions; }
qint64 walker_path_search::last_service_us() { return state().last_us; }
int walker_path_search::queued() { return int(state().queue.size()); }

void walker_path_search::set_frame_source(std::function<qint64()> source) {
  state().frame_source = std::move(source);
}

void walker_path_search::set_clock(std::function<qint64()> microseconds) {
  state().clock = std::move(microseconds);
}

// Leaves a replaced frame source and clock in place; a test has to clear them itself by passing
// null.
void walker_path_search::reset() {
  shared_queue& q = state();
  q.queue.clear();
  q.last_frame = -1;
  q.last_us = 0;
  q.expansions = 0;
}
