#pragma once
// ExplorationProgress: text keys -> true/false flags, what the player has explored. The saves
// carry it and refuse more than MAX_ENTRIES entries, so merging a saved record into the current
// one keeps that cap too: otherwise the next save would be refused.
#include <QVariantMap>

class exploration_progress {
 public:
  static constexpr int MAX_ENTRIES = 10000;

  // True when every value is a flag (keys of a QVariantMap are always text).
  static bool all_flags(const QVariantMap& progress);

  // `current` with `saved` merged in: saved values win for keys both hold; keys only `saved`
  // holds are added, in key order, while the result has fewer than MAX_ENTRIES entries. A
  // `current` already over the cap keeps its own entries and gains none.
  static QVariantMap merge(const QVariantMap& current, const QVariantMap& saved);
};
