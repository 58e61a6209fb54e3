#include "world/world_view_surface.h"

#include <QEvent>

#include "world/world_view.h"
#include "world/xr_headset_output.h"

world_view_surface::world_view_surface(world_view* view, QWidget* parent)
    : viewport_widget(parent), view_(view) {
  setAttribute(Qt::WA_AcceptTouchEvents);
  setMouseTracking(true);  // the hover ray follows a free pointer
  setFocusPolicy(Qt::StrongFocus);
  // The game stays fluid on software GL, where multisampling would triple the frame.
  set_skip_multisample_on_software(true);
  if (view_) set_world(view_->viewport);
  set_continuous(true);
  sync_size();
  // Sends the view to the headset while it runs in XR (nothing otherwise).
  new xr_headset_output(view_, this);
}

void world_view_surface::sync_size() {
  if (!view_) return;
  set_shrink(view_->shrink_factor);
  view_->set_control_size(size());
  view_->viewport_size = viewport_size();
}

bool world_view_surface::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      if (view_) {
        view_->_input_workspace(e);
        e->accept();
        return true;
      }
      break;
    default:
      break;
  }
  return viewport_widget::event(e);
}

void world_view_surface::resizeEvent(QResizeEvent* e) {
  viewport_widget::resizeEvent(e);
  sync_size();
}

void world_view_surface::focusOutEvent(QFocusEvent* e) {
  viewport_widget::focusOutEvent(e);
  if (view_) view_->focus_lost();
}
