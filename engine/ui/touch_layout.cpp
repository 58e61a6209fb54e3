/*
 * Answers at compile time on Android and iOS; elsewhere the launch option comes first, then a
 * search of the input devices.
 */
#include "engine/ui/touch_layout.h"

#include <QInputDevice>

#include "engine/core/launch_options.h"

bool touch_layout::detect() {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
  return true;
#else
  if (launch_options::current().mobile_ui) return true;
  for (const QInputDevice* device : QInputDevice::devices()) {
    if (device->type() == QInputDevice::DeviceType::TouchScreen) return true;
  }
  return false;
#endif
}
