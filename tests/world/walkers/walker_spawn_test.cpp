// The tours and the spawn of the ten walkers in the real hub, as the rest of the game sees them:
// their fields, start places, pick entries, the talk request, the museum door and occupied
// benches.
#include <gtest/gtest.h>

#include <QtMath>

#include "engine/render/label3d.h"
#include "hub_with_walkers.h"
#include "professionals/campus_visitor_directory.h"
#include "professionals/offline_answers.h"
#include "tests/support/still_player.h"
#include "world/mountain_terrain.h"
#include "world/walker_routes.h"

namespace {

using route = QList<QVector3D>;

// Compares by distance, so markers that were computed rather than typed in may differ by rounding,
// up to 1e-4.
bool same(const QVector3D& a, const QVector3D& b) { return (a - b).length() < 1e-4f; }

// Builds a whole hub for each test. There is no frame loop here for the walkers to join, so the
// tests step them by calling physics_process themselves.
class hub_walkers : public ::testing::Test {
protected:
  hub_walkers()
      : hub([this](world_view&) { return player = new still_player(QStringLiteral("Explorer")); }),
        view(hub.view),
        walkers(hub.walkers) {
    player->place_at({-40, 0, 40});  // out of everyone's way
  }
  // Has to stay declared before hub: the hub's constructor runs the lambda that sets this pointer,
  // and a later declaration would put it back to null afterwards.
  still_player* player = nullptr;
  hub_with_walkers hub;
  world_view& view;
  QList<campus_walker*>& walkers;
};

}  // namespace

// Pins marker counts and single positions because walkers refer to markers by index, in waypoint
// and in seat_stops. A marker added early in a tour would shift those that follow.
TEST(walker_routes, tours_have_their_markers) {
  struct row {
    const char* name;
    route r;
    int size;
    // When true, the tour must begin and end at JUNCTION; false only leaves that unchecked.
    bool loops_at_junction;
  };
  const row rows[] = {
      {"museum campus", walker_routes::museum_campus_visitor_route(), 14, true},
      {"rooftop visitor", walker_routes::rooftop_visitor_route(), 19, false},
      {"rooftop tour", walker_routes::rooftop_tour_route(), 22, true},
      {"mountain visitor", walker_routes::mountain_visitor_route(-0.8f), 19, false},
      {"mountain tour", walker_routes::mountain_tour_route(), 21, true},
      {"mountain tour east", walker_routes::mountain_tour_route(6.0f), 21, true},
      {"jogging", walker_routes::jogging_visitor_route(), 43, false},
      {"world tour", walker_routes::world_tour_route(), 46, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.r.size(), r.size);
    if (r.loops_at_junction) {
      EXPECT_TRUE(same(r.r.first(), walker_routes::JUNCTION));
      EXPECT_TRUE(same(r.r.last(), walker_routes::JUNCTION));
    }
  }
  // Down the stair on the outer lane, up on its centre line.
  const route rooftop = walker_routes::rooftop_tour_route();
  EXPECT_TRUE(same(rooftop[4], {12.75f, 5.25f, 10}));
  for (int i : {11, 12, 13, 14}) EXPECT_FLOAT_EQ(rooftop[i].x(), 13.65f) << i;
  EXPECT_TRUE(same(rooftop[8], {7.8f, 5.25f, 2.6f}));  // the rooftop bench's approach point
  const route world = walker_routes::world_tour_route();
  EXPECT_TRUE(same(world[31], {12.75f, 5.25f, 10}));  // jogging 29, still climbing
  for (int i : {40, 41, 42, 43}) EXPECT_FLOAT_EQ(world[i].x(), 13.65f) << i;
  EXPECT_TRUE(same(world[36], {-3, 5.25f, 3}));
  const route mountain = walker_routes::mountain_tour_route();
  EXPECT_TRUE(same(mountain[1], mountain[2]));  // two coinciding markers
  EXPECT_TRUE(same(mountain[9], {-6, 0, 104.2f}));
  // The argument is this marker's x: left out, it gives -6, and 6 gives 6, while y and z stay the
  // same.
  EXPECT_TRUE(same(walker_routes::mountain_tour_route(6)[9], {6, 0, 104.2f}));
}

