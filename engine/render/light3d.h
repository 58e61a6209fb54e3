#pragma once
// light3d: the common part of lights. Colour is sRGB; the light's linear colour times `energy`
// is what reaches a surface facing it.
#include <QColor>

#include "engine/render/node3d.h"

class light3d : public node3d {
  Q_OBJECT
public:
  using node3d::node3d;
  QColor colour{255, 255, 255};
  float energy = 1.0f;
};
