/*
 * Settles the display mode first, then creates the main scene and hands it the outcome through
 * plain fields, so the caller receives a controller that is already configured.
 */
#include "app/immersive_startup.h"

#include "app/world_app.h"
#include "app/xr_mode_manager.h"
#include "engine/core/scene_registry.h"

const QString immersive_startup::CONTROLLER_NAME = QStringLiteral("VantorelVR");

immersive_startup::immersive_startup(xr_mode_manager& manager, bool immersive_vr_feature,
                                     QObject* parent)
    : QObject(parent), manager_(manager), feature_(immersive_vr_feature) {
  setObjectName(QStringLiteral("ImmersiveStartup"));
}

world_app* immersive_startup::start() {
  const bool vr = manager_.resolve_startup_mode(true);
  QObject* scene = scene_registry::create(QStringLiteral("scenes/main"));
  auto* app = qobject_cast<world_app*>(scene);
  if (!app) {
    // A scene of another type ends up here too and is deleted, since no caller receives it;
    // deleting null does nothing.
    delete scene;
    return nullptr;
  }
  app->setObjectName(CONTROLLER_NAME);
  app->immersive_build = true;
  app->immersive_vr_feature = feature_;
  app->launch_immersive_vr = vr;
  if (!vr) app->startup_mode_notice = manager_.startup_fallback_message;
  return app;
}
