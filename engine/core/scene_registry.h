#pragma once
// Scene paths ("scenes/main", "scenes/galaxy_studio", ...) mapped to the C++ factories that
// build them. Scenes are built in code, so "loading a scene" means looking up its factory
// and calling it; the start-up screen asks for "scenes/main" and gets the controller.
//
// Factories are registered once at start-up (main thread) and return a new object the caller
// owns (null is allowed and means the scene could not be built). Registering a path again
// replaces its factory.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace scene_registry {

using factory = std::function<QObject*()>;

// Registers `make` under `path` (empty paths or empty factories are ignored).
void add(const QString& path, factory make);
void remove(const QString& path);
bool contains(const QString& path);
// Registered paths, sorted.
QStringList paths();
// A new instance of the scene, or null when the path is unknown or its factory gave null.
QObject* create(const QString& path);

}  // namespace scene_registry
