#pragma once
// campus_walker_spawn: the ten walking professionals of the hub, one per VISITORS row in that
// order, created in the middle of every campus build (hub_hooks::build_campus_walkers). Each gets
// its tours (walker_routes), its current tour and start marker, its pace, seat stops and
// identity, and is registered as a pickable: radius 0.55, id "visitor_<i>", title
// "<name> · <occupation>", "Approach to talk.", centre 1 m up, with the walker as `visitor`.
//
// Start points are lifted onto the surface: on the mountain (z ≥ 76) to mountain_height + 0.05,
// on the bridge (z ≥ 46) to its line + 0.05; elsewhere the marker's own height (walkers settle
// onto the floor). The walkers are children of the exhibit root and go with it, so every hub
// build creates all ten afresh at their start points.
#include <QList>
#include <QVector3D>

class world_view;

class campus_walker_spawn {
public:
  // Tour of each walker (see walker_routes): index into tours() or one of its own.
  enum class tour { museum_campus, rooftop, mountain, world, mountain_east };
  struct walker_row {
    tour first;        // its first (current) route
    int start_index;   // start marker on that route
    bool own_option;   // its route is appended to the shared tours as a fourth option
    int seat_marker;   // the marker of its seat stop, -1 for none
    float seat_depth;  // how far behind the marker the seat is (the offset's -z)
  };
  static const walker_row WALKERS[10];
  static constexpr float PICK_RADIUS = 0.55f;
  static const QVector3D PICK_CENTRE;

  // The three tours every walker rotates through: M, R, T.
  static QList<QList<QVector3D>> tours();
  static QList<QVector3D> route_of(tour t);
  // The start point of a marker lifted onto the surface (see above).
  static QVector3D lifted_start(const QVector3D& marker);
  static float pace_of(int index) { return 1.15f + float(index % 4) * 0.15f; }

  static void build_campus_walkers(world_view& v);
};