// Row order counts: row i describes CampusWalker i, pick entry 21 + i and the id visitor_i. Paces
// repeat every four rows as 1.15 + 0.15 * (i % 4), so Kenji in row 7 walks at 1.15 + 0.45 = 1.60.
TEST_F(hub_walkers, ten_walkers_with_their_tours_places_and_identities) {
  ASSERT_EQ(walkers.size(), 10);
  struct row {
    const char* name;
    const char* occupation;
    const char* variant;
    // Index into the walker's route_options, of which options gives the expected number.
    int option;
    int options;
    // Index of the marker the walker is heading for, not of the one it starts at.
    int waypoint;
    float pace;
    QVector3D start;
    int seat_marker;  // -1: none
  };
  // Arun starts on the mountain, so his height comes from the terrain at his own x and z, plus
  // 0.05, and follows any change to the terrain.
  const float h3 = float(mountain_terrain::mountain_height(0.8, 103)) + 0.05f;
  const row rows[] = {
      {"Maya", "Botanist", "female", 2, 3, 1, 1.15f, {0.8f, 0, 29}, 9},
      {"Leo", "Astronomer", "male", 1, 3, 7, 1.30f, {9.5f, 5.25f, 8.8f}, 8},
      {"Nina", "Environmental Specialist", "female", 3, 4, 4, 1.45f, {17, 0, 34}, -1},
      {"Arun", "Scientist", "male", 3, 4, 11, 1.60f, {0.8f, h3, 103}, 9},
      {"Amara", "Doctor", "female", 0, 3, 4, 1.15f, {0.8f, 0, 4.5f}, -1},
      {"Ethan", "Engineer", "male", 1, 3, 9, 1.30f, {7.8f, 5.25f, 2.6f}, -1},
      {"Sofia", "IT & Computer Systems Specialist", "female", 2, 3, 6, 1.45f, {-0.8f, 5.10333f, 60}, -1},
      {"Kenji", "Geologist", "male", 2, 3, 8, 1.60f, {-0.8f, 12.99768f, 90}, -1},
      {"Isabel", "Architect", "female", 1, 3, 6, 1.15f, {12.75f, 5.25f, 8.8f}, -1},
      {"Daniel", "Teacher", "male", 0, 3, 11, 1.30f, {-5.5f, 0, 34}, -1},
  };
  for (int i = 0; i < 10; ++i) {
    const row& r = rows[i];
    campus_walker* w = walkers[i];
    SCOPED_TRACE(r.name);
    EXPECT_EQ(w->name(), QStringLiteral("CampusWalker%1").arg(i));
    EXPECT_EQ(w->visitor_name, QString::fromUtf8(r.name));
    EXPECT_EQ(w->occupation, QString::fromUtf8(r.occupation));
    EXPECT_EQ(w->model_variant, QString::fromLatin1(r.variant));
    EXPECT_EQ(w->route_option(), r.option);
    EXPECT_EQ(w->route_options.size(), r.options);
    EXPECT_EQ(w->route, w->route_options[r.option]);
    EXPECT_EQ(w->waypoint, r.waypoint);
    EXPECT_FLOAT_EQ(w->pace(), r.pace);
    // A millimetre of tolerance is needed because Sofia's and Kenji's heights are written to five
    // decimals only.
    EXPECT_NEAR((w->position_now() - r.start).length(), 0.0f, 1e-3f);
    EXPECT_EQ(w->seat_stops.size(), r.seat_marker < 0 ? 0 : 1);
    if (r.seat_marker >= 0) {
      EXPECT_TRUE(w->seat_stops.contains(r.seat_marker));
    }
    EXPECT_EQ(w->body().collision_layer(), 4u);
    ASSERT_TRUE(w->label);
    EXPECT_EQ(w->label->text(), QString::fromUtf8(r.name) + "\n" + QString::fromUtf8(r.occupation));
    // Entries 22-31 of the hub (from 1), after the campus benches.
    const pickable_entry& e = view.pickables[21 + i];
    EXPECT_EQ(e.id, QStringLiteral("visitor_%1").arg(i));
    EXPECT_EQ(e.title, QString::fromUtf8(r.name) + QStringLiteral(" · ") + QString::fromUtf8(r.occupation));
    EXPECT_EQ(e.description, QStringLiteral("Approach to talk."));
    EXPECT_FLOAT_EQ(e.radius, 0.55f);
    EXPECT_EQ(e.center_offset, QVector3D(0, 1, 0));
    EXPECT_EQ(e.visitor.data(), w);
  }
  // Seat offsets lead from the stop marker to the body on the bench. Leo's marker 8 lies at z 2.6,
  // so his offset of -1.1 seats the body at z 1.5, and 0.39 lower.
  EXPECT_EQ(walkers[0]->seat_stops.value(9), QVector3D(0, -0.39f, -1.2f));
  EXPECT_EQ(walkers[1]->seat_stops.value(8), QVector3D(0, -0.39f, -1.1f));
  // Checking the neighbours on both sides shows that the walkers fill entries 21 to 30 without a
  // gap.
  EXPECT_EQ(view.pickables[20].id, QStringLiteral("bench_6"));  // the campus benches before
  EXPECT_EQ(view.pickables[31].id, QStringLiteral("galaxy"));   // the telescopes after
}

