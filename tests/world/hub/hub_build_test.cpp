// The hub as other parts of the game see it: its pick entries in order, its benches, its
// colliders on their layers (rays), the door, the lighting, the imported scenes, rebuilds.
#include <gtest/gtest.h>

#include <QtMath>
#include <memory>

#include "engine/core/node_groups.h"
#include "engine/core/scene_registry.h"
#include "engine/render/directional_light.h"
#include "hub_test_support.h"
#include "world/campus.h"
#include "world/hub_layout.h"
#include "world/hub_world.h"
#include "world/mountain_bridge.h"
#include "world/mountain_terrain.h"
#include "world/roof_stair_ramp.h"
#include "world/static_body_node.h"
#include "world/world_view.h"

namespace {

// These are bits of a collision mask, not indices. A body on layer 3 has both and stops movement
// and sight; one on layer 1 stops movement but lets sight rays through.
constexpr quint32 SOLID = 1, OPAQUE = 2;

// Each test gets its own started hub, so door positions, flags and the player do not carry over.
// The scene registry and node groups are shared by the process, so a test that changes them has to
// put them back.
class hub_build : public ::testing::Test {
protected:
  void SetUp() override {
    // The hooks are filled in before install and start, because starting builds the hub and calls
    // them. The counter lets later tests prove that rebuilding does not make a second player.
    hooks.make_explorer = [this](world_view&) {
      ++players_made;
      player = new test_player;
      return player;
    };
    // Ten stand-ins where the walkers' entries go (22-31), so the later entries keep their
    // places in the list.
    hooks.build_campus_walkers = [](world_view& v) {
      for (int i = 0; i < 10; ++i) {
        auto* w = new node3d(QStringLiteral("CampusWalker%1").arg(i), v.exhibit);
        pickable_entry& e = v.register_pickable(w, 0.55f, QStringLiteral("visitor_%1").arg(i),
                                                QStringLiteral("Walker"), QString());
        // Marking the entry as a visitor is what makes is_visitor() true for it in the order test.
        e.set_visitor(w);
      }
    };
    hub_world::install(view, hooks);
    view.start();
  }
  node3d* find(const QString& name) const { return view.exhibit->find_child(name); }
  // Casts straight down and reports the topmost surface on the mask. The default start at y 40 is
  // above the roof and the summit; to reach something under the roof, pass a lower start.
  ray_hit down(float x, float z, quint32 mask = SOLID, float from = 40) const {
    return view.space.intersect_ray(QVector3D(x, from, z), QVector3D(x, -5, z), mask);
  }

