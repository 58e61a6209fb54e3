/*
 * Turns the WALKERS table and the list of visitor identities, matched by index, into running
 * walkers. For each pair it picks the tours, places the walker at its start marker, fills in pace,
 * looks and seat stop, then hangs it in the scene, starts it and makes it pickable. The order
 * matters, because choosing a tour can clear seat stops and start reads the position set before
 * it.
 */
#include "world/campus_walker_spawn.h"

#include <QColor>

#include "world/campus_walker.h"
#include "world/character_identities.h"
#include "world/hub_layout.h"
#include "world/mountain_terrain.h"
#include "world/walker_routes.h"
#include "world/world_view.h"

const QVector3D campus_walker_spawn::PICK_CENTRE(0.0f, 1.0f, 0.0f);

// Start and seat markers are indexes into the route named in the same row, so a change to that
// route's markers must be carried over here. Rows without their own option must name one of the
// first three tours.
const campus_walker_spawn::walker_row campus_walker_spawn::WALKERS[10] = {
    {tour::mountain, 0, false, 9, 1.2f},        // Maya: the mountain bench at x -6
    {tour::rooftop, 6, false, 8, 1.1f},         // Leo: the rooftop bench at x 7.8
    {tour::world, 3, true, -1, 0},              // Nina
    {tour::mountain_east, 10, true, 9, 1.2f},   // Arun: the mountain bench at x 6 (not before
                                                // his first change of tour: he starts past it)
    {tour::museum_campus, 3, false, -1, 0},     // Amara
    {tour::rooftop, 8, false, -1, 0},           // Ethan
    {tour::mountain, 5, false, -1, 0},          // Sofia
    {tour::mountain, 7, false, -1, 0},          // Kenji
    {tour::rooftop, 5, false, -1, 0},           // Isabel
    {tour::museum_campus, 10, false, -1, 0},    // Daniel
};

// The order has to match the first three values of the tour enum, since build_campus_walkers casts
// the enum to an index into this list.
QList<QList<QVector3D>> campus_walker_spawn::tours() {
  return {walker_routes::museum_campus_visitor_route(), walker_routes::rooftop_tour_route(),
          walker_routes::mountain_tour_route()};
}

QList<QVector3D> campus_walker_spawn::route_of(tour t) {
  switch (t) {
    case tour::museum_campus: return walker_routes::museum_campus_visitor_route();
    case tour::rooftop: return walker_routes::rooftop_tour_route();
    case tour::mountain: return walker_routes::mountain_tour_route();
    case tour::world: return walker_routes::world_tour_route();
    case tour::mountain_east: return walker_routes::mountain_tour_route(6.0f);
  }
  return {};
}

QVector3D campus_walker_spawn::lifted_start(const QVector3D& marker) {
  QVector3D p = marker;
  // The mountain is tested first because its points also satisfy the bridge's condition. z 80
  // takes the mountain height, z 50 the bridge line, and z 10 keeps the marker's own height.
  if (p.z() >= float(mountain_terrain::Z_NEAR))
    p.setY(float(mountain_terrain::mountain_height(p.x(), p.z())) + 0.05f);
  else if (p.z() >= hub_layout::BRIDGE_START.z())
    p.setY(hub_layout::bridge_surface_y(p.z()) + 0.05f);
  return p;
}

void campus_walker_spawn::build_campus_walkers(world_view& v) {
  const QList<QList<QVector3D>> shared = tours();
  const QList<QVariantMap>& visitors = character_identities::VISITORS;
  for (int i = 0; i < 10 && i < visitors.size(); ++i) {
    const walker_row& row = WALKERS[i];
    const QVariantMap& identity = visitors[i];
    const QString profession_key = identity.value(QStringLiteral("profession")).toString();
    const QVariantMap profession = character_identities::profession(profession_key);

    auto* w = new campus_walker(QStringLiteral("CampusWalker%1").arg(i));
    const QList<QVector3D> own = route_of(row.first);
    w->route = own;
    w->route_options = shared;
    int option = 0;
    if (row.own_option) {
      w->route_options.append(own);
      // The three shared tours hold 0 to 2, so the route just appended is number 3.
      option = 3;
    } else {
      option = int(row.first);  // museum_campus, rooftop, mountain are the shared tours 0, 1, 2
    }
    // Has to precede the seat stop below: a switch away from option 0 clears the seat stops.
    w->set_route_option(option);
    w->place_at(lifted_start(own[row.start_index]));
    // The walker already stands on its start marker, so it heads for the following one, wrapping
    // to 0 after the last.
    w->waypoint = (row.start_index + 1) % int(own.size());
    // Paces repeat every four walkers: 1.15, 1.30, 1.45 and 1.60, then 1.15 again for index 4.
    w->set_pace(pace_of(i));
    w->shirt_color = profession.value(QStringLiteral("color")).toString();
    w->outfit = QStringLiteral("professional");
    w->model_variant = identity.value(QStringLiteral("gender")).toString();
    w->identity = identity;
    w->profession_id = profession_key;
    w->visitor_name = identity.value(QStringLiteral("name")).toString();
    w->occupation = profession.value(QStringLiteral("title")).toString();
    // The body moves back onto the seat and 0.39 m down.
    if (row.seat_marker >= 0)
      w->seat_stops.insert(row.seat_marker, QVector3D(0.0f, -0.39f, -row.seat_depth));

    // The parent comes before start, as probe_in_tree reports false for a walker without one.
    v.exhibit->add_child(w);
    w->start(&v.space);
    pickable_entry& e = v.register_pickable(w, PICK_RADIUS, QStringLiteral("visitor_%1").arg(i),
                                            w->visitor_name + QStringLiteral(" · ") + w->occupation,
                                            QStringLiteral("Approach to talk."));
    e.center_offset = PICK_CENTRE;
    e.set_visitor(w);
  }
}
