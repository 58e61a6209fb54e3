#pragma once
// The ten walking professionals and the player on the real hub's colliders: the world view
// builds the hub as the game does (museum hall, campus, rooftop, mountain, the ten walkers from
// their spawn table), the explorer walks a wide circle on the campus, and every physics step
// runs the player's and each walker's full step (steering, step and clearance tests, detour
// queue, stair recovery, slide movement). The view's frame step runs between steps (the museum
// door) but is not timed. Then all ten ask for a detour at once, to time the search itself.
struct hub_walkers_figures {
  double mean_us = 0, p95_us = 0, max_us = 0;
  int max_expansions = 0;        // detour steps in one physics frame, at most
  int frames_searching = 0;      // physics frames in which the queue did any work
  double search_mean_us = 0;     // over those frames
  double search_max_us = 0;
  int walkers = 0;
  // Ten searches asked at once, served to their end.
  int forced_frames = 0, forced_max_expansions = 0, forced_paths = 0;
  double forced_mean_us = 0, forced_max_us = 0;
};

hub_walkers_figures run_hub_walkers(int hz, int steps);