// A QPointer turns null when its object is destroyed, so this sees that the old walkers are
// deleted by the time show_activity returns, not merely taken out of the group.
TEST_F(hub_walkers, every_hub_build_makes_ten_new_walkers) {
  QPointer<campus_walker> first = walkers.value(0);
  // From here the pointers in walkers dangle, so the rest of the test asks only the group.
  view.show_activity("gears");
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(node_groups::shared().count("campus_visitors"), 0);
  view.show_activity("hub");
  EXPECT_EQ(node_groups::shared().count("campus_visitors"), 10);
}

TEST_F(hub_walkers, picking_a_walker_asks_to_talk_with_it) {
  QObject* asked = nullptr;
  QObject::connect(&view, &world_view::visitor_talk_requested, [&](QObject* v) { asked = v; });
  // Entry 25 belongs to visitor_4, Amara. The signal arrives during the call, so asked can be read
  // on the next line without an event loop.
  EXPECT_TRUE(view.select_hit(view.pickables[21 + 4]));
  EXPECT_EQ(asked, walkers[4]);
}

TEST_F(hub_walkers, a_walker_opens_the_museum_door_and_occupies_its_bench) {
  // Amara starts inside the hall by the door and heads for (-2, 0, 4.5): near the door line.
  campus_walker* amara = walkers[4];
  amara->place_at({0.8f, 0, 8.5f});
  // Thirty frames give the door half a second to move past x 1.
  for (int i = 0; i < 30; ++i) view.process(1.0 / 60.0);
  ASSERT_TRUE(view.campus_door);
  EXPECT_GT(view.campus_door->position().x(), 1.0f);
  // Leo sits at the rooftop bench two markers after his start: the bench is then occupied.
  campus_walker* leo = walkers[1];
  // Steps all the walkers together for at most 2400 frames, 40 seconds, and stops once Leo sits.
  // The assertion after the loop tells sitting from running out of time.
  for (int i = 0; i < 40 * 60 && !leo->sitting; ++i)
    for (campus_walker* w : walkers) w->physics_process(1.0 / 60.0);
  ASSERT_TRUE(leo->sitting);
  // A seated walker stays on its stop marker; only its figure is shifted onto the bench.
  EXPECT_NEAR(leo->position_now().x(), 7.8f, 1e-3f);
  EXPECT_NEAR(leo->position_now().z(), 2.6f, 1e-3f);
  QStringList prompts;
  QObject::connect(&view, &world_view::hover_changed, [&](const QString& p) { prompts << p; });
  player->place_at({7.8f, 5.25f, 4.0f});
  const pickable_entry bench = view.pickables[35];  // Bench_7, the rooftop bench at x 7.8
  ASSERT_EQ(bench.id, QStringLiteral("bench_8"));
  // The click must be refused with exactly one prompt, since the list comparison would also fail
  // on a second message.
  EXPECT_FALSE(view.select_hit(bench));
  EXPECT_EQ(prompts, QStringList{world_view::MESSAGE_BENCH_OCCUPIED});
}

// Goes the way the chat does, from a plain QObject to its conversation_partner. The first visitor
// found must be Maya, as the checks on walkers[0] below rely on it.
TEST_F(hub_walkers, the_chat_finds_the_walkers_as_its_partners) {
  const QList<QObject*> found = campus_visitor_directory().visitors();
  ASSERT_EQ(found.size(), 10);
  conversation_partner* maya = offline_answers::partner_of(found[0]);
  ASSERT_TRUE(maya);
  EXPECT_EQ(maya->partner_name(), "Maya");
  EXPECT_EQ(maya->partner_occupation(), "Botanist");
  EXPECT_EQ(maya->partner_profession_id(), "botanist");
  // Talking, she leaves her route and stands still; afterwards she walks on.
  maya->set_partner_talking(true);
  EXPECT_TRUE(walkers[0]->talking);
  const QVector3D at = walkers[0]->position_now();
  // Two seconds of standing may drift 5 cm at most, measured on the ground plane so that height
  // plays no part. The same two seconds of walking at 1.15 would cover about 2.3 m, which leaves
  // room above the 1 m asked for at the end.
  for (int i = 0; i < 120; ++i) walkers[0]->physics_process(1.0 / 60.0);
  EXPECT_LT(QVector2D(walkers[0]->position_now().x() - at.x(),
                      walkers[0]->position_now().z() - at.z()).length(), 0.05f);
  maya->set_partner_talking(false);
  for (int i = 0; i < 120; ++i) walkers[0]->physics_process(1.0 / 60.0);
  EXPECT_GT(QVector2D(walkers[0]->position_now().x() - at.x(),
                      walkers[0]->position_now().z() - at.z()).length(), 1.0f);
}
