/*
 * Builds the hub with its walkers and an explorer, then measures in two phases. The first times
 * the physics steps of explorer and walkers together while the explorer circles; the second queues
 * a path request for each walker at once and drains the queue. Both phases advance one local frame
 * counter that the path search reads, so its per-frame figures follow these loops and not a real
 * clock.
 */
#include "hub_walkers_run.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/launch_options.h"
#include "engine/core/node_groups.h"
#include "world/campus_walker.h"
#include "world/campus_walker_spawn.h"
#include "world/explorer.h"
#include "world/explorer_player_link.h"
#include "world/hub_world.h"
#include "world/walker_detour.h"
#include "world/walker_path_search.h"
#include "world/world_view.h"

// Needs a non-zero hz and at least one step, since the percentile and maximum are read straight
// from the samples. Without an explorer only the walker count is filled in.
hub_walkers_figures run_hub_walkers(int hz, int steps) {
  launch_options options;
  options.test_mode = true;
  launch_options::set_current(options);
  qint64 frame = 0;
  walker_path_search::reset();
  walker_path_search::set_frame_source([&frame] { return frame; });

  world_view view;
  explorer* player = nullptr;
  hub_hooks hooks;
  // Keeps a pointer to the explorer behind the link, because the loop below drives it directly;
  // the cast gives null for a body of another type.
  hooks.make_explorer = [&player](world_view& v) -> player_body* {
    player_body* link = explorer_player_link::make_explorer(v);
    player = qobject_cast<explorer*>(link->body_node());
    return link;
  };
  hooks.build_campus_walkers = &campus_walker_spawn::build_campus_walkers;
  hub_world::install(view, hooks);
  view.start();
  const QList<campus_walker*> walkers =
      node_groups::shared().members_of_type<campus_walker>(QStringLiteral("campus_visitors"));
  hub_walkers_figures f;
  f.walkers = int(walkers.size());
  if (!player) return f;
  // A circle of about 8 m around the middle of the campus, crossing the main walk.
  player->place_at({4, 0, 30});
  player->touch_axis = QVector2D(0, -1);

  const double dt = 1.0 / hz;
  std::vector<double> samples, searching;
  samples.reserve(size_t(steps));
  QElapsedTimer timer;
  for (int s = 0; s < steps; ++s) {
    ++frame;
    // Turning 0.4 rad/s under a constant push closes a circle in about 15.7 s, whatever hz is,
    // because the turn is scaled by dt.
    player->set_yaw(player->yaw() + float(0.4 * dt));
    timer.start();
    player->physics_process(dt);
    for (campus_walker* w : walkers) w->physics_process(dt);
    samples.push_back(double(timer.nsecsElapsed()) / 1000.0);
    if (walker_path_search::expansions_this_frame() > 0) {
      searching.push_back(double(walker_path_search::last_service_us()));
      f.max_expansions = std::max(f.max_expansions, walker_path_search::expansions_this_frame());
    }
    // Runs after the sample is taken, so the view's own work stays out of the step times.
    view.process(dt);
  }
  for (double v : samples) f.mean_us += v;
  f.mean_us /= double(samples.size());
  std::sort(samples.begin(), samples.end());
  // Relies on the ascending sort: with 600 steps the index is 599 * 0.95, cut to 569.
  f.p95_us = samples[size_t(double(samples.size() - 1) * 0.95)];
  f.max_us = samples.back();
  f.frames_searching = int(searching.size());
  for (double v : searching) {
    f.search_mean_us += v;
    f.search_max_us = std::max(f.search_max_us, v);
  }
  // This mean covers only the frames that expanded nodes, not all steps.
  if (!searching.empty()) f.search_mean_us /= double(searching.size());
  // Then every walker asks at once for a way to a point 6 m off its route (often through a
  // wall, a rail or off an edge), and the queue serves them with the walkers' own steps.
  std::vector<std::shared_ptr<walker_detour>> asked;
  for (campus_walker* w : walkers)
    asked.push_back(walker_path_search::request_path(*w, w->position_now() + QVector3D(6, 0, -3)));
  std::vector<double> forced;
  // Stops when the queue is empty, or after 3600 frames if it never drains.
  for (int s = 0; s < 60 * 60 && walker_path_search::queued() > 0; ++s) {
    ++frame;
    walker_path_search::advance_queries();
    forced.push_back(double(walker_path_search::last_service_us()));
    f.forced_max_expansions = std::max(f.forced_max_expansions, walker_path_search::expansions_this_frame());
  }
  f.forced_frames = int(forced.size());
  for (double v : forced) {
    f.forced_mean_us += v;
    f.forced_max_us = std::max(f.forced_max_us, v);
  }
  if (!forced.empty()) f.forced_mean_us /= double(forced.size());
  // An empty path counts as not found.
  for (const auto& search : asked) f.forced_paths += search->path().isEmpty() ? 0 : 1;

  for (campus_walker* w : walkers) {
    const QVector3D p = w->position_now();
    std::printf("  %-7s ends at (%.2f, %.2f, %.2f), tour %d marker %d\n", qPrintable(w->visitor_name),
                double(p.x()), double(p.y()), double(p.z()), w->route_option(), w->waypoint);
  }
  walker_path_search::set_frame_source(nullptr);
  walker_path_search::reset();
  return f;
}
