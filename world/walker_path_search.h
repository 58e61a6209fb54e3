#pragma once
// walker_path_search: the one queue of detour searches shared by every walker. A walker that
// makes no progress asks for a search (request_path) and keeps it; every walker calls
// advance_queries at the start of its physics step, and only the first call in a physics frame
// does work: up to MAX_EXPANSIONS search steps of all queued searches together, round robin,
// stopping early once FRAME_BUDGET_US have passed. Finished (or cancelled) searches are dropped
// when the queue reaches them, without counting.
//
// The physics frame number comes from the frame loop (frame_loop::current()); the microseconds
// from the monotonic clock. Tests and benchmarks may replace both (set_frame_source,
// set_clock). Main thread only; the queue lives as long as the program.
#include <QList>
#include <QVector3D>
#include <functional>
#include <memory>

class walker_detour;
class walker_probe;

class walker_path_search {
public:
  static constexpr int MAX_EXPANSIONS = 12;
  static constexpr qint64 FRAME_BUDGET_US = 1500;

  // A new search from the walker's current position, appended to the end of the queue.
  static std::shared_ptr<walker_detour> request_path(walker_probe& walker, const QVector3D& target);
  // Serves the queue once per physics frame (see above).
  static void advance_queries();

  // What the last service did: search steps made and microseconds spent.
  static int expansions_this_frame();
  static qint64 last_service_us();
  static int queued();

  // Replaces the frame counter or the microsecond clock (null: the defaults). Without a frame
  // loop and without a source every call counts as a frame of its own.
  static void set_frame_source(std::function<qint64()> source);
  static void set_clock(std::function<qint64()> microseconds);
  // Forgets every queued search and the last frame served (tests).
  static void reset();
};
