/*
 * Forwards path checks and lookups to the packaged resources; exists also accepts registered
 * scenes, but only after the path has passed the format check.
 */
#include "models/content_resources.h"

#include "engine/core/packaged_resources.h"
#include "engine/core/scene_registry.h"

namespace content_resources {

bool is_valid_path(const QString& path) { return packaged_resources::is_valid_path(path); }

QString find(const QString& path) { return packaged_resources::find(path); }

bool exists(const QString& path) {
  if (!is_valid_path(path)) return false;
  return packaged_resources::exists(path) || scene_registry::contains(path);
}

} // namespace content_resources
