#pragma once
// studio_readings: the readings block of the readout box and the "How it works" texts.
//
// Both are rebuilt from the model's measurements every frame (paused or not) and are plain
// text: one entry per line, numbers in printf style. A comparison (circuit and solar) is the
// captured baseline: a copy of the measurements plus `conditions`, the parameters at capture
// time; an empty map means none was captured.
#include <QString>
#include <QVariantMap>

class studio_readings {
 public:
  // Stage texts of the robot sorting demo, by demo pose index 0..5.
  static QString robot_stage(int index);

  // The readings of a studio other than the gear lab. `m` carries, in the robot studio, the
  // demo keys demo_running, demo_stage, demo_carrying and demo_delivered.
  static QString readings(const QString& activity, const QVariantMap& m, bool paused,
                          const QVariantMap& parameters, const QVariantMap& comparison = {});

  // The gear lab's readings; with a non-empty baseline three comparison lines follow.
  static QString gear_readings(const QVariantMap& m, bool paused, bool assembled,
                               const QVariantMap& baseline = {});

  // The "How it works" text of plants, biology_lab, circuit, molecules, solar and robotics;
  // "" for the others.
  static QString mechanism(const QString& activity, const QVariantMap& m,
                           const QVariantMap& parameters);

  // True when two values agree within rounding tolerance.
  static bool same(double a, double b);
};
