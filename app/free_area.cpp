/*
 * Finds the largest rectangles within the bounds that overlap no covered one. The edges of the
 * covered parts cut the bounds into a grid; every grid rectangle is tried, and the free ones that
 * cannot grow are sorted by area. Results may overlap each other.
 */
#include "app/free_area.h"

#include <algorithm>

QList<QRect> free_area::largest(const QRect& bounds, const QList<QRect>& covered, int count) {
  // Every free rectangle that cannot grow has its edges on the bounds' or the layers' edges.
  QList<int> xs = {bounds.left(), bounds.right() + 1};
  // Edges are stored one past the last pixel, and rect() takes the 1 off again. Bounds of x 0 to
  // 99 with a full-height layer over 40 to 59 give 0, 40, 60, 100, so two results 40 wide.
  QList<int> ys = {bounds.top(), bounds.bottom() + 1};
  QList<QRect> layers;
  for (const QRect& c : covered) {
    const QRect r = c.intersected(bounds);
    if (r.isEmpty()) continue;
    layers << r;
    xs << r.left() << r.right() + 1;
    ys << r.top() << r.bottom() + 1;
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  auto free = [&layers](const QRect& r) {
    return std::none_of(layers.cbegin(), layers.cend(),
                        [&r](const QRect& layer) { return layer.intersects(r); });
  };
  auto rect = [&](int a, int b, int c, int d) {
    return QRect(QPoint(xs[a], ys[c]), QPoint(xs[b] - 1, ys[d] - 1));
  };
  // A free rectangle that cannot take one more step of the grid in any direction.
  QList<QRect> out;
  for (int a = 0; a < xs.size(); ++a)
    for (int b = a + 1; b < xs.size(); ++b)
      for (int c = 0; c < ys.size(); ++c)
        for (int d = c + 1; d < ys.size(); ++d) {
          if (!free(rect(a, b, c, d))) continue;
          // One step per side is enough: any larger free rectangle around this one contains such a
          // step.
          const bool grows = (a > 0 && free(rect(a - 1, b, c, d))) ||
                             (b + 1 < xs.size() && free(rect(a, b + 1, c, d))) ||
                             (c > 0 && free(rect(a, b, c - 1, d))) ||
                             (d + 1 < ys.size() && free(rect(a, b, c, d + 1)));
          if (!grows) out << rect(a, b, c, d);
        }
  std::sort(out.begin(), out.end(), [](const QRect& p, const QRect& q) {
    return qint64(p.width()) * p.height() > qint64(q.width()) * q.height();
  });
  if (out.size() > count) out.resize(count);
  return out;
}
