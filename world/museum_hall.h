#pragma once
// museum_hall: the indoor half of the hub (build_hub). A long gallery, x -19..11 and z -35..11,
// whose five numbered stations, three front pedestals, four specimens and methane centrepiece
// each lead into a studio when picked. The build order fixes the first 13 pick entries of the
// hub (and so the tie-break of equally near entries):
//
//   1      methane molecule            "molecules"
//   2..6   stations 01..05             gears, gravity, orbits, heart, molecules
//   7..9   solar station, 3D build pedestal, circuit station
//   10..13 specimens                   plants (biology_lab in XR), aeronautics, earth_science,
//                                      robotics
//
// It then creates the player once (through hub_hooks::make_explorer) at the spawn just inside
// the door, and ends with the campus (campus::build_campus). Everything but the player is built
// under v.exhibit and goes with it.
#include <QString>
#include <QVector3D>

class node3d;
class world_view;
struct hub_hooks;

class museum_hall {
public:
  struct station {
    const char* id;
    const char* caption;  // also the entry's title
    QVector3D position;
    const char* colour;
  };
  // The five numbered stations, in build order.
  static const station STATIONS[5];
  static const QVector3D METHANE_CENTRE;  // the molecule group (-4, 1.65, -12)
  static const QString STATION_DESCRIPTION;
  static const QString SPECIMEN_DESCRIPTION;

  // The whole hall, then the campus. Called by the view's hub builder after the exhibit was
  // emptied and `activity` set to "hub".
  static void build_hub(world_view& v, const hub_hooks& hooks);

  // The circular plinth of radius r under `parent` (the plinth rule, hub_shapes::plinth:
  // collider on layer value 1 plus the plinth's body, top disc and two glowing trims).
  static void plinth(world_view& v, node3d* parent, float radius, const QString& trim,
                     const QString& top_trim);

private:
  static void build_shell(world_view& v);
  static void build_dais(world_view& v);
  static void build_methane(world_view& v);
  static void build_stations(world_view& v);
  static void build_front_pedestals(world_view& v);
  static void build_specimens(world_view& v);
  static void build_robot_arm(world_view& v, node3d* specimen);
  static void place_player(world_view& v, const hub_hooks& hooks);
  static void build_colonnade(world_view& v);
};