  hub_hooks hooks;
  world_view view;
  test_player* player = nullptr;
  int players_made = 0;
};

TEST_F(hub_build, pick_entries_in_hub_order) {
  struct row {
    const char* id;
    const char* title;
    float radius;
    QVector3D offset;
  };
  // A default QVector3D is zero, so "none" means the pick centre sits on the node itself.
  const QVector3D chest(0, 1.1f, 0), none, seat(0, 0.6f, 0);
  const row rows[] = {
      {"molecules", "Methane · CH4", 1.6f, none},
      {"gears", "01   MACHINERY", 1.85f, chest},
      {"gravity", "02   PHYSICS", 1.85f, chest},
      {"orbits", "03   ASTRONOMY", 1.85f, chest},
      {"heart", "04   HUMAN LIFE", 1.85f, chest},
      {"molecules", "05   CHEMISTRY\nNONLIVING MATTER", 1.85f, chest},
      {"solar", "Solar photovoltaic system", 1.5f, chest},
      {"build_workshop", "3D Build workshop", 1.5f, {0, 0.9f, 0}},
      {"circuit", "DC circuit laboratory", 1.5f, chest},
      {"plants", "LIVING ORGANISMS", 1.1f, chest},
      {"aeronautics", "AERONAUTICS", 1.1f, chest},
      {"earth_science", "EARTH SCIENCE", 1.1f, chest},
      {"robotics", "08  ROBOTICS & AUTOMATION", 1.1f, chest},
      {"bench_1", "Mountain bench", 0.75f, seat},
      {"bench_2", "Mountain bench", 0.75f, seat},
      {"bench_3", "Summit museum-view bench", 0.75f, seat},
      {"bench_4", "Summit museum-view bench", 0.75f, seat},
      {"solar", "Solar garden", 3.5f, chest},
      {"galaxy", "Observation terrace", 3.0f, chest},
      {"bench_5", "Campus bench", 0.75f, seat},
      {"bench_6", "Campus bench", 0.75f, seat},
  };
  // 21 rows here, 10 walkers, 3 telescopes and 2 rooftop benches make 36. The assertion stops the
  // test before the indexing below could run past the end.
  ASSERT_EQ(view.pickables.size(), 36);
  for (int i = 0; i < int(std::size(rows)); ++i) {
    SCOPED_TRACE(testing::Message() << "entry " << i + 1);
    const pickable_entry& e = view.pickables[i];
    // Ids are not unique: "molecules", "solar" and "galaxy" each occur more than once, so an entry
    // is identified by its place in the list.
    EXPECT_EQ(e.id, QString::fromUtf8(rows[i].id));
    EXPECT_EQ(e.title, QString::fromUtf8(rows[i].title));
    EXPECT_FLOAT_EQ(e.radius, rows[i].radius);
    EXPECT_LT((e.center_offset - rows[i].offset).length(), 1e-6f);
    ASSERT_TRUE(e.node);
    EXPECT_EQ(e.is_bench(), QString::fromUtf8(rows[i].id).startsWith("bench_"));
  }
  // This is the middle of the hall, as the wall positions in the sight test show: (-18.85 + 10.85)
  // / 2 = -4 and (-34.85 + 10.85) / 2 = -12.
  EXPECT_LT((view.pickables[0].node->world_position() - QVector3D(-4, 1.65f, -12)).length(), 1e-5f);
  EXPECT_EQ(view.pickables[1].description, "Enter this interactive science exhibit.");
  EXPECT_EQ(view.pickables[9].description,
            "Enter the interactive experiment. Change inputs, Run, and inspect the measured results.");
  EXPECT_EQ(view.pickables[7].node->name(), "Museum3DBuildWorkshop");
  // Indices 21 to 30 are entries 22 to 31 counted from one.
  for (int i = 21; i < 31; ++i) EXPECT_TRUE(view.pickables[i].is_visitor()) << i;
  for (int i = 0; i < 3; ++i) {
    const pickable_entry& e = view.pickables[31 + i];
    EXPECT_EQ(e.id, "galaxy");
    EXPECT_EQ(e.title, QStringLiteral("Rooftop telescope %1").arg(i + 1));
    EXPECT_FLOAT_EQ(e.radius, 0.9f);
    EXPECT_EQ(e.center_offset, QVector3D());
    // The barrel of telescope i at x -4.5, 0, 4.5, z -4 on the roof.
    const QVector3D p = e.node->world_position();
    EXPECT_NEAR(p.x(), -4.5f + 4.5f * float(i), 1e-4);
    EXPECT_NEAR(p.z(), -4.15f, 1e-4);
    // The roof deck is at y 5.25, so the barrel has to be more than 1.25 above it.
    EXPECT_GT(p.y(), 6.5f);
  }
  EXPECT_EQ(view.pickables[34].id, "bench_7");
  EXPECT_EQ(view.pickables[35].id, "bench_8");
  EXPECT_EQ(view.pickables[35].title, "Rooftop bench");
}

TEST_F(hub_build, life_specimen_opens_the_biology_lab_from_the_next_build_in_xr) {
  EXPECT_EQ(view.pickables[9].id, "plants");
  view.immersive_xr = true;
  EXPECT_EQ(view.pickables[9].id, "plants");  // chosen at build time
  // Showing the hub while it is already showing still rebuilds it, and only then is the XR flag
  // read again.
  view.show_activity("hub");
  EXPECT_EQ(view.pickables[9].id, "biology_lab");
  view.immersive_xr = false;
  view.show_activity("hub");
  EXPECT_EQ(view.pickables[9].id, "plants");
}

TEST_F(hub_build, benches_and_their_seats_survive_a_rebuild_unchanged) {
  const auto places = hub_layout::bench_places();
  // The first pass checks the hub as started, the second the one rebuilt after a visit to another
  // activity.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    ASSERT_EQ(view.benches.size(), 8);
    for (int i = 0; i < 8; ++i) {
      const bench_seat& s = view.benches[i];
      ASSERT_TRUE(s.node);
      EXPECT_EQ(s.node->name(), QStringLiteral("Bench_%1").arg(i));
      EXPECT_LT((s.node->world_position() - places[i].at).length(), 1e-4f);
      EXPECT_LT((s.approach - hub_layout::bench_approach(places[i].at, places[i].facing)).length(), 1e-4f);
      // The facing is optional; an unset one is read as -1 rather than dereferenced.
      EXPECT_FLOAT_EQ(s.facing.value_or(-1), places[i].facing);
      ASSERT_TRUE(s.body);
      // Solid only: a bench stops the player but does not block sight.
      EXPECT_EQ(s.body->body.collision_layer(), 1u);
      // The bench's entry carries the same seat.
      const auto entry = std::find_if(view.pickables.begin(), view.pickables.end(),
                                      [&](const pickable_entry& e) { return e.id == QStringLiteral("bench_%1").arg(i + 1); });
      // Stops here if no entry has this id, since the lines below dereference the iterator.
      ASSERT_NE(entry, view.pickables.end());
      EXPECT_EQ(entry->seat->node, s.node);
      EXPECT_EQ(entry->title, places[i].title);
    }
    // The summit benches face the museum: their seat is on the -z side of the backrest.
    const QVector3D summit = view.benches[2].node->world_position();
    EXPECT_LT(view.benches[2].approach.z(), summit.z());
    view.show_activity("gears");
    // Leaving the hub empties the list, so no seat stays behind pointing at a bench of the old
    // build.
    EXPECT_TRUE(view.benches.isEmpty());
    view.show_activity("hub");
  }
  // The hub was built three times by now, with a single call to the player hook.
  EXPECT_EQ(players_made, 1);
}

