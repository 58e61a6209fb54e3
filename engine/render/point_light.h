#pragma once
// point_light: light from the node's position falling to zero at `range` metres. The renderer uses
// up to eight point lights per frame (the nearest to the camera when there are more).
#include "engine/render/light3d.h"

class point_light : public light3d {
  Q_OBJECT
public:
  using light3d::light3d;
  float range = 5.0f;
  // Falloff exponent of (1 - d / range): 1 linear, 2 smoother.
  float attenuation = 1.0f;
};
