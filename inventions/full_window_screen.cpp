/*
 * Keeps a widget as large as its controller by watching the controller's resize events, and paints
 * its own background. The constructor sets neither a size nor a layout; make_column and
 * fill_window are separate steps.
 */
#include "inventions/full_window_screen.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/world_app.h"
#include "inventions/screen_kit.h"

full_window_screen::full_window_screen(world_app& controller)
    : QWidget(&controller), app(controller) {
  setFocusPolicy(Qt::StrongFocus);
  app.installEventFilter(this);
}

QVBoxLayout* full_window_screen::make_column() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  return column;
}

void full_window_screen::fill_window() {
  if (parentWidget() == &app) setGeometry(app.rect());
}

bool full_window_screen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &app && event->type() == QEvent::Resize) fill_window();
  // The event is only observed, so the controller still handles its own resize.
  return QWidget::eventFilter(watched, event);
}

void full_window_screen::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), screen_kit::BACKGROUND);
}
