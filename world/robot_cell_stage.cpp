/*
 * Builds a sorting cell once and then moves its arm and parcel from measured values. Building
 * stores the nodes that move later in the host's moving parts under string keys, and the update
 * finds them there, so a key must be spelled alike in both places. Each update poses the arm first
 * and places the parcel second, because a carried parcel takes its position from the gripper.
 * Angles are in radians throughout.
 */
#include "world/robot_cell_stage.h"

#include <cmath>
#include <numbers>

#include "world/exhibit_values.h"
#include "world/stage_host.h"

namespace {
// Zero, negative and NaN values all fail the comparison and give the fallback, so a link is never
// drawn with no length.
double positive_or(const QVariantMap& values, const char* key, double fallback) {
  const double v = exhibit_values::number(values, key, fallback);
  return v > 0.0 ? v : fallback;
}

// Centres of a cube 0.3 high. On the infeed its underside is at 0.43, just above the belt marks;
// in the bin it is at 0.19, exactly the top of the bin's floor.
const QVector3D PARCEL_ON_INFEED(-1.05f, 0.58f, 0);
const QVector3D PARCEL_IN_BIN(1.15f, 0.34f, 0);
}  // namespace

void robot_cell_stage::build_robotics(stage_host& host) {
  node3d* ex = host.exhibit_root();
  QVariantMap& moving = host.moving_parts();
  host.set_goal_distance(7.0f);
  host.set_goal_pitch(-0.28f);
  host.set_goal_target({0, 0.8f, 0});

  host.box(ex, {0, -0.23f, 0}, {6.8f, 0.24f, 4.6f}, "14283b");
  host.box(ex, {-1.75f, 0.13f, 0}, {2.7f, 0.42f, 1.15f}, "263e50");
  host.box(ex, {-1.75f, 0.36f, 0}, {2.72f, 0.08f, 1.08f}, "111d2d");
  // Six rollers from x -2.95 to -0.55. The quarter turn about x lays each upright cylinder across
  // the belt.
  for (int i = 0; i < 6; ++i) {
    mesh_instance* roller = host.cylinder(ex, {-2.95f + 0.48f * i, 0.31f, 0}, 0.12f, 0.98f,
                                          "607b8d");
    roller->set_rotation(QQuaternion::fromAxisAndAngle(QVector3D(1, 0, 0), 90.0f));
  }
  QVariantList marks;
  for (int i = 0; i < BELT_MARKS; ++i) {
    marks.append(host.node_value(
        host.box(ex, {-2.95f + 0.22f * i, 0.41f, 0}, {0.035f, 0.018f, 0.88f}, "56b9cf")));
  }
  moving.insert("robotics_belt_marks", marks);

  host.box(ex, {1.15f, 0.11f, 0}, {0.92f, 0.16f, 1.12f}, "31546a");
  // The walls reach up to 0.51 and a delivered parcel to 0.49, so the parcel sits just below the
  // rim.
  for (float x : {0.72f, 1.58f}) {
    host.box(ex, {x, 0.32f, 0}, {0.08f, 0.38f, 1.12f}, "31546a");
    host.box(ex, {x, 0.52f, 0}, {0.07f, 0.06f, 0.08f}, "69dfcf");
  }
  for (float z : {-0.52f, 0.52f}) {
    host.box(ex, {1.15f, 0.32f, z}, {0.92f, 0.38f, 0.08f}, "31546a");
    host.box(ex, {1.15f, 0.52f, z}, {0.07f, 0.06f, 0.08f}, "69dfcf");
  }
  host.caption(ex, "INFEED", {-1.75f, 0.78f, 0.75f}, "a9cfd8", 16);
  host.caption(ex, "SORT BIN", {1.15f, 0.78f, 0.72f}, "75dfd0", 16);

  host.solid_pedestal(ex, 1.8f, "efc477", "63e4ff");
  host.cylinder(ex, {0, 0.52f, 0}, 0.34f, 0.4f, "243d50");

  QVariantMap arm;
  arm.insert("shoulder", host.node_value(host.sphere(ex, {0, 0.82f, 0}, 0.22f, "efc477")));
  // The parts from here on are created without a position, because the pose call further down
  // places them all. It has to follow the filling of the record.
  arm.insert("upper_arm", host.node_value(host.box(ex, {}, {0.22f, 0.85f, 0.22f}, "63b9cb")));
  arm.insert("elbow", host.node_value(host.sphere(ex, {}, 0.16f, "efc477")));
  arm.insert("forearm", host.node_value(host.box(ex, {}, {0.18f, 0.7f, 0.18f}, "a3bcc3")));
  arm.insert("gripper", host.node_value(host.box(ex, {}, {0.46f, 0.13f, 0.14f}, "63e4ff")));
  arm.insert("finger_left", host.node_value(host.box(ex, {}, {0.09f, 0.24f, 0.15f}, "e8bd71")));
  arm.insert("finger_right", host.node_value(host.box(ex, {}, {0.09f, 0.24f, 0.15f}, "e8bd71")));
  arm.insert("base_y", BASE_Y);
  moving.insert("robot_arm", arm);

  moving.insert("robotics_parcel",
                host.node_value(host.box(ex, PARCEL_ON_INFEED, {0.3f, 0.3f, 0.3f}, "f0a85c")));
  moving.insert("robotics_belt_phase", 0.0);

  const double deg = std::numbers::pi / 180.0;
  // The starting pose leans the upper arm 25 degrees and the forearm 25 + 35 = 60 degrees from
  // upright, which puts the tip near x 0.97, y 1.94.
  update_robot_arm_pose(host, arm, 25.0 * deg, 35.0 * deg, DEFAULT_LINK_1, DEFAULT_LINK_2);

  host.caption(ex, "ROBOTICS SORTING CELL", {0, 3.05f, 0}, "dce8ef", 24);
  host.caption(ex, "PICK UP  >  TRANSFER  >  PLACE", {0, 2.68f, 0}, "a9cfd8", 17);
}

