/*
 * Furnishes the museum roof and the way up to it, keeping what is drawn apart from what bodies
 * collide with. The stair, landing and deck take their heights from, or agree with, the constants
 * of roof_stair_ramp, so a walker crosses from one to the next without a ledge. The terrace is
 * built last, as a node whose children measure height from the deck. Helpers that take exhibit
 * coordinates, such as those for benches and colliders, need the deck height added.
 */
#include "world/rooftop.h"

#include <QColor>
#include <QtMath>
#include <cmath>

#include "engine/render/point_light.h"
#include "world/hub_fixtures.h"
#include "world/hub_layout.h"
#include "world/hub_shapes.h"
#include "world/roof_stair_ramp.h"
#include "world/static_body_node.h"
#include "world/world_view.h"

namespace {

using ramp = roof_stair_ramp;

// A point on the deck's top surface, used for the ends of the guard rails.
QVector3D at_deck(float x, float z) { return QVector3D(x, ramp::ROOF_Y, z); }

}  // namespace

void rooftop::build_rooftop_stairs(world_view& v) {
  node3d* ex = v.exhibit;
  // 1. Roof deck.
  const QVector3D deck_at(-4, 5.1f, -12), deck_size(30.2f, 0.3f, 46.2f);
  // The deck node itself draws nothing; its tiles (children) are the deck, so showing or hiding
  // the deck node shows or hides all of it.
  auto* deck = new mesh_instance(QStringLiteral("WalkableRoofDeck"), ex);
  // The centre at 5.1 plus half the thickness of 0.3 puts the top at 5.25, equal to ROOF_Y. The
  // deck spans x -19.1 to 11.1 and z -35.1 to 11.1, so its edge meets the stair's side at x 11.1.
  deck->set_position(deck_at);
  hub_shapes::tiled_box(v, deck, QStringLiteral("RoofDeckTiles"), QVector3D(), deck_size, "314f5b", 3, 5);
  v.roof_deck = deck;
  static_body_node* roof = v.solid_box(deck_at, deck_size);
  roof->set_name(QStringLiteral("RoofDeckBody"));
  v.roof_body = roof;

  // 2. Steps (visual only): each block reaches from the lawn up to its top.
  const float depth = ramp::step_depth();
  // Step 0 has its top at 0 and its centre at z 25.78; step 35 has its top at 5.25 and its centre
  // at z 10.22. Each block is centred at half its height above the lawn.
  for (int k = 0; k < ramp::STEPS; ++k) {
    const float top = ramp::step_top(k);
    const float z = ramp::step_centre_z(k);
    const float height = top - ramp::GROUND_Y;
    mesh_instance* step = hub_shapes::box(v, ex, QVector3D(ramp::STAIR_X, ramp::GROUND_Y + height / 2, z),
                                          QVector3D(ramp::WIDTH, height, depth), "52717a");
    step->set_name(QStringLiteral("RoofStairStep"));
    // The strip lies toward the lawn side of the step, 0.38 of the depth from its centre, and
    // still ends within the block. It sinks 0.001 into the step, so no gap shows beneath it.
    mesh_instance* nosing =
        hub_shapes::box(v, ex, QVector3D(ramp::STAIR_X, top + 0.008f, z + 0.38f * depth),
                        QVector3D(ramp::WIDTH, 0.018f, 0.055f), "efc477");
    nosing->cast_shadow = false;
  }

  // 3. The ramp that bodies walk on.
  auto* ramp_body = new static_body_node(&v.space, QStringLiteral("RoofStairRamp"), ex);
  // The corners are already in exhibit coordinates, so the node keeps its zero position. Moving it
  // would part the ramp from the drawn steps.
  ramp_body->body.add_shape(collision_shape::convex_hull(ramp::wedge_corners()));
  ramp_body->body.set_collision_layer(hub_layout::LAYER_SOLID_OPAQUE);
  ramp_body->sync_transform();

  // 4. Landing.
  const QVector3D landing_at(12.75f, 5.1f, 8.9f), landing_size(3.3f, 0.3f, 2.2f);
  // The landing's top is also at 5.25. It covers z 7.8 to 10, from the top of the ramp, and x 11.1
  // to 14.4, so it touches the deck's edge.
  hub_shapes::box(v, ex, landing_at, landing_size, "52717a")->set_name(QStringLiteral("RoofStairLanding"));
  v.solid_box(landing_at, landing_size)->set_name(QStringLiteral("RoofStairLandingBody"));

  // 5. Guard rails.
  auto guard = [&](const QVector3D& a, const QVector3D& b) { hub_fixtures::roof_guard(v, ex, a, b); };
  // The first two rails follow the slope from the lawn to the deck height, one on each side of the
  // stair.
  guard(QVector3D(ramp::x_min(), ramp::GROUND_Y, ramp::START_Z), at_deck(ramp::x_min(), ramp::END_Z));
  guard(QVector3D(ramp::x_max(), ramp::GROUND_Y, ramp::START_Z), at_deck(ramp::x_max(), ramp::END_Z));
  guard(at_deck(14.25f, 10), at_deck(14.25f, 7.8f));
  guard(at_deck(10.9f, 7.8f), at_deck(14.25f, 7.8f));
  // Closes the 0.2 m between the roof's rail at x 10.9 and the stair's rail at x 11.1.
  guard(at_deck(10.9f, 10), at_deck(11.1f, 10));
  guard(at_deck(-18.9f, -34.9f), at_deck(-18.9f, 10.9f));
  guard(at_deck(-18.9f, -34.9f), at_deck(10.9f, -34.9f));
  guard(at_deck(-18.9f, 10.9f), at_deck(10.9f, 10.9f));
  // The rail along x 10.9 is in two pieces. The opening from z 7.8 to 10 is the way from the
  // landing onto the roof and must stay clear.
  guard(at_deck(10.9f, -34.9f), at_deck(10.9f, 7.8f));
  guard(at_deck(10.9f, 10), at_deck(10.9f, 10.9f));

  // 6.
  v.caption(ex, QStringLiteral("ROOFTOP ↑\nWalk up the stairs"), QVector3D(12.75f, 2.1f, 26.8f),
            "efc477", 24);
  build_rooftop_observation_terrace(v);
}

