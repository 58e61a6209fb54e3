#pragma once
// mountain_bridge: the inclined bridge from the campus to the mountain plateau and everything on
// the plateau (build_mountain_bridge): the route group `MountainBridgeRoute`, the deck
// `BridgeDeck` with its collider `MountainBridgeFloor`, treads, rails and support columns, the
// terrain mesh `WalkableMountain` with its triangle-mesh collider `MountainTerrainFloor` (layer
// value 3), the summit path, the edge guards, the mountain and summit benches (the first four
// benches of the hub) and the vegetation (build_mountain_vegetation): the imported scene plus
// ten trunk colliders `FruitTreeTrunk_<n>`.
#include <QList>
#include <QString>
#include <QVector3D>

class node3d;
class world_view;

class mountain_bridge {
public:
  static const QString VEGETATION_PATH;
  static const QString VEGETATION_NAME;
  // The ten fruit trees' (x, z), in build order; the vegetation scene grows its trees there.
  static const QList<QVector3D> FRUIT_TREES;  // y unused (0)

  static void build_mountain_bridge(world_view& v);
  static void build_mountain_vegetation(world_view& v, node3d* route);

private:
  static void build_bridge(world_view& v, node3d* route);
  static void build_terrain(world_view& v, node3d* route);
  static void build_summit_path(world_view& v, node3d* route);
  static void build_edge_guards(world_view& v, node3d* route);
};