TEST_F(hub_build, player_made_once_at_the_spawn_and_kept_across_rebuilds) {
  ASSERT_TRUE(player);
  EXPECT_EQ(view.explorer, player);
  EXPECT_EQ(player->body_node()->name(), "Explorer");
  // The player hangs under the world, not under the exhibit that holds the hub's own nodes, and so
  // can outlive a rebuild.
  EXPECT_EQ(player->body_node()->parent_node(), view.world);
  EXPECT_LT((player->global_position() - QVector3D(-2.3f, 0, 8.6f)).length(), 1e-5f);
  EXPECT_FLOAT_EQ(player->rotation_angles().y(), -0.15f);
  // Moved well away from the spawn, so that a rebuild which put the player back there would be
  // noticed.
  player->place_at(QVector3D(5, 0, 30));
  view.show_activity("heart");
  view.show_activity("hub");
  EXPECT_EQ(players_made, 1);
  EXPECT_LT((player->global_position() - QVector3D(5, 0, 30)).length(), 1e-5f);
}

TEST_F(hub_build, walking_surfaces_on_the_solid_layer) {
  struct row {
    const char* where;
    float x, z, y;
    float from = 40;  // start of the ray, above everything but the roof where it says
  };
  const row rows[] = {
      {"hall floor", -10, -20, -0.15f, 3},
      {"lawn", -15, 40, -0.2f},
      {"main walk", 0, 20, -0.16f},
      {"cross path", 10, 29, -0.15f},
      {"landing", 12.75f, 8.9f, 5.25f},
      {"bridge at z 60", 0, 60, hub_layout::bridge_surface_y(60)},
      {"plateau", 10, 100, float(mountain_terrain::mountain_height(10, 100))},
      {"summit", 0, 106, 14.5f},
      {"plateau edge", -21.9f, 111.9f, float(mountain_terrain::mountain_height(-21.9f, 111.9f))},
  };
  for (const row& r : rows) {
    // The hall floor row starts its ray at y 3, below the roof's underside at 4.95; from the
    // default height it would report the roof instead.
    const ray_hit h = down(r.x, r.z, SOLID, r.from);
    ASSERT_TRUE(h.hit) << r.where;
    EXPECT_NEAR(h.point.y(), r.y, 0.012) << r.where;
  }
  // The roof deck: solid from above in every mode.
  const ray_hit roof = down(-10, -20, SOLID, 20);
  ASSERT_TRUE(roof.hit);
  // The top is at 5.25 and the sight test finds the underside at 4.95, so the deck is 0.3 thick.
  EXPECT_NEAR(roof.point.y(), 5.25f, 1e-3);
}

