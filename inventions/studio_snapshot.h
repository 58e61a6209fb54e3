#pragma once
// studio_snapshot: the journal's record of the 3D studio the player is in now ("Record current
// 3D studio result"), a TestResult-shaped record with `source` = "live_studio_snapshot":
//   kind            the studio's invention kind
//   parameters      the studio model's parameters now (the galaxy studio: galaxy, view, speed)
//   measurements    a copy of the model's measurements (the galaxy studio: galaxy, view,
//                   flight_speed and the camera position camera_x/y/z_display)
//   seconds         the model's elapsed time (0 for the galaxy studio)
//   passed false, free_experiment true, mission_id ""
//   evidence        the snapshot's lines: a caution, then (galaxy) the free-flight and
//                   artistic notes, else one "key: value" line per measurement
//
// The galaxy studio flies faster than its observation model accepts; the snapshot takes the
// speed within the model's range (0.5..200), as the missions' tests do.
#include <QString>
#include <QVariantMap>

class world_app;

class studio_snapshot {
 public:
  static const QString CAUTION;          // the first evidence line
  static const QString NOT_IN_STUDIO;    // "Enter a science studio first, ..."
  static const QString TOO_LONG;         // "This run exceeds the journal's per-test time range..."
  static const QString FREE_FLIGHT_VIEW; // the measured view without a viewpoint
  static const QString FREE_FLIGHT_LINE;
  static const QString ARTISTIC_LINE;
  // Tolerance (display units) within which the camera counts as at a viewpoint.
  static constexpr double VIEWPOINT_TOLERANCE = 0.01;

  // The invention kind of what the player is in: "solar" while the solar playground is shown,
  // "plants" in the biology lab, else the activity; "" when that is no catalogue kind.
  static QString current_kind(const world_app& app);

  // The snapshot; {"error": message} when it cannot be taken; {} when there is nothing to take
  // (the galaxy activity without its open studio).
  static QVariantMap take(const world_app& app);
};
