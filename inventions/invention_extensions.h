#pragma once
// The nine further invention kinds of the catalogue (gravity, orbits, plants, robotics,
// aeronautics, earth_science, heart, molecules, galaxy), their nine guided missions and the
// evidence and pass rule of each kind.
//
// Callers use invention_engine, whose tables merge these rows after its own; this class only
// holds them. Class-level tables and functions, no state.
#include "inventions/invention_kind.h"
#include "inventions/mission_definition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class invention_extensions {
 public:
  // The galaxy presets the galaxy kind chooses from, in the galaxy studio's order.
  static const QStringList GALAXIES;
  // The observation views, in the galaxy studio's order.
  static const QStringList VIEWS;
  // The robot mission's gripper target, in metres.
  static constexpr double ROBOT_TARGET_X_M = 0.7;
  static constexpr double ROBOT_TARGET_Y_M = 0.85;

  // The nine kinds in catalogue order. Safe to call from any initialiser.
  static const QList<invention_kind>& kinds();
  // The nine missions in path order, after the engine's four.
  static const QList<mission_definition>& missions();

  // The evidence and the pass rule of a test of one of the nine kinds:
  // {"passed": flag, "evidence": the lines joined with line breaks}. `p` is the tested set,
  // `m` the model's measurements after the test (a robotics test adds `target_error_m` to
  // them), `seconds` the test's duration. Any other kind gives passed false and no evidence.
  // The rule is the kind's mission's; the caller counts it only in that mission.
  static QVariantMap analyze(const QString& kind, const QVariantMap& p, QVariantMap& m, double seconds);
};
