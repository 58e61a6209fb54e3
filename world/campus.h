#pragma once
// campus: the outdoor half of the hub in front of the museum (build_campus): the imported campus
// scenery, the lawn with its walks, the sliding museum door, the boundary walls, the lamps, the
// solar garden and the observatory, the campus benches, then the bridge to the mountain
// (mountain_bridge), the walkers (through hub_hooks) and the rooftop (rooftop).
//
// Pick entries added, after the hall's 13: 14-17 the mountain and summit benches, 18 the solar
// garden ("solar"), 19 the observatory ("galaxy"), 20-21 the campus benches, 22-31 the walkers,
// 32-34 the rooftop telescopes, 35-36 the rooftop benches.
//
// The door (v.campus_door, v.campus_door_collision) is moved by the view's frame step: it slides
// toward x 3.8 while the player, or a walker near the ground, is within 4.5 m of (x 0, z 11).
#include <QString>

class world_view;
struct hub_hooks;

class campus {
public:
  static const QString SCENERY_PATH;  // the imported campus scenery
  static const QString SCENERY_NAME;

  static void build_campus(world_view& v, const hub_hooks& hooks);
  // The museum door in the front wall's opening: group CampusDoor with its blocking body.
  static void build_museum_door(world_view& v);

private:
  static void build_lawn(world_view& v);
  static void build_boundary(world_view& v);
  static void build_lamps(world_view& v);
  static void build_solar_garden(world_view& v);
  static void build_observatory(world_view& v);
};
