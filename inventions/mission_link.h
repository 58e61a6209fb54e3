#pragma once
// mission_link: what the solar playground and the 3D build screen ask of the guided missions.
//
// The missions (the controller's `guided_missions`) offer it as their link(); the screens find
// it through of() when they need it, and treat a missing one as "no mission":
//
//   if (mission_link* m = mission_link::of(app)) ... m->active_id() ...
//
// Every call comes from the main loop; the texts are read every frame while a screen is shown,
// so keep them cheap.
#include <QString>

class world_app;

class mission_link {
 public:
  virtual ~mission_link() = default;

  // The id of the mission under way ("" when none), and the ids of the last mission completed
  // and of the failed one remembered for a retry ("" when none).
  virtual QString active_id() const = 0;
  virtual QString last_completed_id() const = 0;
  virtual QString last_failed_id() const = 0;
  // The active mission's progress line, shown in the build screen's message line.
  virtual QString task_progress() const = 0;
  // Opens the panel of the mission under way ("Missions / Journal" during a mission).
  virtual void show_current() = 0;
  // "Try again" and "Next task" of the build screen's solar mode.
  virtual void retry_task() = 0;
  virtual void next_task() = 0;

  // The link of the controller's missions, or null without missions.
  static mission_link* of(const world_app& app);
};
