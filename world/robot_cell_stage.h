#pragma once
// robot_cell_stage: the robotics sorting cell (infeed conveyor, sort bin, pedestal, two-link arm,
// parcel) and the arm's pose.
//
// The arm record `moving.robot_arm` holds the seven part nodes (`shoulder`, `upper_arm`, `elbow`,
// `forearm`, `gripper`, `finger_left`, `finger_right`, all children of one parent) and `base_y`,
// the shoulder height. update_robot_arm_pose poses any such record (the hall's demonstration arm
// too): angles from straight up, growing toward +x (the bin), the elbow relative to the upper arm;
// the links are drawn link_1 and link_2 long whatever size their boxes were built at.
//
// update_robot_arm maps the robot model's measurements plus the controller's sorting-demo keys
// (`demo_running`, `demo_stage`, `demo_carrying`, `demo_delivered`; all optional) onto the arm,
// with the link lengths of the current model's parameters, and places the parcel: in the gripper
// while carried, in the bin once delivered, else on the infeed.
//
// The twelve belt marks (`moving.robotics_belt_marks`) are moved by the view's frame step at
// 0.7 m/s, wrapping over 2.45 m, running or paused.
#include <QVariantMap>

class stage_host;

class robot_cell_stage {
public:
  static constexpr double BASE_Y = 0.82;
  static constexpr double BELT_SPEED = 0.7;
  static constexpr double BELT_WRAP = 2.45;
  static constexpr int BELT_MARKS = 12;
  static constexpr double DEFAULT_LINK_1 = 0.85;
  static constexpr double DEFAULT_LINK_2 = 0.7;

  static void build_robotics(stage_host& host);
  static void update_robot_arm(stage_host& host, const QVariantMap& values);
  static void update_robot_arm_pose(stage_host& host, const QVariantMap& arm,
                                    double shoulder_angle, double elbow_angle, double link_1,
                                    double link_2, bool grip_closed = false);
};
