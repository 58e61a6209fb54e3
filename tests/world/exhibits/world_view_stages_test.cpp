// The studio stages inside the real world view: show_activity builds them, rebuilding frees them,
// and the view's present, frame step and controller entry points reach them.
#include <gtest/gtest.h>

#include <QPointer>
#include <cmath>

#include "world/world_view.h"

namespace {
// Appends each child before that child's own descendants; n itself is left out. The QPointer
// entries turn null when their node is deleted, so a list taken before a rebuild can show
// afterwards what was freed.
void collect(node3d* n, QList<QPointer<node3d>>& out) {
  for (node3d* c : n->children()) {
    out.append(c);
    collect(c, out);
  }
}
// Keeps the order of the pickables and any repeated id, so a comparison also checks order and
// count: the plants row expects "leaf" twice.
QStringList pick_ids(const world_view& v) {
  QStringList ids;
  for (const pickable_entry& p : v.pickables) ids << p.id;
  return ids;
}
node3d* part(world_view& v, const char* key) { return world_view::node_of(v.moving.value(key)); }
}  // namespace

TEST(world_view_stages, show_activity_builds_and_rebuilding_frees_every_stage) {
  struct row {
    const char* id;
    QStringList picks;
  };
  const row rows[] = {
      {"aeronautics", {"test_wing"}},
      {"earth_science", {"soil"}},
      {"gears", {"driver", "driven"}},
      {"gravity", {"falling_body"}},
      {"orbits", {"sun", "mercury", "venus", "earth", "moon", "mars", "jupiter", "saturn", "uranus",
                  "neptune", "pluto"}},
      {"heart", {"ra", "rv", "la", "lv"}},
      {"molecules", {"0", "1", "2"}},
      {"plants", {"stem", "leaf", "leaf"}},
      {"solar", {"panel", "controller", "battery", "load", "fan", "pump", "meter"}},
      {"circuit", {"source", "r1", "r2", "switch", "meter"}},
      {"robotics", {}},
  };
  world_view v;
  v.start();
  // One view serves all the rows, so each stage after the first is built over the one left by the
  // row before.
  for (const row& r : rows) {
    SCOPED_TRACE(r.id);
    v.show_activity(r.id);
    EXPECT_EQ(pick_ids(v), r.picks);
    // Must be filled before the second show_activity, while the nodes of the first build still
    // exist.
    QList<QPointer<node3d>> first;
    collect(v.exhibit, first);
    for (node3d* g : v.gears) first.append(g);
    // With an empty list the null checks below would pass without checking a single node.
    ASSERT_FALSE(first.isEmpty());
    v.show_activity(r.id);
    for (const auto& p : first) EXPECT_TRUE(p.isNull());
    EXPECT_EQ(pick_ids(v), r.picks);
    QList<QPointer<node3d>> second;
    collect(v.exhibit, second);
    // The second list does not append v.gears, so for the gear stage it is two entries shorter
    // than the first; for the other stages a rebuild gives the same node count.
    EXPECT_EQ(second.size(), first.size() - (QString(r.id) == "gears" ? 2 : 0));
  }
  // The gear stage has no star canopy; the others keep the one show_activity adds.
  v.show_activity("gears");
  EXPECT_TRUE(v.star_canopy.isNull());
  v.show_activity("heart");
  EXPECT_FALSE(v.star_canopy.isNull());
}

