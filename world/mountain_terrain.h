#pragma once
// mountain_terrain: the generated mountain plateau beyond the bridge, as plain geometry.
//
// The surface is 11.0 m high where the bridge arrives (z 76), rises along a smoothstep to 14.5 m
// at z 102, stays level to the far edge (z 112), and falls off across x by 0.006 x^2 (2.904 m at
// the side edges x = +-22). mountain_height() is the one formula for that surface: the terrain
// mesh and its collider, the summit planks, the edge guards, the benches, the vegetation and the
// walkers' start heights all sit on it.
//
// triangles() is the terrain mesh the hub draws and collides with: 22 x 18 cells of 2 m, two
// triangles each, plus skirts that fall from every edge to y -1, so the plateau never shows its
// underside from the campus. Three corners per triangle, counter-clockwise seen from above/outside (front faces).
#include <QList>
#include <QVector3D>

class mountain_terrain {
public:
  static constexpr double X_MIN = -22.0;
  static constexpr double X_MAX = 22.0;
  static constexpr double Z_NEAR = 76.0;   // where the bridge arrives
  static constexpr double Z_RISE = 102.0;  // the summit height is reached here
  static constexpr double Z_FAR = 112.0;
  static constexpr double BASE_HEIGHT = 11.0;
  static constexpr double RISE = 3.5;
  static constexpr double SIDE_FALL = 0.006;  // per square metre of x
  static constexpr double CELL = 2.0;
  static constexpr int CELLS_X = 22;
  static constexpr int CELLS_Z = 18;
  static constexpr double SKIRT_Y = -1.0;

  // Surface height at (x, z). Defined everywhere (the smoothstep is clamped), so callers may ask
  // just off the plateau too.
  static double mountain_height(double x, double z);

  // The mesh, skirts included: 2 x 22 x 18 surface triangles, then 4 x (22 + 18) skirt ones.
  static QList<QVector3D> triangles();
  static int surface_triangle_count() { return 2 * CELLS_X * CELLS_Z; }
  static int triangle_count() { return surface_triangle_count() + 4 * (CELLS_X + CELLS_Z); }

  // Whether (x, z) lies on the plateau's footprint.
  static bool on_plateau(double x, double z) {
    return x >= X_MIN && x <= X_MAX && z >= Z_NEAR && z <= Z_FAR;
  }
};
