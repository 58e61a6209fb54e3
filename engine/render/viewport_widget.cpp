/*
 * Works out how many pixels the world is rendered at, either a fixed size or the widget's device
 * pixels divided by the shrink factor, and maps widget points into that same size. Each setter
 * requests a repaint.
 */
#include "engine/render/viewport_widget.h"

#include <algorithm>
#include <cmath>

viewport_widget::viewport_widget(QWidget* parent) : render_surface(parent) {}

void viewport_widget::set_stretch(bool on) {
  stretch_ = on;
  update();
}

void viewport_widget::set_shrink(int factor) {
  shrink_ = std::clamp(factor, 1, 8);
  update();
}

void viewport_widget::set_viewport_size(const QSize& size) {
  fixed_size_ = size.expandedTo(QSize(1, 1)).boundedTo(QSize(8192, 8192));
  update();
}

QSize viewport_widget::viewport_size() const {
  if (!stretch_) return fixed_size_;
  // A width of 333 at ratio 1.5 rounds to 500 device pixels; shrink 3 then gives 166.
  const qreal dpr = devicePixelRatioF();
  return QSize(std::max(1, int(std::lround(width() * dpr)) / shrink_),
               std::max(1, int(std::lround(height() * dpr)) / shrink_));
}

QSize viewport_widget::render_pixel_size() const { return viewport_size(); }

QPointF viewport_widget::to_viewport(const QPointF& p) const {
  const QSize vs = viewport_size();
  return QPointF(p.x() * vs.width() / std::max(1, width()),
                 p.y() * vs.height() / std::max(1, height()));
}
