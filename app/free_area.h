#pragma once
// free_area: the parts of the window that no 2D layer covers, as the largest rectangles that
// fit between the layers (the 3D view frames its exhibit in one of them).
//
//   free_area::largest(window, {header, side_panel, readout_box, bottom_bar}, 4)
#include <QList>
#include <QRect>

class free_area {
 public:
  // The `count` largest rectangles inside `bounds` that overlap no rectangle of `covered` and
  // lie inside no larger such rectangle, largest first.
  static QList<QRect> largest(const QRect& bounds, const QList<QRect>& covered, int count);
};
