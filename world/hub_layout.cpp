/*
 * Holds fixed places in the hub and derives geometry from them. The bridge functions all work from
 * BRIDGE_START and BRIDGE_END, so moving an end changes length, slope, normal and surface height
 * together. Bench heights come from the terrain function, the hall floor or the roof height.
 */
#include "world/hub_layout.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

#include "world/mountain_terrain.h"
#include "world/roof_stair_ramp.h"

const QVector3D hub_layout::PLAYER_SPAWN(-2.3f, 0.0f, 8.6f);
const QVector3D hub_layout::DOOR_CENTRE(0.0f, 1.8f, 11.0f);
const QVector3D hub_layout::DOOR_PANEL(3.9f, 3.9f, 0.14f);
const QVector3D hub_layout::BRIDGE_START(0.0f, -0.15f, 46.0f);
const QVector3D hub_layout::BRIDGE_END(0.0f, 11.0f, 76.0f);

float hub_layout::bridge_length() { return (BRIDGE_END - BRIDGE_START).length(); }

float hub_layout::bridge_slope_angle() {
  const QVector3D d = BRIDGE_END - BRIDGE_START;
  // Negative because a positive turn about x lowers +z; a rise of 11.15 over 30 gives about -0.356
  // rad.
  return -float(std::atan2(double(d.y()), double(d.z())));
}

QVector3D hub_layout::bridge_deck_normal() {
  const QVector3D d = BRIDGE_END - BRIDGE_START;
  // Perpendicular to the deck only while both ends share the same x; it points up because z grows
  // along the bridge.
  return QVector3D(0.0f, d.z(), -d.y()).normalized();
}

float hub_layout::bridge_surface_y(float z) {
  // Beyond either end the height stays at that end's value. At z 61, t is 0.5 and the height
  // 5.425.
  const float t = std::clamp((z - BRIDGE_START.z()) / (BRIDGE_END.z() - BRIDGE_START.z()), 0.0f,
                             1.0f);
  return BRIDGE_START.y() + t * (BRIDGE_END.y() - BRIDGE_START.y());
}

QVector3D hub_layout::bench_approach(const QVector3D& at, float facing) {
  // +z turned by `facing` about +y.
  return at + QVector3D(std::sin(facing), 0.0f, std::cos(facing)) * BENCH_APPROACH_DISTANCE;
}

QList<hub_layout::bench_place> hub_layout::bench_places() {
  auto mountain = [](float x, float z) {
    // Samples the height at the bench's own x and z, so benches follow changes to the terrain.
    return QVector3D(x, float(mountain_terrain::mountain_height(x, z)), z);
  };
  const float deck = roof_stair_ramp::ROOF_Y;
  const float pi = float(M_PI);
  return {
      {QStringLiteral("Mountain bench"), mountain(-6.0f, 103.0f), 0.0f},
      {QStringLiteral("Mountain bench"), mountain(6.0f, 103.0f), 0.0f},
      {QStringLiteral("Summit museum-view bench"), mountain(-3.8f, 110.0f), pi},
      {QStringLiteral("Summit museum-view bench"), mountain(3.8f, 110.0f), pi},
      {QStringLiteral("Campus bench"), QVector3D(-10.0f, HALL_FLOOR_Y, 17.0f), 0.0f},
      {QStringLiteral("Campus bench"), QVector3D(10.0f, HALL_FLOOR_Y, 17.0f), 0.0f},
      {QStringLiteral("Rooftop bench"), QVector3D(-7.8f, deck, 1.5f), 0.0f},
      {QStringLiteral("Rooftop bench"), QVector3D(7.8f, deck, 1.5f), 0.0f},
  };
}
