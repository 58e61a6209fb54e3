/*
 * Turns the position of one finger or the mouse into a direction vector, announces it and draws it
 * as a knob. event() hands input to press(), drag() and release(), which share `finger` as the
 * pad's current driver: press() claims the pad and reset() frees it. update_axis() and reset()
 * both emit axis_changed and ask for a repaint.
 */
#include "app/touch_pad.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

namespace {

const QColor PAD_FILL = QColor::fromRgbF(0.03f, 0.1f, 0.16f, 0.85f);
const QColor PAD_ACCENT(0x52, 0xdd, 0xcf);

}  // namespace

touch_pad::touch_pad(QWidget* parent) : QWidget(parent) {
  setObjectName(NODE_NAME);
  setAttribute(Qt::WA_AcceptTouchEvents);
  setFocusPolicy(Qt::NoFocus);
  setToolTip(QStringLiteral("Movement pad: drag to walk"));
  resize(SIZE, SIZE);
}

void touch_pad::set_unit(double pixels_per_unit) {
  // The negated comparison also refuses NaN; update_axis() divides by this value.
  if (!(pixels_per_unit > 0.0)) return;
  unit_ = pixels_per_unit;
  update();
}

QVector2D touch_pad::axis_for(const QPointF& offset_units) {
  // An offset of (28, 0) gives 0.5; (112, 0) gives 2 and is cut to 1 with its direction kept; (5,
  // 0) gives about 0.09, inside the dead zone, and becomes zero.
  QVector2D a(float(offset_units.x() / FULL_DEFLECTION), float(offset_units.y() / FULL_DEFLECTION));
  if (a.length() > 1.0f) a.normalize();
  if (a.length() < DEAD_ZONE) a = QVector2D();
  return a;
}

void touch_pad::update_axis(const QPointF& position) {
  const QPointF centre(width() / 2.0, height() / 2.0);
  axis = axis_for((position - centre) / unit_);
  emit axis_changed(axis);
  update();
}

void touch_pad::reset() {
  finger = -1;
  axis = QVector2D();
  emit axis_changed(axis);
  update();
}

bool touch_pad::press(int id, const QPointF& at) {
  // Later fingers are not remembered, so one already resting on the pad does not take over when
  // the driver lifts.
  if (finger < 0) {
    finger = id;
    update_axis(at);
  }
  return true;
}

bool touch_pad::release(int id) {
  if (id == finger) reset();
  return true;
}

bool touch_pad::drag(int id, const QPointF& at) {
  if (id != finger) return false;
  update_axis(at);
  return true;
}

bool touch_pad::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
      // One touch event can carry several fingers in different states, so each point is dispatched
      // by its own state.
      for (const QEventPoint& p : static_cast<QTouchEvent*>(e)->points()) {
        switch (p.state()) {
          case QEventPoint::Pressed: press(p.id(), p.position()); break;
          case QEventPoint::Updated: drag(p.id(), p.position()); break;
          case QEventPoint::Released: release(p.id()); break;
          default: break;
        }
      }
      // Qt sends the updates and the end of a touch only to a widget that accepted its beginning.
      e->accept();
      return true;
    }
    case QEvent::TouchCancel:
      reset();
      e->accept();
      return true;
    case QEvent::MouseButtonPress:
    // A quick second click arrives as a double click instead of a press, so both must claim the
    // pad.
    case QEvent::MouseButtonDblClick: {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::LeftButton) press(MOUSE_FINGER, m->position());
      e->accept();
      return true;
    }
    case QEvent::MouseMove: {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->buttons() & Qt::LeftButton) drag(MOUSE_FINGER, m->position());
      e->accept();
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::LeftButton) release(MOUSE_FINGER);
      e->accept();
      return true;
    }
    case QEvent::Wheel:
      e->accept();
      return true;
    default:
      return QWidget::event(e);
  }
}

void touch_pad::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  reset();
}

void touch_pad::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  reset();
}

void touch_pad::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(width() / 2.0, height() / 2.0);
  const double radius = RING_RADIUS * unit_;
  p.setPen(Qt::NoPen);
  p.setBrush(PAD_FILL);
  p.drawEllipse(centre, radius, radius);
  QPen ring(PAD_ACCENT);
  ring.setWidthF(RING_WIDTH * unit_);
  p.setPen(ring);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, radius, radius);
  p.setPen(Qt::NoPen);
  p.setBrush(PAD_ACCENT);
  // At full deflection the knob's outer edge is 50 + 26 = 76 units from the centre, exactly the
  // ring's radius.
  const QPointF knob = centre + QPointF(axis.x(), axis.y()) * KNOB_TRAVEL * unit_;
  p.drawEllipse(knob, KNOB_RADIUS * unit_, KNOB_RADIUS * unit_);
}
