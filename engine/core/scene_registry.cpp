/*
 * Keeps one process-wide map from scene path to factory and dependency list. The functions read or
 * change that map without a lock, so calls on other threads must not overlap a change.
 */
#include "engine/core/scene_registry.h"

#include <QMap>
#include <utility>

namespace scene_registry {

namespace {
struct entry {
  factory make;
  QStringList dependencies;
};

// Built on first use, so a registration made during static initialisation of another source file
// still finds a constructed map.
QMap<QString, entry>& table() {
  static QMap<QString, entry> factories;
  return factories;
}
}  // namespace

void add(const QString& path, factory make, const QStringList& dependencies) {
  if (path.isEmpty() || !make) return;
  table().insert(path, entry{std::move(make), dependencies});
}

void remove(const QString& path) {
  table().remove(path);
}

bool contains(const QString& path) {
  return table().contains(path);
}

QStringList dependencies(const QString& path) {
  return table().value(path).dependencies;
}

QStringList paths() {
  return table().keys();
}

QObject* create(const QString& path) {
  auto it = table().constFind(path);
  if (it == table().constEnd()) return nullptr;
  const factory make = it.value().make;  // a copy: the factory may register other scenes
  return make();
}

}  // namespace scene_registry
