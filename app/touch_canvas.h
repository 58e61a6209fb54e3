#pragma once
// The touch layout's canvas: the 2D layers are laid out on a fixed canvas of 960 x 540 when the
// window is wider than high, else 540 x 960, and the canvas is scaled to the window. The aspect
// ratio is kept by expanding the canvas along the window's longer side (never by squeezing), so
// the whole canvas is always on screen and the extra room goes to the edges.
//
//   touch_canvas c = touch_canvas::fit(window_size);
//   QRect on_screen = c.to_window(QRect(12, 12, 112, 72));   // canvas units -> window pixels
#include <QRect>
#include <QSize>

class touch_canvas {
 public:
  static constexpr int LONG_SIDE = 960;
  static constexpr int SHORT_SIDE = 540;

  // Canvas size in canvas units (at least the base size on both sides).
  QSize size{LONG_SIDE, SHORT_SIDE};
  // Window pixels per canvas unit.
  double scale = 1.0;

  // The canvas for a window of `window` pixels; an empty window gives the base landscape canvas
  // at scale 1.
  static touch_canvas fit(const QSize& window);

  QRect to_window(const QRect& canvas_rect) const;
  int to_window(int canvas_length) const;
};
