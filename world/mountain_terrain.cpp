#include "world/mountain_terrain.h"

#include <algorithm>

double mountain_terrain::mountain_height(double x, double z) {
  const double t = std::clamp((z - Z_NEAR) / (Z_RISE - Z_NEAR), 0.0, 1.0);
  const double s = t * t * (3.0 - 2.0 * t);
  return BASE_HEIGHT + RISE * s - SIDE_FALL * x * x;
}

namespace {

QVector3D on_surface(double x, double z) {
  return QVector3D(float(x), float(mountain_terrain::mountain_height(x, z)), float(z));
}

// The corner lists below name each triangle clockwise seen from outside; the renderer's front
// faces are counter-clockwise, so every triangle is stored with its last two corners swapped.
void add(QList<QVector3D>& out, const QVector3D& a, const QVector3D& b, const QVector3D& c) {
  out << a << c << b;
}

}  // namespace

QList<QVector3D> mountain_terrain::triangles() {
  QList<QVector3D> out;
  out.reserve(3 * triangle_count());
  for (int ix = 0; ix < CELLS_X; ++ix) {
    for (int iz = 0; iz < CELLS_Z; ++iz) {
      const double x0 = X_MIN + CELL * ix;
      const double z0 = Z_NEAR + CELL * iz;
      const QVector3D a = on_surface(x0, z0);
      const QVector3D b = on_surface(x0 + CELL, z0);
      const QVector3D c = on_surface(x0, z0 + CELL);
      const QVector3D d = on_surface(x0 + CELL, z0 + CELL);
      add(out, a, b, c);
      add(out, b, d, c);
    }
  }
  const float skirt = float(SKIRT_Y);
  // Near and far edges: the skirt's foot spreads out (1.8 x) and away (to z 60 and 132).
  for (int ix = 0; ix < CELLS_X; ++ix) {
    const double x = X_MIN + CELL * ix;
    for (const double edge : {Z_NEAR, Z_FAR}) {
      const float zo = edge == Z_NEAR ? 60.0f : 132.0f;
      const QVector3D a = on_surface(x, edge);
      const QVector3D b = on_surface(x + CELL, edge);
      const QVector3D c(float(1.8 * x), skirt, zo);
      const QVector3D d(float(1.8 * (x + CELL)), skirt, zo);
      if (edge == Z_NEAR) {
        add(out, a, c, b);
        add(out, b, c, d);
      } else {
        add(out, a, b, c);
        add(out, b, d, c);
      }
    }
  }
  // Side edges.
  for (int iz = 0; iz < CELLS_Z; ++iz) {
    const double z = Z_NEAR + CELL * iz;
    for (const double x : {X_MAX, X_MIN}) {
      const QVector3D a = on_surface(x, z);
      const QVector3D b = on_surface(x, z + CELL);
      const QVector3D c(float(1.8 * x), skirt, float(z));
      const QVector3D d(float(1.8 * x), skirt, float(z + CELL));
      if (x == X_MAX) {
        add(out, a, c, b);
        add(out, b, c, d);
      } else {
        add(out, a, b, c);
        add(out, b, d, c);
      }
    }
  }
  return out;
}
