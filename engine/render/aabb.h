#pragma once
// aabb: an axis-aligned box used for culling and sorting. An empty box has min > max.
#include <QMatrix4x4>
#include <QVector3D>
#include <algorithm>
#include <cmath>
#include <limits>

class aabb {
public:
  QVector3D min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::max()};
  QVector3D max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                -std::numeric_limits<float>::max()};

  bool is_empty() const { return min.x() > max.x(); }
  QVector3D center() const { return (min + max) * 0.5f; }
  QVector3D size() const { return is_empty() ? QVector3D() : max - min; }
  // Corner `i` (0 to 7): bit 0 picks max x, bit 1 max y, bit 2 max z.
  QVector3D corner(int i) const {
    return QVector3D(i & 1 ? max.x() : min.x(), i & 2 ? max.y() : min.y(), i & 4 ? max.z() : min.z());
  }
  void expand(const QVector3D& p) {
    min = QVector3D(std::min(min.x(), p.x()), std::min(min.y(), p.y()), std::min(min.z(), p.z()));
    max = QVector3D(std::max(max.x(), p.x()), std::max(max.y(), p.y()), std::max(max.z(), p.z()));
  }
  void merge(const aabb& o) {
    if (o.is_empty()) return;
    expand(o.min);
    expand(o.max);
  }
  aabb grown(float margin) const {
    if (is_empty()) return *this;
    aabb r = *this;
    r.min -= QVector3D(margin, margin, margin);
    r.max += QVector3D(margin, margin, margin);
    return r;
  }
  // The box around this box's eight corners after the affine `m` (centre and half extents).
  aabb transformed(const QMatrix4x4& m) const {
    aabb r;
    if (is_empty()) return r;
    const QVector3D c = center(), e = (max - min) * 0.5f;
    const float* d = m.constData();  // column major
    QVector3D nc(d[12], d[13], d[14]), ne;
    for (int row = 0; row < 3; ++row) {
      float cv = nc[row], ev = 0;
      for (int col = 0; col < 3; ++col) {
        const float v = d[col * 4 + row];
        cv += v * c[col];
        ev += std::abs(v) * e[col];
      }
      nc[row] = cv;
      ne[row] = ev;
    }
    r.min = nc - ne;
    r.max = nc + ne;
    return r;
  }
  // Squared distance from `p` to the nearest point of the box (0 inside it).
  float distance_squared_to(const QVector3D& p) const {
    float d2 = 0;
    for (int k = 0; k < 3; ++k) {
      const float v = p[k] < min[k] ? min[k] - p[k] : (p[k] > max[k] ? p[k] - max[k] : 0);
      d2 += v * v;
    }
    return d2;
  }
};

// The most the affine `m` stretches a length (its longest axis).
inline float largest_scale(const QMatrix4x4& m) {
  float s = 0;
  for (int c = 0; c < 3; ++c) s = std::max(s, m.column(c).toVector3D().length());
  return s;
}
