/*
 * Builds the tours as marker lists in walking order, the longer ones by joining a visitor route to
 * the legs from and back to JUNCTION. Stairs are written on the climbing line first, and
 * to_descent_lane then shifts the way down by index range, so a marker added or removed before a
 * range with fixed indices means changing those indices too.
 */
#include "world/walker_routes.h"

#include <cmath>

const QVector3D walker_routes::JUNCTION(0.8f, 0.0f, 29.0f);

namespace {

constexpr float ROOF = 5.25f;

// Markers on the stair's climbing line moved to its way down, from index `from` on.
void to_descent_lane(walker_routes::route& r, int from, int to) {
  // Both ends are included and `to` may lie past the list. Markers off the climbing line, such as
  // those at x 9.5, stay put.
  for (int i = from; i <= to && i < r.size(); ++i)
    if (std::fabs(r[i].x() - walker_routes::STAIR_CLIMB_X) < 1e-3f)
      r[i].setX(walker_routes::STAIR_DESCENT_X);
}

}  // namespace

walker_routes::route walker_routes::museum_campus_visitor_route() {
  // Through the door into the museum's entrance area and back out, then a loop on the west lawn.
  return {{0.8f, 0, 29},  {0.8f, 0, 16},  {0.8f, 0, 7},   {0.8f, 0, 4.5f}, {-2, 0, 4.5f},
          {-2, 0, 7},     {-0.8f, 0, 7},  {-0.8f, 0, 16}, {-0.8f, 0, 29},  {-5.5f, 0, 29},
          {-5.5f, 0, 34}, {-0.8f, 0, 34}, {0.8f, 0, 34},  {0.8f, 0, 29}};
}

walker_routes::route walker_routes::rooftop_visitor_route() {
  // Markers 12 and 18 are written alike, but only 12 ends the descent and moves to x 13.65.
  route r = {{12.75f, 0, 27},   {12.75f, 0, 26},   {12.75f, ROOF, 10}, {12.75f, ROOF, 8.8f},
             {9.5f, ROOF, 8.8f}, {7.8f, ROOF, 5},   {7.8f, ROOF, 2.6f}, {7.8f, ROOF, 5},
             {9.5f, ROOF, 8.8f}, {12.75f, ROOF, 8.8f}, {12.75f, ROOF, 10}, {12.75f, 0, 26},
             {12.75f, 0, 29},   {0.8f, 0, 29},     {0.8f, 0, 16},      {0.8f, 0, 7},
             {0.8f, 0, 16},     {0.8f, 0, 29},     {12.75f, 0, 29}};
  // The way down (markers 9 to 12) is the outer lane.
  to_descent_lane(r, 9, 12);
  return r;
}

walker_routes::route walker_routes::rooftop_tour_route() {
  route r{JUNCTION, {12.75f, 0, 29}};
  r += rooftop_visitor_route();
  r.append(JUNCTION);
  return r;
}

walker_routes::route walker_routes::mountain_visitor_route(float lane, float bench_x) {
  static const float OUT[] = {7, 16, 29, 44, 46, 60, 76, 90, 103};
  route r;
  for (float z : OUT) r.append({lane, 0, z});
  r.append({bench_x, 0, 104.2f});
  for (int i = int(std::size(OUT)) - 1; i >= 0; --i) r.append({-lane, 0, OUT[i]});
  return r;
}

walker_routes::route walker_routes::mountain_tour_route(float bench_x) {
  route r{JUNCTION, {-0.8f, 0, 29}};
  const route out = mountain_visitor_route(-0.8f, bench_x);
  // mid(2) leaves out the markers at z 7 and 16 of the way out, so the tour heads for the mountain
  // from z 29; the way back still includes them.
  r += out.mid(2);
  r.append({0.8f, 0, 16});
  r.append(JUNCTION);
  return r;
}

walker_routes::route walker_routes::jogging_visitor_route() {
  route r = {{14, 0, 34}, {17, 0, 34}, {17, 0, 39}, {4.8f, 0, 39}, {-0.8f, 0, 39}};
  for (float z : {44.0f, 46.0f, 60.0f, 76.0f, 90.0f, 103.0f}) r.append({-0.8f, 0, z});
  for (float z : {103.0f, 90.0f, 76.0f, 60.0f, 46.0f, 44.0f, 29.0f, 16.0f, 7.0f})
    r.append({0.8f, 0, z});
  r += route{{0.8f, 0, 4.5f},      {-2, 0, 4.5f},       {-2, 0, 7},          {-0.8f, 0, 7},
             {-0.8f, 0, 16},       {-0.8f, 0, 29},      {12.75f, 0, 29},     {12.75f, 0, 27},
             {12.75f, 0, 26},      {12.75f, ROOF, 10},  {12.75f, ROOF, 8.8f}, {9.5f, ROOF, 8.8f},
             {3, ROOF, 8.8f},      {-3, ROOF, 8.8f},    {-3, ROOF, 3},       {3, ROOF, 3},
             {3, ROOF, 8.8f},      {9.5f, ROOF, 8.8f},  {12.75f, ROOF, 8.8f}, {12.75f, ROOF, 10},
             {12.75f, 0, 26},      {12.75f, 0, 29},     {14, 0, 29}};
  // Once around the rooftop terrace, then down the outer lane: every stair marker after the
  // terrace's far corner (-3, 5.25, 3).
  int corner = 0;
  // The comparison is exact and works because the corner is written with the same literals above.
  // With no match corner would stay 0 and the climb would change lanes too. Here it is 34, so the
  // climb at 26 to 30 stays and markers 38 to 41 move.
  for (int i = 0; i < r.size(); ++i)
    if (r[i] == QVector3D(-3, ROOF, 3)) corner = i;
  to_descent_lane(r, corner, int(r.size()) - 1);
  return r;
}

walker_routes::route walker_routes::world_tour_route() {
  route r{JUNCTION, {14, 0, 29}};
  r += jogging_visitor_route();
  r.append(JUNCTION);
  return r;
}
