/*
 * Derives the ramp's height and hull corners from the stair's constants; halfway, at z 18, the
 * surface is at 2.55.
 */
#include "world/roof_stair_ramp.h"

#include <algorithm>

float roof_stair_ramp::surface_y(float z) {
  const float zc = std::clamp(z, END_Z, START_Z);
  return GROUND_Y + climb() * (START_Z - zc) / run();
}

QList<QVector3D> roof_stair_ramp::wedge_corners() {
  QList<QVector3D> out;
  for (const float x : {x_min(), x_max()}) {
    out << QVector3D(x, WEDGE_BOTTOM_Y, START_Z) << QVector3D(x, GROUND_Y, START_Z)
        << QVector3D(x, WEDGE_BOTTOM_Y, END_Z) << QVector3D(x, ROOF_Y, END_Z);
  }
  return out;
}
