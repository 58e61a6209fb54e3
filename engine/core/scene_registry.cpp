#include "engine/core/scene_registry.h"

#include <QMap>
#include <utility>

namespace scene_registry {

namespace {
QMap<QString, factory>& table() {
  static QMap<QString, factory> factories;
  return factories;
}
}  // namespace

void add(const QString& path, factory make) {
  if (path.isEmpty() || !make) return;
  table().insert(path, std::move(make));
}

void remove(const QString& path) {
  table().remove(path);
}

bool contains(const QString& path) {
  return table().contains(path);
}

QStringList paths() {
  return table().keys();
}

QObject* create(const QString& path) {
  auto it = table().constFind(path);
  if (it == table().constEnd()) return nullptr;
  const factory make = it.value();  // a copy: the factory may register other scenes
  return make();
}

}  // namespace scene_registry
