// Character motion on tiny fixtures, each case at 30, 60 and 120 physics steps per second.
#include "physics_fixture.h"

#include <gtest/gtest.h>

#include <QtMath>
#include <cmath>

namespace {

constexpr quint32 L1 = collision_layer::bit(1);
constexpr quint32 L2 = collision_layer::bit(2);
// The game's walkers carry the layer value 4 (bit 2).
constexpr quint32 WALKERS = 4;
// Must equal the default radius of make_character, because the expected stopping places are worked
// out from it.
constexpr float RADIUS = 0.28f;

// The parameter is the step rate in Hz. GoogleTest builds a new object for each test and rate, so
// `world` starts empty every time; tests that loop over cases make a local fixture per case
// instead, to keep one case's bodies out of the next.
class character_motion : public testing::TestWithParam<int> {
 protected:
  int hz() const { return GetParam(); }
  physics_fixture world;
};

// A wall whose face is the plane x = 1, facing −x.
void add_wall_at_x1(physics_fixture& world) {
  // Centre 1.5 less half the width, 0.5, puts the face at x = 1. The box stands on y = 0 and is 3
  // m high.
  world.add_box({1.5f, 1.5f, 0}, {1, 3, 30});
}

TEST_P(character_motion, standing_on_a_floor_stays_on_it) {
  world.add_floor();
  // The feet start 0.3 m up, a fall of about 0.25 s, so the first second covers both landing and
  // settling.
  auto body = world.make_character({0, 0.3f, 0}, L1, L1);
  physics_fixture::walk(*body, hz(), 1.0f, QVector3D());
  EXPECT_TRUE(body->is_on_floor());
  EXPECT_NEAR(body->position().y(), 0.0f, 0.01f);
  EXPECT_NEAR(body->floor_normal().y(), 1.0f, 1e-3f);
  // No creep while standing.
  const QVector3D rest = body->position();
  // walk still pushes a standing body down at 1 m/s on each step, so any sideways leak from that
  // push would add up here.
  physics_fixture::walk(*body, hz(), 1.0f, QVector3D());
  EXPECT_LT((body->position() - rest).length(), 1e-3f);
}

TEST_P(character_motion, sliding_along_a_wall_keeps_the_parallel_speed) {
  world.add_floor();
  add_wall_at_x1(world);
  auto body = world.make_character({0.2f, 0, 0}, L1, L1);
  physics_fixture::walk(*body, hz(), 0.2f, QVector3D());  // settle on the floor
  const QVector3D start = body->position();
  // The expected distance uses the returned step count, so it matches the time really simulated at
  // every rate.
  const int steps = physics_fixture::walk(*body, hz(), 1.0f, QVector3D(2.0f, 0, 3.0f));
  const QVector3D moved = body->position() - start;
  EXPECT_NEAR(moved.z(), 3.0f * float(steps) / float(hz()), 0.03f);
  // The axis of the capsule can come no nearer than its radius: 1 − 0.28 = 0.72. The next check
  // allows a gap of up to 1 cm.
  EXPECT_LE(body->position().x(), 1.0f - RADIUS + 1e-3f);
  EXPECT_GT(body->position().x(), 1.0f - RADIUS - 0.01f);
  EXPECT_TRUE(body->is_on_wall());
  EXPECT_TRUE(body->is_on_floor());
  EXPECT_NEAR(body->wall_normal().x(), -1.0f, 1e-3f);
  // The slide removes the part of the velocity that points into the wall (x) and leaves the part
  // along it (z) whole.
  EXPECT_NEAR(body->velocity().z(), 3.0f, 1e-3f);
  EXPECT_NEAR(body->velocity().x(), 0.0f, 1e-3f);
}

TEST_P(character_motion, a_body_stops_at_a_wall) {
  world.add_floor();
  add_wall_at_x1(world);
  auto body = world.make_character({-1.0f, 0, 0}, L1, L1);
  // The 1.72 m to the wall take about 0.6 s at 3 m/s. The rest of the time the body only pushes,
  // which is why its last motion must be near zero.
  physics_fixture::walk(*body, hz(), 1.5f, QVector3D(3.0f, 0, 0));
  EXPECT_NEAR(body->position().x(), 1.0f - RADIUS, 0.01f);
  // Stricter than the check above: the body may stop short of the wall but not past it.
  EXPECT_LE(body->position().x(), 1.0f - RADIUS);
  EXPECT_NEAR(body->position().z(), 0.0f, 1e-3f);
  EXPECT_NEAR(body->position().y(), 0.0f, 0.01f);
  EXPECT_NEAR(body->last_motion().length(), 0.0f, 1e-3f);
  EXPECT_TRUE(body->is_on_wall());
}

TEST_P(character_motion, a_body_stops_in_a_corner) {
  world.add_floor();
  add_wall_at_x1(world);
  world.add_box({0, 1.5f, 1.5f}, {30, 3, 1});  // face z = 1
  auto body = world.make_character({0, 0, 0}, L1, L1);
  // Each axis has 0.72 m to go, about 0.36 s at 2 m/s, so the body spends most of the walk pressed
  // against both faces.
  physics_fixture::walk(*body, hz(), 1.5f, QVector3D(2.0f, 0, 2.0f));
  EXPECT_NEAR(body->position().x(), 1.0f - RADIUS, 0.01f);
  EXPECT_NEAR(body->position().z(), 1.0f - RADIUS, 0.01f);
}

// The rooftop stair of the game in small: a wedge rising 0.3375 m per metre (18.6°), as a convex
// hull and as a triangle mesh.
struct ramp_case {
  const char* name;
  bool mesh;
};

// Builds the same slope as a solid hull or as bare triangles, so one walk can be checked against
// both kinds of collision shape.
std::shared_ptr<collision_shape> ramp_shape(bool mesh) {
  // Rises toward −z: surface y = 0.3375 × (−z) for z in −8..0, x in −1.65..1.65.
  const float top = 0.3375f * 8.0f;
  QList<QVector3D> corners;
  for (float x : {-1.65f, 1.65f}) {
    // The underside lies 0.3 m below the slope's foot, so with a floor at y = 0 the front face is
    // buried and only the slope meets the walker.
    corners << QVector3D(x, -0.3f, 0) << QVector3D(x, 0, 0) << QVector3D(x, -0.3f, -8)
            << QVector3D(x, top, -8);
  }
  if (!mesh) return collision_shape::convex_hull(corners);
  // Only the walking surface and its two sides matter here.
  const QVector3D a(-1.65f, 0, 0), b(1.65f, 0, 0), c(-1.65f, top, -8), d(1.65f, top, -8);
  // Both triangles are wound counter-clockwise seen from above, so their normals agree and point
  // up the same way.
  return collision_shape::triangle_mesh(QList<QVector3D>{a, b, c, b, d, c});
}

TEST_P(character_motion, walks_up_and_down_a_ramp) {
  for (bool mesh : {false, true}) {
    SCOPED_TRACE(mesh ? "triangle mesh ramp" : "convex ramp");
    physics_fixture w;
    w.add_floor();
    w.add_shape(ramp_shape(mesh));
    // Centre 2.2 plus half the height gives a top at 2.7, flush with the ramp's end at z = −8. The
    // landing runs on to z = −12.
    w.add_box({0, 2.7f - 0.5f, -10.0f}, {3.3f, 1, 4});  // landing at the top
    auto body = w.make_character({0, 0, 1.5f}, L1, L1);
    // Going down at 3.2 m/s the slope falls away at 3.2 × 0.3375 = 1.08 m/s, faster than the 1 m/s
    // walk pushes down, so the push alone would not hold the body to it.
    body->set_floor_snap_length(0.35f);
    int off_floor = 0;
    physics_fixture::walk(*body, hz(), 4.0f, QVector3D(0, 0, -3.2f), [&](int step) {
      // Steps 0 to 2 are not counted, which leaves the new body time to find the floor. On the way
      // down it already stands on the landing, so only step 0 is left out.
      if (step > 2 && !body->is_on_floor()) ++off_floor;
      const float z = body->position().z();
      // Leaves out 0.4 m at each end, where the round end of the capsule can also touch the floor
      // or the landing.
      if (z < -0.4f && z > -7.6f) {
        // A round end of radius 0.28 on this slope holds the feet 0.28 / cos 18.6° − 0.28 ≈ 0.016
        // m above the surface, so the tolerance cannot be much tighter than 0.02.
        EXPECT_NEAR(body->position().y(), -0.3375f * z, 0.02f) << "z " << z;
        EXPECT_NEAR(body->floor_normal().y(), std::cos(std::atan(0.3375f)), 0.01f);
      }
    });
    EXPECT_EQ(off_floor, 0);
    // At full speed the body would reach 1.5 − 12.8 = −11.3, still on the landing. The looser
    // bound allows for speed lost on the climb.
    EXPECT_LT(body->position().z(), -8.5f);
    EXPECT_NEAR(body->position().y(), 2.7f, 0.01f);
    // Down again: the snap keeps it on the slope all the way.
    physics_fixture::walk(*body, hz(), 4.0f, QVector3D(0, 0, 3.2f), [&](int step) {
      if (step > 0 && !body->is_on_floor()) ++off_floor;
    });
    EXPECT_EQ(off_floor, 0);
    EXPECT_GT(body->position().z(), 1.0f);
    EXPECT_NEAR(body->position().y(), 0.0f, 0.01f);
  }
}

TEST_P(character_motion, stands_still_on_a_ramp) {
  world.add_floor();
  world.add_shape(ramp_shape(false));
  // The surface is at 1.35 here, so the body drops 5 cm onto the slope and settles before its
  // resting place is taken.
  auto body = world.make_character({0, 1.4f, -4.0f}, L1, L1);
  physics_fixture::walk(*body, hz(), 0.5f, QVector3D());
  const QVector3D rest = body->position();
  EXPECT_NEAR(rest.y(), 0.3375f * 4.0f, 0.03f);
  // The downward push of each step has a part along the slope; if it were not cancelled, the body
  // would creep downhill over these 2 s.
  physics_fixture::walk(*body, hz(), 2.0f, QVector3D());
  EXPECT_LT((body->position() - rest).length(), 2e-3f);
  EXPECT_TRUE(body->is_on_floor());
}

TEST_P(character_motion, the_trial_move_up_a_ramp_meets_only_walkable_ground) {
  world.add_floor();
  world.add_shape(ramp_shape(false));
  auto body = world.make_character({0, 0.3375f * 3.0f + 0.01f, -3.0f}, L1, L1);
  physics_fixture::walk(*body, hz(), 0.3f, QVector3D());
  const motion_test_result trial = body->test_move(QVector3D(0, 0, -0.65f));
  EXPECT_TRUE(trial.collided);
  ASSERT_FALSE(trial.contacts.isEmpty());
  // The ramp's normal has y ≈ 0.947. A contact taken for a wall would have y near 0 and fail the
  // check.
  for (const motion_contact& c : trial.contacts) EXPECT_GT(c.normal.y(), 0.9f);
}

// Steeper than the floor angle is wall: walked into, it is not climbed, unless the angle allows.
TEST_P(character_motion, the_floor_angle_decides_what_can_be_climbed) {
  struct slope_case {
    const char* name;
    float max_angle_deg;
    bool climbs;
  };
  const slope_case cases[] = {{"60° slope with the 45° default", 45.0f, false},
                              {"60° slope with a 65° floor angle", 65.0f, true}};
  for (const slope_case& c : cases) {
    SCOPED_TRACE(c.name);
    physics_fixture w;
    w.add_floor();
    const float rise = std::tan(qDegreesToRadians(60.0f)) * 2.0f;  // over 2 m toward −z
    QList<QVector3D> corners;
    for (float x : {-2.0f, 2.0f})
      corners << QVector3D(x, 0, 0) << QVector3D(x, 0, -2) << QVector3D(x, rise, -2);
    w.add_shape(collision_shape::convex_hull(corners));
    // The landing's top is level with the slope's upper edge, about 3.46, and reaches from z = −2
    // to −6.
    w.add_box({0, rise - 0.5f, -4.0f}, {4, 1, 4});
    auto body = w.make_character({0, 0, 1.0f}, L1, L1);
    body->set_floor_max_angle(qDegreesToRadians(c.max_angle_deg));
    // 3 s at 2 m/s is 6 m at most, so a climbing body gets no further than z = −5 and cannot walk
    // off the landing.
    physics_fixture::walk(*body, hz(), 3.0f, QVector3D(0, 0, -2.0f));
    if (c.climbs) {
      EXPECT_NEAR(body->position().y(), rise, 0.02f);
    } else {
      EXPECT_LT(body->position().y(), 0.15f);
      EXPECT_TRUE(body->is_on_wall());
      // The reported wall normal is the slope's own, with y = cos 60° = 0.5, and is not flattened
      // to the horizontal.
      EXPECT_NEAR(body->wall_normal().y(), std::cos(qDegreesToRadians(60.0f)), 0.02f);
    }
  }
}

TEST_P(character_motion, a_body_rising_into_a_ceiling_stops_under_it) {
  world.add_floor();
  world.add_box({0, 2.5f + 0.25f, 0}, {4, 0.5f, 4});  // underside at 2.5
  auto body = world.make_character({0, 0, 0}, L1, L1);
  const float dt = 1.0f / float(hz());
  bool met_ceiling = false;
  for (int i = 0; i < hz(); ++i) {
    // Moves the body directly, because walk would replace the upward velocity with its own floor
    // and gravity rule.
    body->move_and_slide(QVector3D(0, 3.0f, 0), dt);
    met_ceiling = met_ceiling || body->is_on_ceiling();
    // Checked after each step, so even a single step's overshoot above 0.8 (2.5 less the capsule's
    // height of 1.7) fails.
    EXPECT_LE(body->position().y(), 2.5f - 1.7f + 1e-3f);
  }
  EXPECT_TRUE(met_ceiling);
  EXPECT_NEAR(body->position().y(), 2.5f - 1.7f, 0.01f);
  EXPECT_NEAR(body->velocity().y(), 0.0f, 1e-3f);
}

struct step_case {
  const char* name;
  float rise;         // height of the step
  float step_height;  // the body's max_step_height
  bool climbs;
};

// With no step height, the capsule's round end decides. On a 0.05 lip the edge lies 0.23 below the
// centre of the 0.28 sphere, a contact tilted acos(0.23 / 0.28) ≈ 35°, within the 45° floor angle.
// On a 0.2 kerb it is acos(0.08 / 0.28) ≈ 73°, a wall.
const step_case STEP_CASES[] = {
    {"lip climbed by the capsule's round end", 0.05f, 0.0f, true},
    {"kerb with step climbing", 0.2f, 0.3f, true},
    {"kerb without step climbing", 0.2f, 0.0f, false},
    {"wall above the step height", 0.5f, 0.3f, false},
};

TEST_P(character_motion, walks_up_a_small_step) {
  for (const step_case& c : STEP_CASES) {
    SCOPED_TRACE(c.name);
    physics_fixture w;
    w.add_floor();
    w.add_box({0, c.rise * 0.5f, -5.0f}, {6, c.rise, 6});  // front face at z = −2
    auto body = w.make_character({0, 0, 0}, L1, L1);
    body->set_max_step_height(c.step_height);
    body->set_floor_snap_length(0.35f);
    // Covers 4.8 m when nothing blocks the way, to z = −4.8, well inside the step's top, which
    // ends at z = −8.
    physics_fixture::walk(*body, hz(), 1.5f, QVector3D(0, 0, -3.2f));
    if (c.climbs) {
      EXPECT_LT(body->position().z(), -4.0f);
      EXPECT_NEAR(body->position().y(), c.rise, 0.01f);
      EXPECT_TRUE(body->is_on_floor());
    } else {
      EXPECT_NEAR(body->position().z(), -2.0f + RADIUS, 0.02f);
      EXPECT_NEAR(body->position().y(), 0.0f, 0.01f);
    }
  }
}

struct ledge_case {
  const char* name;
  float drop;
  bool snaps;
};

// The test sets a snap length of 0.35, and the two drops lie on either side of it.
const ledge_case LEDGE_CASES[] = {
    {"drop within the snap length", 0.25f, true},
    {"drop past the snap length", 0.6f, false},
};

TEST_P(character_motion, snaps_down_after_a_ledge_only_within_the_snap_length) {
  for (const ledge_case& c : LEDGE_CASES) {
    SCOPED_TRACE(c.name);
    physics_fixture w;
    w.add_floor(-c.drop);
    w.add_box({0, -0.5f, 2.0f}, {6, 1, 6});  // upper level, edge at z = −1
    auto body = w.make_character({0, 0, 2.0f}, L1, L1);
    body->set_floor_snap_length(0.35f);
    // Settles the body first, so the watch below does not mistake its first steps for leaving the
    // floor.
    physics_fixture::walk(*body, hz(), 0.2f, QVector3D());
    bool left_floor = false;
    float lowest_height_while_off = 1e9f;
    // The edge is 3 m away, about 0.94 s at 3.2 m/s. The remaining 0.56 s are enough for the 0.6 m
    // fall, which takes about 0.35 s.
    physics_fixture::walk(*body, hz(), 1.5f, QVector3D(0, 0, -3.2f), [&](int) {
      if (!body->is_on_floor()) {
        // Written only while left_floor is still false, so it holds the height at the first step
        // off the floor.
        if (!left_floor) lowest_height_while_off = body->position().y();
        left_floor = true;
      }
    });
    EXPECT_NEAR(body->position().y(), -c.drop, 0.01f);
    EXPECT_TRUE(body->is_on_floor());
    if (c.snaps) {
      EXPECT_FALSE(left_floor);
    } else {
      // It leaves the floor at the edge instead of being pulled down past the snap length.
      EXPECT_TRUE(left_floor);
      EXPECT_GT(lowest_height_while_off, -0.35f);
    }
  }
}

// What stops a mover is its own mask against the other body's layer. All three have mask 1, and
// only the player is on layer 1.
TEST_P(character_motion, walkers_meet_the_player_but_not_each_other) {
  world.add_floor();
  auto player = world.make_character({0, 0, 0}, L1, L1);
  auto other_walker = world.make_character({0, 0, 3}, WALKERS, L1, 0.27f);
  auto walker = world.make_character({0, 0, -3}, WALKERS, L1, 0.27f);

  // A walker heading at the player stops at the player's capsule.
  physics_fixture::walk(*walker, hz(), 1.5f, QVector3D(0, 0, 3.0f));
  EXPECT_NEAR(walker->position().z(), -(0.28f + 0.27f), 0.02f);
  bool met_player = false;
  // The walker is still pushing when the walk ends, so the contacts of its last move include the
  // player.
  for (const motion_contact& c : walker->slide_collisions())
    met_player = met_player || c.collider == player.get();
  EXPECT_TRUE(met_player);

  // The player walks through both walkers (mask 1 does not hold the walkers' bit).
  physics_fixture::walk(*player, hz(), 2.0f, QVector3D(0, 0, 3.0f));
  EXPECT_GT(player->position().z(), 5.5f);

  // Walkers pass through each other...
  player->teleport({20, 0, 0});
  walker->teleport({0, 0, -3});
  // 7.5 m unhindered would end at z = 4.5, past the other walker at z = 3.
  physics_fixture::walk(*walker, hz(), 2.5f, QVector3D(0, 0, 3.0f));
  EXPECT_GT(walker->position().z(), 4.0f);

  // ...until one is put on layer 1 as well at run time.
  other_walker->set_collision_layer_value(1, true);
  walker->teleport({0, 0, -3});
  physics_fixture::walk(*walker, hz(), 2.5f, QVector3D(0, 0, 3.0f));
  // Two radii of 0.27 keep the axes 0.54 apart.
  EXPECT_NEAR(walker->position().z(), 3.0f - 0.54f, 0.02f);
}

TEST_P(character_motion, the_mask_decides_what_stops_a_mover) {
  world.add_floor();
  static_body& glass = world.add_box({0, 1.5f, -2.5f}, {4, 3, 1}, L2);  // face z = −2
  auto body = world.make_character({0, 0, 0}, L1, L1);
  physics_fixture::walk(*body, hz(), 1.0f, QVector3D(0, 0, -3.0f));
  EXPECT_LT(body->position().z(), -2.5f);  // layer 2 only blocks sight
  glass.set_collision_layer(L1 | L2);
  // The first walk ended near z = −3, at the back of the glass. Now that the glass blocks, the
  // body has to be taken out before it moves again.
  body->teleport({0, 0, 0});
  physics_fixture::walk(*body, hz(), 1.0f, QVector3D(0, 0, -3.0f));
  EXPECT_NEAR(body->position().z(), -2.0f + RADIUS, 0.01f);
  // The body still stands against the face, so this walk shows that disabling the shape lets it
  // through at once.
  glass.set_shape_disabled(0, true);  // an open door
  physics_fixture::walk(*body, hz(), 1.0f, QVector3D(0, 0, -3.0f));
  EXPECT_LT(body->position().z(), -2.5f);
}

TEST_P(character_motion, a_body_started_inside_the_floor_is_pushed_out) {
  for (bool mesh : {false, true}) {
    SCOPED_TRACE(mesh ? "triangle mesh floor" : "box floor");
    physics_fixture w;
    if (mesh) {
      // Two triangles, both facing up, make a 40 m square at y = 0 with no thickness, unlike the
      // box floor.
      w.add_shape(collision_shape::triangle_mesh(QList<QVector3D>{
          {-20, 0, -20}, {-20, 0, 20}, {20, 0, -20}, {20, 0, -20}, {-20, 0, 20}, {20, 0, 20}}));
    } else {
      w.add_floor();
    }
    auto body = w.make_character({0, -0.12f, 0}, L1, L1);
    const motion_test_result trial = body->test_move(QVector3D(0.5f, 0, 0));
    EXPECT_TRUE(trial.collided);
    // The motion asked for is level, so the upward travel is purely the push out of the floor,
    // 0.12 m.
    EXPECT_NEAR(trial.travel.y(), 0.12f, 0.01f);
    ASSERT_FALSE(trial.contacts.isEmpty());
    EXPECT_NEAR(trial.contacts[0].normal.y(), 1.0f, 1e-3f);
    physics_fixture::walk(*body, hz(), 0.5f, QVector3D());
    EXPECT_NEAR(body->position().y(), 0.0f, 0.01f);
    EXPECT_TRUE(body->is_on_floor());
    const QVector3D start = body->position();
    // A body still caught in the floor would fall short of the 2 m expected here.
    const int steps = physics_fixture::walk(*body, hz(), 1.0f, QVector3D(2.0f, 0, 0));
    EXPECT_NEAR(body->position().x() - start.x(), 2.0f * float(steps) / float(hz()), 0.02f);
  }
}

TEST_P(character_motion, falls_with_capped_speed_and_lands) {
  world.add_floor();
  // A 3 m fall takes about 0.8 s, which leaves time to settle before the checks.
  auto body = world.make_character({0, 3.0f, 0}, L1, L1);
  physics_fixture::walk(*body, hz(), 2.0f, QVector3D());
  EXPECT_TRUE(body->is_on_floor());
  EXPECT_NEAR(body->position().y(), 0.0f, 0.01f);
}

TEST_P(character_motion, the_trial_move_reports_the_walls_normal) {
  world.add_floor();
  add_wall_at_x1(world);
  auto body = world.make_character({0, 0, 0}, L1, L1);
  physics_fixture::walk(*body, hz(), 0.3f, QVector3D());
  const QVector3D at = body->position();

  const motion_test_result into = body->test_move(QVector3D(0.9f, 0, 0));
  EXPECT_TRUE(into.collided);
  ASSERT_FALSE(into.contacts.isEmpty());
  EXPECT_NEAR(into.contacts[0].normal.x(), -1.0f, 1e-3f);
  EXPECT_NEAR(into.contacts[0].normal.y(), 0.0f, 1e-3f);
  // The travel ends at the wall, at about 0.72 of the 0.9 asked for.
  EXPECT_NEAR(into.travel.x(), 1.0f - RADIUS - at.x(), 0.01f);
  EXPECT_EQ(body->position(), at);  // nothing moved

  // From another transform: far from the wall nothing is in the way.
  const motion_test_result free = body->test_move({-5, 0, 0}, QQuaternion(), {0.65f, 0, 0});
  EXPECT_FALSE(free.collided);
  EXPECT_TRUE(free.contacts.isEmpty());
  EXPECT_NEAR(free.travel.x(), 0.65f, 1e-4f);

  // Along the wall, touching it: the wall does not count.
  const QVector3D beside(1.0f - RADIUS - 0.002f, at.y(), 0);
  EXPECT_FALSE(body->test_move(beside, QQuaternion(), {0, 0, 0.65f}).collided);

  // Into a corner: both walls, at most the number asked for.
  world.add_box({0, 1.5f, 1.5f}, {30, 3, 1});
  // 1 cm short of both walls, so a diagonal move meets them together.
  const QVector3D corner(1.0f - RADIUS - 0.01f, at.y(), 1.0f - RADIUS - 0.01f);
  const motion_test_result both = body->test_move(corner, QQuaternion(), {0.3f, 0, 0.3f});
  ASSERT_GE(both.contacts.size(), 2);
  bool x_wall = false, z_wall = false;
  for (const motion_contact& c : both.contacts) {
    x_wall = x_wall || c.normal.x() < -0.99f;
    z_wall = z_wall || c.normal.z() < -0.99f;
  }
  EXPECT_TRUE(x_wall);
  EXPECT_TRUE(z_wall);
  // The last argument caps the contacts: the same move that met both walls now reports one.
  EXPECT_EQ(body->test_move(corner, QQuaternion(), {0.3f, 0, 0.3f}, 0.001f, 1).contacts.size(), 1);
}

TEST_P(character_motion, drawn_transform_is_interpolated_and_reset_by_teleports) {
  world.add_floor();
  auto body = world.make_character({0, 0, 0}, L1, L1);
  physics_fixture::walk(*body, hz(), 0.3f, QVector3D());
  // Marks the position that interpolation starts from, so it has to come before the move. walk
  // does this itself on every step.
  world.space.begin_step();
  const QVector3D before = body->position();
  body->move_and_slide(QVector3D(3, -1, 0), 1.0f / float(hz()));
  const QVector3D after = body->position();
  EXPECT_GT(after.x() - before.x(), 0.0f);
  EXPECT_EQ(body->interpolated_position(0.0f), before);
  EXPECT_EQ(body->interpolated_position(1.0f), after);
  const QVector3D half = body->interpolated_position(0.5f);
  EXPECT_NEAR(half.x(), (before.x() + after.x()) * 0.5f, 1e-5f);

  body->teleport({10, 0, 10});
  // A teleport resets both ends of the blend; otherwise a quarter of the way would still show a
  // point near the old place.
  EXPECT_EQ(body->interpolated_position(0.25f), QVector3D(10, 0, 10));
  body->set_interpolation_enabled(false);
  body->set_position({11, 0, 10});
  EXPECT_EQ(body->interpolated_position(0.25f), QVector3D(11, 0, 10));
}

INSTANTIATE_TEST_SUITE_P(step_rates, character_motion, testing::Values(30, 60, 120),
                         [](const testing::TestParamInfo<int>& rate) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, and they must be unique: 30 becomes "30_hz".
                           return std::to_string(rate.param) + "_hz";
                         });

}  // namespace
