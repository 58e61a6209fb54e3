#pragma once
// Scene paths ("scenes/main", "scenes/galaxy_studio", ...) mapped to the C++ factories that
// build them. Scenes are built in code, so "loading a scene" means looking up its factory
// and calling it; the start-up screen asks for "scenes/main" and gets the controller.
//
// Factories are registered once at start-up (main thread, before any background load) and return a new object the caller
// owns (null is allowed and means the scene could not be built). Registering a path again
// replaces its factory.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace scene_registry {

using factory = std::function<QObject*()>;

// Registers `make` under `path` (empty paths or empty factories are ignored). `dependencies`
// are the packaged files the scene reads while it is built (models, images, ...): the
// background loader decodes them ahead of time (see background_loader.h).
void add(const QString& path, factory make, const QStringList& dependencies = {});
void remove(const QString& path);
bool contains(const QString& path);
// The packaged files the scene at `path` reads (empty for an unknown path).
QStringList dependencies(const QString& path);
// Registered paths, sorted.
QStringList paths();
// A new instance of the scene, or null when the path is unknown or its factory gave null.
QObject* create(const QString& path);

}  // namespace scene_registry