TEST_F(hub_build, stair_ramp_is_one_convex_body_under_the_documented_surface) {
  auto* ramp = qobject_cast<static_body_node*>(find("RoofStairRamp"));
  ASSERT_TRUE(ramp);
  // Layer 3 is SOLID and OPAQUE together: the ramp carries the player and also hides what is
  // behind it.
  EXPECT_EQ(ramp->body.collision_layer(), 3u);
  // With exactly one shape there are no seams between steps for a walker to catch on; the
  // assertion also guards the shape(0) call below.
  ASSERT_EQ(ramp->body.shape_count(), 1);
  EXPECT_TRUE(ramp->body.shape(0)->is_convex());
  // Stair recovery's test area x 11.38..14.12, z 10..26 lies on the ramp.
  for (const float x : {11.38f, 12.75f, 14.12f})
    for (const float z : {10.2f, 13.0f, 18.0f, 22.5f, 25.8f}) {
      // Starting at y 8 clears the top of the stairs, where the landing lies at 5.25.
      const ray_hit h = down(x, z, SOLID, 8);
      ASSERT_TRUE(h.hit) << x << " " << z;
      // (A ray against a hull is exact to about a centimetre near the hull's corners.)
      EXPECT_NEAR(h.point.y(), roof_stair_ramp::surface_y(z), 0.015) << x << " " << z;
      // The height alone could come from another body at the same level, so the collider is
      // compared as well.
      EXPECT_EQ(h.collider, &ramp->body);
    }
  // The visual steps stand over it, never under it.
  int steps = 0;
  // All the steps share one name, so they are counted among the exhibit's children instead of
  // being looked up.
  for (node3d* n : view.exhibit->children())
    if (n->name() == "RoofStairStep") ++steps;
  EXPECT_EQ(steps, 36);
}

TEST_F(hub_build, sight_rays_meet_walls_door_and_roof) {
  struct row {
    const char* what;
    QVector3D from, to;
    float expected;  // the coordinate along the ray's axis where it stops
    int axis;
  };
  // The front wall, door and lintel stop a ray at different depths, 10.85, 10.9 and 10.8, so the
  // expected value also tells which of them was hit.
  const row rows[] = {
      {"west wall", {-4, 2, -12}, {-30, 2, -12}, -18.85f, 0},
      {"east wall", {-4, 2, -12}, {30, 2, -12}, 10.85f, 0},
      {"back wall", {-4, 2, -12}, {-4, 2, -50}, -34.85f, 2},
      {"front wall", {-10, 2, 0}, {-10, 2, 30}, 10.85f, 2},
      {"closed door", {0, 2, 0}, {0, 2, 30}, 10.9f, 2},
      {"lintel", {0, 4.2f, 0}, {0, 4.2f, 30}, 10.8f, 2},
      {"roof from below", {-4, 2, -12}, {-4, 20, -12}, 4.95f, 1},
      {"campus side wall", {0, 1, 29}, {40, 1, 29}, 27.875f, 0},
  };
  for (const row& r : rows) {
    const ray_hit h = view.space.intersect_ray(r.from, r.to, OPAQUE);
    ASSERT_TRUE(h.hit) << r.what;
    // The axis picks the coordinate to compare: 0 is x, 1 is y, 2 is z. The tolerance of 0.002 is
    // far below the 0.05 between wall, door and lintel.
    EXPECT_NEAR(h.point[r.axis], r.expected, 2e-3) << r.what;
  }
  // Plinths, benches, telescope pedestals and tree trunks are solid but do not block sight.
  EXPECT_FALSE(view.space.intersect_ray({-12, 0.2f, -14}, {-12, 0.2f, -2}, OPAQUE).hit);
  // The same ray with the other mask proves that something does stand there; without it, the check
  // above would also pass in empty space.
  EXPECT_TRUE(view.space.intersect_ray({-12, 0.2f, -14}, {-12, 0.2f, -2}, SOLID).hit);
  EXPECT_FALSE(view.space.intersect_ray({-4.5f, 6.5f, -8}, {-4.5f, 6.5f, 0}, OPAQUE).hit);
  EXPECT_TRUE(view.space.intersect_ray({-4.5f, 6.5f, -8}, {-4.5f, 6.5f, 0}, SOLID).hit);
  // The opening reaches up to y 3.9; above that the lintel closes it.
  EXPECT_TRUE(view.space.intersect_ray({-1.9f, 3.95f, 0}, {-1.9f, 3.95f, 30}, OPAQUE).hit);
}

