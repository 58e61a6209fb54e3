/*
 * Stateless rules: the caller owns the stored location and the generation counter they act on.
 */
#include "app/return_location_guard.h"

QVariantMap return_location_guard::capture(const QVariantMap& hub_snapshot) {
  return {{"hub", hub_snapshot}};
}

QVariantMap return_location_guard::take(QVariantMap& stored) {
  QVariantMap copy = stored;
  copy.detach();
  stored.clear();
  return copy;
}

bool return_location_guard::may_restore(const QVariantMap& snapshot, int expected_generation,
                                        int current_generation, bool player_exists) {
  if (snapshot.isEmpty() || !player_exists) return false;
  // A restore queued at generation 4 is refused once the counter is 5; -1 passes at any counter.
  return expected_generation < 0 || expected_generation == current_generation;
}