TEST(world_view_stages, controller_entry_points_rebuild_and_refit) {
  world_view v;
  v.start();
  v.show_activity("gears");
  v.build_gears(80, 80, false);
  EXPECT_EQ(pick_ids(v), QStringList({"driver", "driven"}));
  EXPECT_EQ(v.gears.size(), 2);
  EXPECT_FLOAT_EQ(v.goal_distance, 24.0f);

  v.show_activity("gravity");
  v.fit_gravity(30, 10, 9.81);
  v.present({{"height_m", 30.0}});
  // The top of the throw is 30 + 10²/(2 × 9.81) ≈ 35.10 m, drawn 5 units high. A height of 30 m
  // therefore lands at 30 × 5 / 35.10 ≈ 4.27, and the 0.3 offset makes it about 4.57.
  EXPECT_NEAR(part(v, "ball")->position().y(), 30 * 5.0 / (30 + 100 / 19.62) + 0.3, 1e-5);

  v.show_activity("circuit");
  // Empties the stage first, as build_circuit is called directly here. The star canopy that came
  // with show_activity is gone afterwards, and build_circuit adds no new one.
  v.clear_exhibit();
  v.build_circuit("parallel");
  EXPECT_EQ(world_view::node_of(v.moving.value("r2"))->position(), QVector3D(1.4f, 0.1f, 0.9f));
  EXPECT_TRUE(v.star_canopy.isNull());

  v.show_activity("molecules");
  v.clear_exhibit();
  v.build_molecule("methane");
  // Methane has one carbon and four hydrogen atoms, each of them pickable.
  EXPECT_EQ(v.pickables.size(), 5);

  v.show_activity("orbits");
  // The number counts from 1 in the order of the orbit pickables (sun, mercury, venus), and 0
  // drops the focus.
  v.inspect_orbital_body(3);
  EXPECT_EQ(v.orbit_focus_id, "venus");
  EXPECT_FALSE(v.followed.isNull());
  v.inspect_orbital_body(0);
  EXPECT_TRUE(v.orbit_focus_id.isEmpty());
}

TEST(world_view_stages, present_reads_the_model_parameters_and_the_frame_step_clock) {
  world_view v;
  v.start();
  v.show_activity("robotics");
  // The map given to present below has only the two joint angles, so the link lengths have to come
  // from this callback. At zero angles the arm stands straight: 0.82 + 1.5 + 0.7 = 3.02.
  v.current_model_parameters = [] { return QVariantMap{{"link_1_m", 1.5}, {"link_2_m", 0.7}}; };
  v.present({{"shoulder_rad", 0.0}, {"elbow_rad", 0.0}});
  node3d* gripper = world_view::node_of(v.moving.value("robot_arm").toMap().value("gripper"));
  EXPECT_NEAR(gripper->position().y(), 0.82 + 1.5 + 0.7, 1e-5);

  v.show_activity("solar");
  const QVariantMap running = {{"running", true}, {"load_kind", "fan"},
                               {"load_delivered_w", 30.0}, {"load_demand_w", 30.0}};
  v.present(running);
  v.process(0.25);
  EXPECT_DOUBLE_EQ(v.moving.value("solar_clock").toDouble(), 0.25);
  // The frame step only moves the clock on; this second present turns the fan by it: 0.25 s × 8 =
  // 2.0.
  v.present(running);
  EXPECT_NEAR(v.moving.value("solar_fan_angle").toDouble(), 0.25 * 8.0, 1e-9);
  // Presenting in the hub changes nothing and does not fail.
  v.show_activity("hub");
  v.present(running);
}

TEST(world_view_stages, frame_step_moves_the_belt_and_the_hall_arm_pose_seam_poses_an_arm) {
  world_view v;
  v.start();
  v.show_activity("robotics");
  const QVariantList marks = v.moving.value("robotics_belt_marks").toList();
  ASSERT_EQ(marks.size(), 12);
  const float x0 = world_view::node_of(marks[0])->position().x();
  v.process(0.5);
  // The belt runs at 0.7 units per second, so half a second carries the mark 0.35 along x.
  EXPECT_NEAR(world_view::node_of(marks[0])->position().x() - x0, 0.35f, 1e-4f);
  // The hall's arm seam poses whatever arm record `moving` holds (degrees, grip open).
  ASSERT_TRUE(v.update_robot_arm_pose);
  v.update_robot_arm_pose(v, 0.0, 0.0, 0.85, 0.7, true);
  const QVariantMap arm = v.moving.value("robot_arm").toMap();
  // The links of 0.85 and 0.7 add up to 1.55, so the upright gripper sits at 2.37.
  EXPECT_NEAR(world_view::node_of(arm.value("gripper"))->position().y(), 0.82 + 1.55, 1e-5);
  EXPECT_NEAR(world_view::node_of(arm.value("finger_right"))->position().x(), 0.2, 1e-5);
}
