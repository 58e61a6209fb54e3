#pragma once
// return_location_guard: the rules of the ReturnLocation and its navigation generation.
//
// A ReturnLocation is empty or {"hub": HubSnapshot}. It is taken (copied and cleared) when the
// player goes back, and the restore is queued as a deferred call that carries the generation it
// was queued with. Every teleport, area view, reset and session restore raises the controller's
// `navigation_generation`, so a restore queued before it is dropped when it finally runs.
#include <QVariantMap>

class return_location_guard {
 public:
  // {"hub": snapshot}.
  static QVariantMap capture(const QVariantMap& hub_snapshot);
  // A deep copy of `stored`, which is cleared.
  static QVariantMap take(QVariantMap& stored);
  // Whether a deferred restore may apply `snapshot`: it is not empty, the player exists, and
  // `expected_generation` is negative (no guard) or equals `current_generation`.
  static bool may_restore(const QVariantMap& snapshot, int expected_generation,
                          int current_generation, bool player_exists);
};
