// A capsule the size of a person walks the hub's colliders with the game's motion rule (floor
// push -1 m/s, gravity 9.81 m/s², fall capped at 20 m/s): up the stair ramp to the landing and
// through the rail gap onto the roof deck, and from the campus across the bridge onto the
// mountain plateau to the summit.
#include <gtest/gtest.h>

#include <QVector3D>
#include <algorithm>
#include <cmath>

#include "engine/physics/kinematic_body.h"
#include "world/hub_layout.h"
#include "world/hub_world.h"
#include "world/mountain_terrain.h"
#include "world/roof_stair_ramp.h"
#include "world/static_body_node.h"
#include "world/world_view.h"

namespace {

constexpr float DT = 1.0f / 60.0f;

class hub_walk : public ::testing::Test {
protected:
  void SetUp() override {
    hub_world::install(view);
    view.start();
    body.add_shape(collision_shape::capsule(0.35f, 1.8f), QVector3D(0, 0.9f, 0));
    body.set_collision_layer(1);
    body.set_collision_mask(1);
    body.set_space(&view.space);
  }

  // Walks toward (x, z) at 4 m/s; false when it does not get within 0.15 m in `seconds`.
  bool walk_to(float x, float z, float seconds = 20.0f) {
    float vy = 0.0f;
    for (int i = 0; i < int(seconds / DT); ++i) {
      QVector3D to(x - body.position().x(), 0, z - body.position().z());
      if (to.length() < 0.15f) return true;
      const QVector3D along = to.normalized() * std::min(4.0f, to.length() / DT);
      vy = body.is_on_floor() ? -1.0f : std::max(vy - 9.81f * DT, -20.0f);
      body.set_velocity(QVector3D(along.x(), vy, along.z()));
      body.move_and_slide(DT);
      lowest = std::min(lowest, body.position().y());
    }
    return false;
  }
  // Settles onto the floor below.
  void settle() {
    for (int i = 0; i < 60; ++i) {
      body.set_velocity(QVector3D(0, body.is_on_floor() ? -1.0f : -5.0f, 0));
      body.move_and_slide(DT);
    }
  }

  world_view view;
  kinematic_body body;
  float lowest = 1e9f;
};

TEST_F(hub_walk, up_the_stair_ramp_onto_the_landing_and_the_roof_deck) {
  body.teleport(QVector3D(roof_stair_ramp::STAIR_X, 0.1f, 28));
  settle();
  EXPECT_NEAR(body.position().y(), -0.15f, 0.02f);  // on the cross path, before the stair
  // Half way up, the feet are on the ramp's surface.
  ASSERT_TRUE(walk_to(roof_stair_ramp::STAIR_X, 18));
  EXPECT_TRUE(body.is_on_floor());
  EXPECT_NEAR(body.position().y(), roof_stair_ramp::surface_y(18), 0.03f);
  ASSERT_TRUE(walk_to(roof_stair_ramp::STAIR_X, 8.9f));
  EXPECT_NEAR(body.position().y(), 5.25f, 0.03f);
  // The gap in the roof's east rail at x 10.9 is the way onto the deck.
  ASSERT_TRUE(walk_to(8.0f, 8.9f));
  ASSERT_TRUE(walk_to(-4.0f, 2.0f));
  EXPECT_TRUE(body.is_on_floor());
  EXPECT_NEAR(body.position().y(), hub_layout::ROOF_DECK_Y, 0.03f);
  EXPECT_GT(lowest, -0.25f);
}

TEST_F(hub_walk, roof_rails_keep_a_walker_from_the_edge) {
  body.teleport(QVector3D(0, 5.4f, 0));
  settle();
  ASSERT_NEAR(body.position().y(), 5.25f, 0.03f);
  // Toward the front edge (z 11.1): the rail at z 10.9 stops the body on the deck.
  EXPECT_FALSE(walk_to(0, 14, 4));
  EXPECT_LT(body.position().z(), 10.9f);
  EXPECT_NEAR(body.position().y(), 5.25f, 0.03f);
  // And the landing's outer rail at x 14.25 does so beside the stair's top.
  body.teleport(QVector3D(12.75f, 5.4f, 8.9f));
  settle();
  EXPECT_FALSE(walk_to(17, 8.9f, 3));
  EXPECT_LT(body.position().x(), 14.25f);
}

TEST_F(hub_walk, across_the_bridge_to_the_plateau_and_the_summit) {
  body.teleport(QVector3D(0, 0.2f, 40));
  settle();
  EXPECT_NEAR(body.position().y(), -0.16f, 0.02f);  // on the main walk
  ASSERT_TRUE(walk_to(0, 60));
  EXPECT_TRUE(body.is_on_floor());
  EXPECT_NEAR(body.position().y(), hub_layout::bridge_surface_y(60), 0.05f);
  ASSERT_TRUE(walk_to(0, 85));
  EXPECT_NEAR(body.position().y(), mountain_terrain::mountain_height(0, 85), 0.05f);
  ASSERT_TRUE(walk_to(0, 106));
  EXPECT_TRUE(body.is_on_floor());
  EXPECT_NEAR(body.position().y(), 14.5f, 0.05f);  // the travel place "summit" stands here
  // The far edge guard keeps the body on the plateau.
  EXPECT_FALSE(walk_to(5, 118, 4));
  EXPECT_LT(body.position().z(), 112.0f);
  EXPECT_GT(lowest, -0.25f);
}

TEST_F(hub_walk, closed_door_stops_a_walker_and_the_opening_lets_it_through_when_open) {
  body.teleport(QVector3D(0, 0.2f, 6));
  settle();
  EXPECT_NEAR(body.position().y(), -0.15f, 0.02f);  // hall floor
  EXPECT_FALSE(walk_to(0, 16, 3));
  EXPECT_LT(body.position().z(), 10.9f);
  // With the door's shape off (the frame step does this while someone is near), the opening
  // x -2..2 lets a body through.
  view.campus_door_collision->body.set_shape_disabled(0, true);
  EXPECT_TRUE(walk_to(0, 16, 5));
  EXPECT_NEAR(body.position().y(), -0.16f, 0.02f);
}

}  // namespace
