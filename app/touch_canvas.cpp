/*
 * Fits a canvas to a window and converts canvas lengths and rectangles to window pixels.
 */
#include "app/touch_canvas.h"

#include <algorithm>
#include <cmath>

touch_canvas touch_canvas::fit(const QSize& window) {
  touch_canvas c;
  if (window.width() <= 0 || window.height() <= 0) return c;
  const bool landscape = window.width() > window.height();
  const QSize base = landscape ? QSize(LONG_SIDE, SHORT_SIDE) : QSize(SHORT_SIDE, LONG_SIDE);
  // A 1920 x 1200 window gives min(2.0, 2.22) = 2.0, so the canvas becomes 960 x 600. The 1e-6
  // below keeps floor() from losing a unit to rounding error.
  c.scale =
      std::min(double(window.width()) / base.width(), double(window.height()) / base.height());
  // Expand: the side with room to spare grows so the canvas has the window's aspect ratio.
  c.size = QSize(std::max(base.width(), int(std::floor(window.width() / c.scale + 1e-6))),
                 std::max(base.height(), int(std::floor(window.height() / c.scale + 1e-6))));
  return c;
}

QRect touch_canvas::to_window(const QRect& r) const {
  // Edges are rounded, not sizes, so rectangles that touch on the canvas still touch in the
  // window.
  const int left = int(std::lround(r.x() * scale));
  const int top = int(std::lround(r.y() * scale));
  const int right = int(std::lround((r.x() + r.width()) * scale));
  const int bottom = int(std::lround((r.y() + r.height()) * scale));
  return QRect(left, top, right - left, bottom - top);
}

int touch_canvas::to_window(int canvas_length) const {
  return int(std::lround(canvas_length * scale));
}
