#pragma once
// End-of-frame work for the UI conventions.
//
// Decorations of newly added elements and the Back chain's return run "at the end of the frame",
// once the code that created or closed an element has finished. Here that is a queued call: it
// runs when control is back in the event loop, after the current event has been handled, in the
// order queued, and it is dropped when `context` has been freed meanwhile. With a running frame
// loop the work joins its deferred queue instead.
#include <QObject>
#include <functional>

namespace ui_frame_access {

void defer(QObject* context, std::function<void()> work);

}  // namespace ui_frame_access