void rooftop::build_rooftop_observation_terrace(world_view& v) {
  const float deck_y = ramp::ROOF_Y;
  auto* terrace = new node3d(QStringLiteral("RooftopObservationTerrace"), v.exhibit);
  // From here y 0 means the deck's surface for everything parented to the terrace.
  terrace->set_position(QVector3D(0, deck_y, -2));
  hub_shapes::ring(v, terrace, QVector3D(0, 0.025f, 0), 7.0f, "53c9c7", 0.035f);
  hub_shapes::ring(v, terrace, QVector3D(0, 0.03f, 0), 6.7f, "efc477", 0.018f);
  v.caption(terrace, QStringLiteral("ROOFTOP OBSERVATION TERRACE"), QVector3D(0, 3.8f, -5), "d2ede2", 26);
  v.caption(terrace, QStringLiteral("Aim at a telescope · Click / E to explore galaxies"),
            QVector3D(0, 3.3f, -5), "efc477", 20);

  for (int i = 1; i <= 3; ++i) {
    auto* scope = new node3d(QStringLiteral("RoofTelescope%1").arg(i), terrace);
    // The three telescopes stand at x -4.5, 0 and 4.5.
    scope->set_position(QVector3D(float(i - 2) * 4.5f, 0, -2));
    hub_shapes::cylinder(v, scope, QVector3D(0, 0.03f, 0), 0.8f, 0.06f, "314f5b");
    hub_shapes::ring(v, scope, QVector3D(0, 0.07f, 0), 0.72f, "63e4ff", 0.02f);
    const QVector3D mount(0, 1.25f, 0);
    for (int leg = 0; leg < 3; ++leg) {
      // The legs stand 120 degrees apart, turned by half a radian, and meet 0.12 below the mount's
      // centre.
      const float a = 2.0f * float(M_PI) * float(leg) / 3.0f + 0.5f;
      hub_shapes::tube(v, scope, QVector3D(std::cos(a) * 0.6f, 0.06f, std::sin(a) * 0.6f),
                       mount - QVector3D(0, 0.12f, 0), 0.035f, "9bb5bc");
    }
    hub_shapes::box(v, scope, mount, QVector3D(0.4f, 0.3f, 0.4f), "bb8644");
    const QVector3D low(0, 1.1f, 0.55f), high(0, 1.95f, -0.85f);
    mesh_instance* barrel = hub_shapes::tube(v, scope, low, high, 0.23f, "63899b");
    barrel->set_name(QStringLiteral("RoofTelescopeBarrel%1").arg(i));
    // Points from the lower end to the upper one, about 31 degrees above level toward -z. The lens
    // and the eyepiece are placed along it, so they follow if the barrel's ends change.
    const QVector3D axis = (high - low).normalized();
    mesh_instance* lens = hub_shapes::sphere(v, scope, high + axis * 0.02f, 0.21f, "63e4ff");
    lens->material_override = v.mat("63e4ff", true);
    // Turns the sphere's z axis along the barrel, so the smaller z scale below flattens the lens
    // in the viewing direction.
    lens->set_rotation(QQuaternion::rotationTo(QVector3D(0, 0, 1), axis));
    lens->set_scale(QVector3D(0.21f, 0.21f, 0.15f));
    hub_shapes::tube(v, scope, low - axis * 0.05f, low - axis * 0.3f + QVector3D(0, 0.08f, 0), 0.06f,
                     "1b303f");
    v.caption(scope, QStringLiteral("TELESCOPE %1\nExplore galaxies").arg(i), QVector3D(0, 2.35f, 0.1f),
              "b5d4f2", 18);
    v.register_pickable(barrel, 0.9f, QStringLiteral("galaxy"), QStringLiteral("Rooftop telescope %1").arg(i),
                        QStringLiteral("Open Galaxy Explorer: choose a galaxy, zoom, or fly through the stars."));
    // Pedestal collider on the mount (exhibit frame), solid but not blocking sight.
    static_body_node* pedestal = v.solid_box(terrace->position() + scope->position() + mount,
                                             QVector3D(0.9f, 2.6f, 0.9f));
    // The collider's position is the sum of three offsets, which works because neither the terrace
    // nor the telescope is rotated: the first stands at (-4.5, 6.5, -4). It is 2.6 high and
    // reaches 0.05 into the deck, leaving no gap underneath.
    pedestal->set_name(QStringLiteral("RoofTelescopePedestal%1").arg(i));
    pedestal->body.set_collision_layer(hub_layout::LAYER_SOLID);
  }

  // The benches are placed in exhibit coordinates, hence deck_y here, and stand outside the ring
  // of radius 7.
  for (const float x : {-7.8f, 7.8f})
    hub_fixtures::build_bench(v, QVector3D(x, deck_y, 1.5f), QStringLiteral("Rooftop bench"));

  // Each post is 0.7 high and its light sits 0.1 above the top. The short range keeps the glow
  // near the lamp.
  for (const float x : {-8.5f, 8.5f}) {
    hub_shapes::cylinder(v, terrace, QVector3D(x, 0.35f, -4), 0.09f, 0.7f, "314f5b");
    auto* l = new point_light(QStringLiteral("RooftopLamp"), terrace);
    l->set_position(QVector3D(x, 0.8f, -4));
    l->colour = QColor(QStringLiteral("#79d9ff"));
    l->energy = 0.5f;
    l->range = 5.0f;
  }
  // Hangs one metre above the deck near the opening in the rail, and belongs to the exhibit, so
  // its height includes the deck's.
  v.caption(v.exhibit, QStringLiteral("← STAIRS TO CAMPUS"), QVector3D(8.7f, 6.25f, 8.7f), "efc477", 19);
}
