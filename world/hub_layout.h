#pragma once
// hub_layout: the coordinates of the hub world that other parts of the game rely on (walkers'
// routes and start heights, travel places, the door rule, stair recovery, bench seating and the
// hub snapshot), kept as plain numbers in one place.
//
// Frame: metres, y up, in the exhibit root's frame (which sits at the world origin). The museum
// hall spans x -19..11, z -35..11 with its front wall and door at z 11; the campus lawn spans
// x -28..28, z 11..47; the bridge climbs from the lawn's far wall (z 46) to the mountain plateau
// (z 76..112, see mountain_terrain); the rooftop stair is roof_stair_ramp.
#include <QList>
#include <QString>
#include <QVector3D>
#include <array>

class hub_layout {
public:
  // Collision layer values of the hub's bodies, as bit sets: 1 solid and walkable (player and
  // walkers stand on it and are stopped by it), 3 = solid and also blocking sight, picking rays
  // and the third-person camera boom (bit value 2), 4 = the walkers' own bodies (bit 2, which
  // nothing but a walker carries; the player, sight and picking masks never hold it).
  static constexpr quint32 LAYER_SOLID = 1;
  static constexpr quint32 LAYER_SOLID_OPAQUE = 3;
  static constexpr quint32 LAYER_WALKERS = 4;

  // --- museum hall ---
  static constexpr float HALL_X_MIN = -19.0f;
  static constexpr float HALL_X_MAX = 11.0f;
  static constexpr float HALL_Z_MIN = -35.0f;
  static constexpr float HALL_Z_MAX = 11.0f;
  static constexpr float HALL_FLOOR_Y = -0.15f;  // walking surface (the collider's top)
  static const QVector3D PLAYER_SPAWN;           // just inside the door, looking into the hall
  static constexpr float PLAYER_SPAWN_FACING = -0.15f;

  // --- museum door: the opening x -2..2 in the front wall, floor to y 3.9 ---
  static const QVector3D DOOR_CENTRE;  // the door group (0, 1.8, 11)
  static const QVector3D DOOR_PANEL;   // 3.9 x 3.9 x 0.14
  static constexpr float DOOR_OPENING_HALF_WIDTH = 2.0f;
  static constexpr float DOOR_OPENING_TOP = 3.9f;
  static constexpr float DOOR_OPEN_X = 3.8f;
  static constexpr float DOOR_REACH = 4.5f;  // horizontal distance from (0, 11) that opens it

  // --- roof deck ---
  static constexpr float ROOF_DECK_Y = 5.25f;

  // --- bridge: its walking line from (0, -0.15, 46) to (0, 11, 76), x -2..2 ---
  static const QVector3D BRIDGE_START;
  static const QVector3D BRIDGE_END;
  static constexpr float BRIDGE_HALF_WIDTH = 2.0f;
  static float bridge_length();            // 32.005 m
  static float bridge_slope_angle();       // about x, -0.35585 rad
  static QVector3D bridge_deck_normal();   // (0, 30, -11.15) normalised
  // Height of the bridge line at z (clamped to z 46..76).
  static float bridge_surface_y(float z);

  // --- benches, in build order (the order of `benches`, Bench_0 .. Bench_7) ---
  struct bench_place {
    QString title;
    QVector3D at;   // the bench group's position (its feet)
    float facing;   // radians about the vertical; the seat's front points along turned +z
  };
  static QList<bench_place> bench_places();
  // The point 1.1 m in front of a bench at `at` turned by `facing`, where a sitter stands.
  static QVector3D bench_approach(const QVector3D& at, float facing);
  static constexpr float BENCH_APPROACH_DISTANCE = 1.1f;
};
