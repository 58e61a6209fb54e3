/*
 * Paints one colour over its whole rectangle at a settable opacity, asking for a repaint only when
 * that opacity changes.
 */
#include "app/fade_cover.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

fade_cover::fade_cover(QWidget* parent) : QWidget(parent) {
  setObjectName("TransitionCover");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
}

void fade_cover::set_alpha(double value) {
  // NaN would pass through std::clamp unchanged, so it becomes 0 first; infinity gives 0 too.
  if (!std::isfinite(value)) value = 0.0;
  value = std::clamp(value, 0.0, 1.0);
  if (value == alpha_) return;
  alpha_ = value;
  update();
}

QColor fade_cover::colour() const {
  QColor c = base_colour();
  c.setAlphaF(float(alpha_));
  return c;
}

void fade_cover::paintEvent(QPaintEvent*) {
  if (alpha_ <= 0.0) return;
  QPainter painter(this);
  painter.fillRect(rect(), colour());
}