TEST_F(hub_build, door_opens_for_the_player_and_for_walkers_near_the_ground_only) {
  ASSERT_TRUE(view.campus_door);
  ASSERT_TRUE(view.campus_door_collision);
  EXPECT_EQ(view.campus_door->name(), "CampusDoor");
  EXPECT_EQ(view.campus_door->world_position(), QVector3D(0, 1.8f, 11));
  // Runs whole frames of 1/60 s by hand, so run(0.4) is 24 steps and the door's travel can be
  // worked out.
  auto run = [&](double seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) view.process(1.0 / 60.0);
  };
  // Looks straight through the middle of the doorway, from inside at z 5 to outside at z 20.
  auto blocked = [&] {
    return view.space.intersect_ray({0, 2, 5}, {0, 2, 20}, OPAQUE).hit;
  };
  // The spawn is only about 3.3 m from the door's centre, so the player is moved off to leave the
  // walkers as the only possible cause of movement.
  player->place_at({-10, 0, 30});  // far from the door
  run(0.2);
  EXPECT_FLOAT_EQ(view.campus_door->position().x(), 0);
  EXPECT_TRUE(blocked());

  // A walker on the roof above the doorway does not open it.
  auto* roof_walker = new test_walker(QStringLiteral("RoofWalker"), view.exhibit);
  // Seen from above it is about 0.7 m from the door's centre, so only its height can keep the door
  // shut.
  roof_walker->set_position({0.5f, 5.25f, 10.5f});
  node_groups::shared().add("campus_visitors", roof_walker);
  run(0.5);
  EXPECT_FLOAT_EQ(view.campus_door->position().x(), 0);
  EXPECT_TRUE(blocked());

  // One at the doorway does: the door slides to 3.8 at 5 m/s and stops blocking.
  auto* walker = new test_walker(QStringLiteral("DoorWalker"), view.exhibit);
  walker->set_position({1, 0, 13});
  // The door learns of walkers through this group; being a child of the exhibit is not enough.
  node_groups::shared().add("campus_visitors", walker);
  run(0.4);
  // 0.4 s at 5 m/s is 2.0 m. The tolerance of 0.1 covers one frame of travel, 5 / 60 = 0.083 m.
  EXPECT_NEAR(view.campus_door->position().x(), 2.0f, 0.1f);
  run(1.0);
  // The full 3.8 m takes 0.76 s and 1.4 s have passed, so this is the end stop and the door does
  // not overshoot it.
  EXPECT_FLOAT_EQ(view.campus_door->position().x(), 3.8f);
  EXPECT_FALSE(blocked());
  // With this walker gone the door must close again, although the one on the roof is still in the
  // group.
  delete walker;
  run(0.3);
  EXPECT_GT(view.campus_door->position().x(), 0.1f);
  EXPECT_FALSE(blocked());  // still open: not blocking until back within 0.1 m
  run(1.0);
  EXPECT_FLOAT_EQ(view.campus_door->position().x(), 0);
  EXPECT_TRUE(blocked());
  delete roof_walker;
}

