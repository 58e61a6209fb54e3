#include "app/ui_frame_access.h"

#include "engine/core/frame_loop.h"

#include <QMetaObject>

namespace ui_frame_access {

void defer(QObject* context, std::function<void()> work) {
  if (!context || !work) return;
  frame_loop* loop = frame_loop::current();
  if (loop && loop->running()) {
    loop->deferred().call(context, std::move(work));
    return;
  }
  // No frame loop (a screen shown on its own): the event loop's queue plays the same part.
  QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

}  // namespace ui_frame_access
