// The ten walkers on the real hub for five simulated minutes, driven by the frame loop the way
// the game drives them (physics steps, then the view's frame step that opens the museum door),
// with the real explorer standing at its spawn just inside the door.
#include <gtest/gtest.h>

#include <QtMath>
#include <cstdio>

#include "engine/core/frame_loop.h"
#include "hub_with_walkers.h"
#include "world/explorer_player_link.h"

namespace {

struct area {
  float x0, x1, z0, z1, y0, y1;
};
// Where a walker may stand, with the heights its feet may have there.
const area WALKABLE[] = {
    {-19.0f, 11.0f, -35.0f, 11.2f, -0.5f, 0.6f},    // museum hall
    {-28.0f, 28.0f, 10.8f, 47.0f, -0.5f, 0.6f},     // campus lawn
    {11.1f, 14.4f, 7.8f, 26.5f, -0.5f, 5.9f},       // stair and landing
    {-19.1f, 11.1f, -35.1f, 11.1f, 4.9f, 5.9f},     // roof deck
    {-2.2f, 2.2f, 45.8f, 76.2f, -0.5f, 11.6f},      // bridge
    {-22.0f, 22.0f, 75.8f, 112.0f, 7.5f, 15.2f},    // mountain plateau
};

bool walkable(const QVector3D& p) {
  for (const area& a : WALKABLE)
    if (p.x() >= a.x0 && p.x() <= a.x1 && p.z() >= a.z0 && p.z() <= a.z1 && p.y() >= a.y0 &&
        p.y() <= a.y1)
      return true;
  return false;
}

}  // namespace

TEST(HubWalkersScenario, FiveMinutesWithoutFallingLeavingOrStalling) {
  frame_loop loop;  // first: the walkers join it
  hub_with_walkers hub(&explorer_player_link::make_explorer);
  world_view& view = hub.view;
  QObject::connect(&loop, &frame_loop::frame_step, &view, &world_view::process);
  const QList<campus_walker*>& walkers = hub.walkers;
  ASSERT_EQ(walkers.size(), 10);

  struct watch {
    QVector3D anchor;
    double since = 0.0;
    double longest = 0.0;
    int laps = 0;
    int seated = 0;
    bool was_sitting = false;
    int last_option = 0;
    int max_expansions = 0;
  };
  std::vector<watch> watches(size_t(walkers.size()));
  for (int i = 0; i < walkers.size(); ++i) {
    watches[size_t(i)].anchor = walkers[i]->position_now();
    watches[size_t(i)].last_option = walkers[i]->route_option();
  }
  const double dt = 1.0 / 60.0;
  const int frames = 5 * 60 * 60;
  int max_expansions = 0;
  for (int f = 0; f < frames; ++f) {
    loop.advance(dt);
    max_expansions = std::max(max_expansions, walker_path_search::expansions_this_frame());
    const double now = (f + 1) * dt;
    for (int i = 0; i < walkers.size(); ++i) {
      campus_walker* w = walkers[i];
      watch& s = watches[size_t(i)];
      const QVector3D p = w->position_now();
      ASSERT_TRUE(walkable(p)) << w->visitor_name.toStdString() << " at (" << p.x() << ", "
                               << p.y() << ", " << p.z() << ") after " << now << " s, waypoint "
                               << w->waypoint << " of option " << w->route_option();
      if (w->sitting && !s.was_sitting) ++s.seated;
      s.was_sitting = w->sitting;
      if (w->route_option() != s.last_option) {
        ++s.laps;
        s.last_option = w->route_option();
      }
      if (w->sitting || QVector2D(p.x() - s.anchor.x(), p.z() - s.anchor.z()).length() > 1.0f) {
        s.anchor = p;
        s.since = now;
      }
      s.longest = std::max(s.longest, now - s.since);
      ASSERT_LE(now - s.since, 10.0) << w->visitor_name.toStdString() << " stuck at (" << p.x()
                                      << ", " << p.y() << ", " << p.z() << ") after " << now
                                      << " s, waypoint " << w->waypoint << " of option "
                                      << w->route_option();
    }
  }
  for (int i = 0; i < walkers.size(); ++i) {
    const watch& s = watches[size_t(i)];
    std::printf("  %-7s laps %d, sat %d times, longest pause %.1f s\n",
                qPrintable(walkers[i]->visitor_name), s.laps, s.seated, s.longest);
    EXPECT_GE(s.laps, 1) << walkers[i]->visitor_name.toStdString();
  }
  EXPECT_LE(max_expansions, walker_path_search::MAX_EXPANSIONS);
  // Maya and Leo sit on their first lap; Arun starts past his bench.
  EXPECT_GE(watches[0].seated, 1);
  EXPECT_GE(watches[1].seated, 1);
}