TEST_F(hub_build, mountain_colliders_and_the_vegetation_trunks) {
  auto* terrain = qobject_cast<static_body_node*>(find("MountainTerrainFloor"));
  ASSERT_TRUE(terrain);
  EXPECT_EQ(terrain->body.collision_layer(), 3u);
  // The collider is a triangle mesh with as many triangles as the terrain reports for itself, so
  // no part of it was left out or added twice.
  EXPECT_EQ(terrain->body.shape(0)->triangle_count(), mountain_terrain::triangle_count());
  auto* bridge = qobject_cast<static_body_node*>(find("MountainBridgeFloor"));
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->body.collision_layer(), 3u);
  node3d* route = find("MountainBridgeRoute");
  ASSERT_TRUE(route);
  ASSERT_TRUE(route->find_child("BlenderMountainVegetation", false));
  int trunks = 0;
  for (node3d* n : route->children()) {
    if (!n->name().startsWith("FruitTreeTrunk_")) continue;
    auto* body = qobject_cast<static_body_node*>(n);
    ASSERT_TRUE(body);
    // Trunks are solid only, like the benches, so sight rays pass through them.
    EXPECT_EQ(body->body.collision_layer(), 1u);
    // The counter grows only for trunks, so it is also the index into the tree table; this relies
    // on trunks being added in table order.
    const QVector3D p = mountain_bridge::FRUIT_TREES[trunks];
    // The node sits 0.75 above the ground at its own x and z, so each trunk follows the slope.
    EXPECT_NEAR(n->world_position().y(), mountain_terrain::mountain_height(p.x(), p.z()) + 0.75, 1e-4);
    ++trunks;
  }
  EXPECT_EQ(trunks, 10);
  // Trunks are named after the route's child count when each was added.
  EXPECT_TRUE(route->find_child(QStringLiteral("FruitTreeTrunk_%1").arg(route->children().size() - 10), false));
  ASSERT_TRUE(find("BlenderCampus"));
}

TEST_F(hub_build, missing_imported_scenes_leave_the_rest_of_the_hub_intact) {
  scene_registry::remove(campus::SCENERY_PATH);
  scene_registry::remove(mountain_bridge::VEGETATION_PATH);
  // Two different failures are covered: the campus path has no factory at all, while this one has
  // a factory whose object cannot be placed in the scene.
  scene_registry::add(mountain_bridge::VEGETATION_PATH, [] { return new QObject; });  // not a 3D node
  view.show_activity("hub");
  EXPECT_FALSE(find("BlenderCampus"));
  EXPECT_FALSE(find("BlenderMountainVegetation"));
  // Entries and benches keep their counts, so neither list depends on the imported scenes.
  EXPECT_EQ(view.pickables.size(), 36);
  EXPECT_EQ(view.benches.size(), 8);
  // The summit can still be stood on: its collider does not come from the vegetation scene.
  EXPECT_TRUE(down(0, 106).hit);
  scene_registry::remove(mountain_bridge::VEGETATION_PATH);
  hub_world::register_scenes();
  view.show_activity("hub");
  EXPECT_TRUE(find("BlenderCampus"));
}

TEST_F(hub_build, lighting_outdoors_in_the_hub_and_indoors_in_studios) {
  // Held by reference, so the checks after each change of activity read the current values and not
  // a copy.
  const environment& env = view.viewport->env;
  // Searches the world's children afresh on each call, so no pointer to a light is kept across a
  // change of activity. Returns null if there is none, which the first assertion checks.
  auto sun = [&]() -> directional_light* {
    for (node3d* n : view.world->children())
      if (auto* d = qobject_cast<directional_light*>(n)) return d;
    return nullptr;
  };
  ASSERT_TRUE(sun());
  EXPECT_EQ(env.background, environment::background_kind::sky);
  EXPECT_EQ(env.sky_top, QColor("#020719"));
  EXPECT_FLOAT_EQ(env.ambient_energy, 0.55f);
  EXPECT_FLOAT_EQ(sun()->energy, 0.85f);
  EXPECT_TRUE(env.shadows_enabled);
  EXPECT_TRUE(sun()->shadow);
  EXPECT_FLOAT_EQ(env.shadow_distance, 65.0f);
  // A studio swaps the sky for a plain colour, raises the ambient light from 0.55 to 0.65 and the
  // sun from 0.85 to 1.0, and turns shadows off.
  view.show_activity("gravity");
  EXPECT_EQ(env.background, environment::background_kind::colour);
  EXPECT_EQ(env.background_colour, QColor("#030a1c"));
  EXPECT_FLOAT_EQ(env.ambient_energy, 0.65f);
  EXPECT_FLOAT_EQ(sun()->energy, 1.0f);
  EXPECT_FALSE(env.shadows_enabled);
  // Set before the hub is shown again, because the lighting is chosen as the activity changes. The
  // sky must come back as before; only the shadows stay off.
  view.touch_ui = true;
  view.show_activity("hub");
  EXPECT_EQ(env.background, environment::background_kind::sky);
  EXPECT_EQ(env.sky_top, QColor("#020719"));
  EXPECT_FALSE(env.shadows_enabled);  // never on touch screens
}

}  // namespace
