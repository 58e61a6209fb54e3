#include "app/ui_frame_access.h"

#include <QMetaObject>

namespace ui_frame_access {

void defer(QObject* context, std::function<void()> work) {
  if (!context || !work) return;
  QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

}  // namespace ui_frame_access
