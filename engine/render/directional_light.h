#pragma once
// directional_light: light from infinitely far away along the node's -z axis (world). One
// directional light of a world may cast shadows (the first visible one with `shadow` set, and only
// when the environment has shadows on).
#include "engine/render/light3d.h"

class directional_light : public light3d {
  Q_OBJECT
public:
  using light3d::light3d;
  bool shadow = false;
  float shadow_bias = 0.02f;  // metres along the normal, against acne
  QVector3D direction() const {  // unit, world space, the way the light travels
    return world_transform().mapVector(QVector3D(0, 0, -1)).normalized();
  }
};
