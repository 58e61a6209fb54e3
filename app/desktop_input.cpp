#include "app/desktop_input.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/world_app.h"
#include "world/input_actions.h"
#include "world/mouse_mode.h"
#include "world/player_body.h"
#include "world/world_view.h"

desktop_input::desktop_input(world_app* controller)
    : QObject(controller), controller_(controller) {
  qApp->installEventFilter(this);
  connect(&mouse_mode::shared(), &mouse_mode::mode_changed, this,
          &desktop_input::on_capture_changed);
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState s) {
    if (s != Qt::ApplicationActive) input_actions::shared().release_all();
  });
}

desktop_input::~desktop_input() {
  if (qApp) qApp->removeEventFilter(this);
  input_actions::shared().release_all();
}

QPoint desktop_input::window_centre() const {
  QWidget* top = controller_ ? controller_->window() : nullptr;
  return top ? top->mapToGlobal(top->rect().center()) : QPoint();
}

void desktop_input::on_capture_changed(bool captured) {
  captured_ = captured;
  QWidget* top = controller_ ? controller_->window() : nullptr;
  if (!top) return;
  if (captured) {
    QApplication::setOverrideCursor(Qt::BlankCursor);
    QCursor::setPos(window_centre());
  } else {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }
}

void desktop_input::process() {
  // Mouse look while captured: read how far the pointer left the centre since the last frame and
  // put it back, so the view turns without the pointer ever reaching the window's edge.
  if (!captured_ || !controller_ || !controller_->view || !controller_->view->explorer) return;
  QWidget* top = controller_->window();
  if (!top || !top->isActiveWindow()) return;
  const QPoint centre = window_centre();
  const QPoint delta = QCursor::pos() - centre;
  if (delta.isNull()) return;
  controller_->view->explorer->look(QPointF(delta));
  QCursor::setPos(centre);
}

bool desktop_input::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      // A key event is delivered to each widget up the parent chain; count it once, at the
      // widget it was sent to (the focus widget, or the window when nothing has focus).
      QWidget* target = QApplication::focusWidget();
      if (!target && controller_) target = controller_->window();
      if (watched != target) break;
      auto* key = static_cast<QKeyEvent*>(event);
      input_actions::shared().key_event(*key);
      if (captured_ && event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape &&
          controller_ && controller_->view && controller_->view->explorer) {
        controller_->view->explorer->capture(false);
        return true;
      }
      break;
    }
    case QEvent::Hide:
      if (controller_ && watched == controller_->window()) input_actions::shared().release_all();
      break;
    default:
      break;
  }
  return false;
}
