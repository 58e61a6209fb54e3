/*
 * Checks flag maps and merges two of them into a copy, leaving both inputs unchanged.
 */
#include "models/exploration_progress.h"

#include "models/model_checks.h"

bool exploration_progress::all_flags(const QVariantMap& progress) {
  for (auto it = progress.begin(); it != progress.end(); ++it)
    if (!model_checks::is_flag(*it)) return false;
  return true;
}

QVariantMap exploration_progress::merge(const QVariantMap& current, const QVariantMap& saved) {
  QVariantMap out = current;
  for (auto it = saved.begin(); it != saved.end(); ++it) {
    // Overwriting a held key leaves the size unchanged, so it is allowed even at the cap.
    if (out.contains(it.key()))
      out[it.key()] = *it;
    else if (out.size() < MAX_ENTRIES)
      out.insert(it.key(), *it);
  }
  return out;
}
