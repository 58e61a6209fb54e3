/*
 * Hosts a 3D world and funnels its input to one handler. With OpenGL a child viewport widget
 * receives the events and an event filter passes them on; without it the area's own event() does.
 * Both routes meet in forward, and both record the size in size_seen_ before emitting resized.
 */
#include "inventions/bench_surface.h"

#include <QEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "engine/render/viewport_widget.h"

bench_surface::bench_surface(QWidget* parent)
    : QWidget(parent), world_(std::make_shared<world3d>()) {
  setObjectName("BenchSurface");
  setFocusPolicy(Qt::StrongFocus);
  if (render_surface::gl_available()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new viewport_widget(this);
    view_->setObjectName("BenchViewport");
    view_->set_world(world_);
    view_->set_skip_multisample_on_software(true);
    view_->setAttribute(Qt::WA_AcceptTouchEvents);
    view_->setMouseTracking(true);
    view_->setFocusPolicy(Qt::StrongFocus);
    view_->installEventFilter(this);
    // Focus given to the area lands on the viewport widget, whose FocusOut the filter sees.
    setFocusProxy(view_);
    layout->addWidget(view_);
  } else {
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(true);
  }
  resize(START_VIEWPORT);
}

QWidget* bench_surface::input_widget() const {
  return view_ ? static_cast<QWidget*>(view_.data()) : const_cast<bench_surface*>(this);
}

QSize bench_surface::viewport_size() const {
  // A default QSize is invalid, which marks that no resize has arrived yet.
  if (!size_seen_.isValid()) return START_VIEWPORT;
  if (view_) return view_->viewport_size();
  return size_seen_.expandedTo(QSize(1, 1));
}

// Scales from the widget that receives the events: at 500 wide with a 1000 wide viewport, x 120
// becomes 240.
QPointF bench_surface::to_viewport(const QPointF& point) const {
  const QSize vs = viewport_size();
  const QWidget* w = input_widget();
  return QPointF(point.x() * vs.width() / std::max(1, w->width()),
                 point.y() * vs.height() / std::max(1, w->height()));
}

void bench_surface::redraw() {
  if (view_) view_->update();
}

bool bench_surface::forward(QEvent* e) {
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
      if (on_input) on_input(e);
      // Accepting stops Qt from offering the event to the parent, and an accepted TouchBegin is
      // needed for the later touch updates to arrive.
      e->accept();
      return true;
    case QEvent::FocusOut:
      emit focus_lost();
      // Focus loss is only observed; returning false lets the widget still handle it.
      return false;
    default:
      return false;
  }
}

bool bench_surface::event(QEvent* e) {
  if (!view_ && forward(e)) return true;
  return QWidget::event(e);
}

bool bench_surface::eventFilter(QObject* watched, QEvent* e) {
  if (watched == view_ && forward(e)) return true;
  if (watched == view_ && e->type() == QEvent::Resize) {
    size_seen_ = view_->size();
    emit resized();
  }
  return QWidget::eventFilter(watched, e);
}

void bench_surface::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // With a viewport widget, its own resize is reported by eventFilter, so reporting here too would
  // emit resized twice.
  if (view_) return;
  size_seen_ = e->size();
  emit resized();
}
