#pragma once
// game_reset: "Delete progress and reset" — a fresh game without losing what the player keeps.
//
// The steps, in this order:
//    1. saves held: the session record keeper's `restoring` is set, so nothing below saves the
//       session and entering the hub captures neither the old place nor a return location;
//    2. places forgotten: `navigation_generation` raised (pending place restores are dropped),
//       the return location and the keeper's hub snapshot cleared;
//    3. every model back to the default state of a fresh model of its class, paused;
//    4. studio memory cleared: exploration progress, every studio's rate (the current one 1.0,
//       the orbits' 8 Earth days per second), plot samples and kept plots, the gear lab's
//       history, baseline and display speed, the circuit and solar comparisons, the robot demo;
//    5. the invention workshop's free experiment (a new solar one, no design name);
//    6. the solar playground's build;
//    7. the 3D build screen's drafts, the car rebuilt from scratch;
//    8. the guided missions' progress (a fresh ledger, written to its file);
//    9. the hub entered and the player at the museum doors;
//   10. saves allowed again and the record saved twice, so that both the session file and its
//       ".bak" hold the reset state;
//   11. the toast says what was done and what was kept.
// Untouched: the character file, saved inventions and designs, the journal, the studio and gear
// project saves, the stored conversations (an open chat is closed by the teleport), the voice,
// music and release-check preferences, and the AI account.
//
// Steps whose screen does not exist yet (the workshop, the missions) do nothing.
//
//   game_reset::run(app, services);
//   for (const auto& s : game_reset::steps(app, services)) ...   // the same, one at a time
#include <QList>
#include <QString>
#include <functional>

class world_app;
struct settings_services;

class game_reset {
 public:
  static const QString DONE_TOAST;

  struct step {
    QString name;
    std::function<void()> run;
  };

  // The eleven steps above, bound to `app` and `services` (both must outlive the list).
  static QList<step> steps(world_app& app, const settings_services& services);
  // Runs them in order.
  static void run(world_app& app, const settings_services& services);
};
