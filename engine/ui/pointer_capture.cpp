/*
 * Pairs one override cursor push with one pop through captured_, and reads motion as the pointer's
 * offset from the area's centre.
 */
#include "engine/ui/pointer_capture.h"

#include <QApplication>
#include <QCursor>

void pointer_capture::capture(QWidget* area) {
  if (!area) return;
  area_ = area;
  if (!captured_) QApplication::setOverrideCursor(Qt::BlankCursor);
  captured_ = true;
  QCursor::setPos(centre());
}

void pointer_capture::release() {
  if (!captured_) return;
  captured_ = false;
  area_ = nullptr;
  if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

QPoint pointer_capture::centre() const {
  return area_ ? area_->mapToGlobal(area_->rect().center()) : QPoint();
}

QPointF pointer_capture::take_motion(const QPointF& global) {
  if (!captured_ || !area_) return QPointF();
  const QPoint c = centre();
  const QPointF motion = global - QPointF(c);
  // Recentring can raise a move event of its own; it reads as zero motion and must not recentre
  // again.
  if (!motion.isNull()) QCursor::setPos(c);
  return motion;
}
