#pragma once
// immersive_startup: the start of the immersive (headset) build, in place of the start-up
// screen of the desktop and mobile builds.
//
// start() asks the XR mode manager to resolve VR mode, then makes the application controller
// (the main scene "scenes/main") named "VantorelVR", marks it as the immersive build (with or
// without the "immersive_vr" feature) and tells it whether to begin in the headset
// (`launch_immersive_vr`) or, when VR did not start, why (`startup_mode_notice`, shown in its
// toast bar). The caller puts the controller into the game window and starts it; in VR it
// builds the immersive world view and opens the biology lab, otherwise it runs in normal mode.
#include <QObject>
#include <QString>

class world_app;
class xr_mode_manager;

class immersive_startup : public QObject {
  Q_OBJECT
 public:
  static const QString CONTROLLER_NAME;

  explicit immersive_startup(xr_mode_manager& manager, bool immersive_vr_feature = true,
                             QObject* parent = nullptr);

  // The controller, not yet started (null when the main scene is missing).
  world_app* start();

 private:
  xr_mode_manager& manager_;
  bool feature_;
};
