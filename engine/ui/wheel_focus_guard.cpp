/*
 * Installs one shared event filter on value controls below a root and stops wheel events that
 * reach them without focus.
 */
#include "engine/ui/wheel_focus_guard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

bool takes_wheel(const QWidget* w) {
  return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSlider*>(w);
}

}  // namespace

wheel_focus_guard& wheel_focus_guard::instance() {
  // Lives as long as the application object.
  static wheel_focus_guard* guard = new wheel_focus_guard(QCoreApplication::instance());
  return *guard;
}

void wheel_focus_guard::protect(QWidget* root) {
  if (!root) return;
  QList<QWidget*> controls = root->findChildren<QWidget*>();
  controls.prepend(root);
  for (QWidget* w : controls) {
    if (!takes_wheel(w)) continue;
    // With Qt's WheelFocus the wheel itself would focus the control first and so pass the
    // hasFocus() test.
    w->setFocusPolicy(Qt::StrongFocus);
    w->removeEventFilter(&instance());
    w->installEventFilter(&instance());
  }
}

bool wheel_focus_guard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return false;
  // protect() installs the filter on widgets only, so the cast holds.
  auto* w = static_cast<QWidget*>(watched);
  if (w->hasFocus()) return false;
  // Not ours to use: handed on to the parent (the scrolling area).
  event->ignore();
  // True keeps the control from seeing the event.
  return true;
}