void robot_cell_stage::update_robot_arm_pose(stage_host& host, const QVariantMap& arm,
                                             double shoulder_angle, double elbow_angle,
                                             double link_1, double link_2, bool grip_closed) {
  const double s = shoulder_angle;
  const double e = elbow_angle;
  const double y0 = exhibit_values::number(arm, "base_y", BASE_Y);
  const QVector3D shoulder(0, float(y0), 0);
  // Sine gives x and cosine gives height because the angles start at straight up. With a shoulder
  // of 90 degrees, an elbow of 0 and the default links, the elbow is at (0.85, 0.82) and the tip
  // at (1.55, 0.82).
  const QVector3D elbow(float(link_1 * std::sin(s)), float(y0 + link_1 * std::cos(s)), 0);
  const QVector3D tip = elbow + QVector3D(float(link_2 * std::sin(s + e)),
                                          float(link_2 * std::cos(s + e)), 0);
  // The angles grow toward +x, while a positive turn about z leans an upright box toward -x, hence
  // the minus signs.
  const QQuaternion upper_roll = exhibit_values::roll(-s);
  const QQuaternion fore_roll = exhibit_values::roll(-(s + e));
  // Each part is looked up and tested on its own, so a record that lacks some of them still poses
  // the rest.
  auto part = [&](const char* key) { return host.node_of(arm.value(key)); };

  if (node3d* n = part("shoulder")) n->set_position(shoulder);
  if (node3d* n = part("upper_arm")) {
    // A box is placed by its centre, so it goes midway between the joints and is then fitted to
    // the link's length.
    n->set_position((shoulder + elbow) * 0.5f);
    n->set_rotation(upper_roll);
    exhibit_values::fit_box(n, {0.22f, float(link_1), 0.22f});
  }
  if (node3d* n = part("elbow")) n->set_position(elbow);
  if (node3d* n = part("forearm")) {
    n->set_position((elbow + tip) * 0.5f);
    n->set_rotation(fore_roll);
    exhibit_values::fit_box(n, {0.18f, float(link_2), 0.18f});
  }
  if (node3d* n = part("gripper")) {
    n->set_position(tip);
    n->set_rotation(fore_roll);
  }
  const float spacing = grip_closed ? 0.07f : 0.2f;
  if (node3d* n = part("finger_left")) {
    // The offsets follow the parent's axes, not the forearm's, so the fingers stay 0.14 below the
    // tip at any arm angle.
    n->set_position(tip + QVector3D(-spacing, -0.14f, 0));
    n->set_rotation(fore_roll);
  }
  if (node3d* n = part("finger_right")) {
    n->set_position(tip + QVector3D(spacing, -0.14f, 0));
    n->set_rotation(fore_roll);
  }
}

void robot_cell_stage::update_robot_arm(stage_host& host, const QVariantMap& values) {
  const QVariantMap& moving = host.moving_parts();
  // Does nothing when no arm has been registered.
  if (!moving.contains("robot_arm")) return;
  const QVariantMap arm = moving.value("robot_arm").toMap();
  const bool running = exhibit_values::flag(values, "demo_running", false);
  const int stage = int(exhibit_values::number(values, "demo_stage", 0.0));
  const bool carrying = exhibit_values::flag(values, "demo_carrying", false);
  const bool delivered = exhibit_values::flag(values, "demo_delivered", false);
  // Stages 1 to 4 close the grip only while the demo runs, but a carried parcel keeps it closed
  // even when the demo is not running.
  const bool grip = (running && stage >= 1 && stage <= 4) || carrying;
  const QVariantMap params = host.current_model_parameters();
  update_robot_arm_pose(host, arm, exhibit_values::number(values, "shoulder_rad", 0.0),
                        exhibit_values::number(values, "elbow_rad", 0.0),
                        positive_or(params, "link_1_m", DEFAULT_LINK_1),
                        positive_or(params, "link_2_m", DEFAULT_LINK_2), grip);
  node3d* parcel = host.node_of(moving.value("robotics_parcel"));
  if (!parcel) return;
  parcel->set_visible(true);
  // Carrying is tested before delivered, so it wins if both are set. The drop of 0.14 matches the
  // fingers' and keeps the parcel between them.
  if (carrying) {
    node3d* gripper = host.node_of(arm.value("gripper"));
    parcel->set_position((gripper ? gripper->position() : PARCEL_ON_INFEED) +
                         QVector3D(0, -0.14f, 0));
  } else if (delivered) {
    parcel->set_position(PARCEL_IN_BIN);
  } else {
    parcel->set_position(PARCEL_ON_INFEED);
  }
}
