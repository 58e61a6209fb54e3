#pragma once
// travel_place: one teleport target of world navigation, and the point the map draws for it.
//
// Positions are world metres (y up); `facing` is the body's yaw in radians. `map` is the point
// drawn on the map in world x and z when it differs from the position (a place inside the
// museum is drawn where the map's museum block shows it, not under the roof).
#include <QPointF>
#include <QString>
#include <QVector3D>
#include <optional>

struct travel_place {
  QString id;
  QString title;
  QString short_name;
  QVector3D position;
  float facing = 0.0f;
  std::optional<QPointF> map;

  // World (x, z) of the drawn point.
  QPointF map_point() const { return map ? *map : QPointF(position.x(), position.z()); }
};
