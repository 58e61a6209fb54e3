#pragma once
// walker_routes: the tours the ten walking professionals follow through the hub, as plain lists
// of markers (metres, y up, the hub's frame). A walker steers toward a marker horizontally; the
// marker heights only serve its level tests, so they are 0 on the lawn, the museum floor, the
// bridge and the mountain and 5.25 on the roof, the stair's landing and the stair's top.
//
// Every tour begins and ends at JUNCTION (0.8, 0, 29), where the main walk meets the cross path;
// a walker changes tour there. Lanes: on the main walk, the bridge and the mountain path walkers
// going away from the museum (+z) keep to x -0.8, those coming back to x 0.8 (the short museum
// legs of the rooftop and mountain tours use x 0.8 both ways); on the stair they climb on its
// centre line x 12.75 and come down on the outer lane x 13.65.
//
// Tour letters used by the spawner: M museum_campus_visitor_route (14 markers), R
// rooftop_tour_route (22), T mountain_tour_route() (21, bench at x -6), T6 mountain_tour_route(6)
// and W world_tour_route (46).
#include <QList>
#include <QVector3D>

class walker_routes {
public:
  using route = QList<QVector3D>;

  static const QVector3D JUNCTION;
  static constexpr float STAIR_CLIMB_X = 12.75f;
  static constexpr float STAIR_DESCENT_X = 13.65f;

  static route museum_campus_visitor_route();
  static route rooftop_visitor_route();
  static route rooftop_tour_route();
  static route mountain_visitor_route(float lane, float bench_x = -6.0f);
  static route mountain_tour_route(float bench_x = -6.0f);
  static route jogging_visitor_route();
  static route world_tour_route();
};
