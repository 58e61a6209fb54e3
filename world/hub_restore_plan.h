#pragma once
// hub_restore_plan: a HubSnapshot read and clamped, ready for the world view to apply.
//
// The HubSnapshot is a dictionary made by world_view::hub_snapshot and kept in the session
// record and the return location; it comes back from a file, so every key is checked here:
//   position        required finite 3-vector within 1000 m of the origin, else refused
//   rotation        applied only when a finite 3-vector
//   pitch           clamped to [-1.2, 1.2], default 0
//   view_mode       only the fallback of character_view and walk_mode
//   character_view  clamped to [0, 1], default view_mode (default 0)
//   walk_mode       default: true unless view_mode is 2
//   sitting         default false; seat_id default ""
//   boom_yaw        default 0 (used only when the player ends up seated)
//   variant, profession, character_name   default: the player's current values
//   area_id         used only together with a usable area_camera
//   area_camera     {target, distance, yaw, pitch}: usable only when the restored view is not
//                   walking and target is a finite 3-vector; distance clamped to [3, 240]
//                   (default 44), yaw default 0, pitch clamped to [-1.45, 0.3] (default -0.65)
// A number that is not finite (or not a number at all) counts as missing and takes its default.
#include <QString>
#include <QVariantMap>
#include <QVector3D>
#include <optional>

class hub_restore_plan {
public:
  static constexpr float MAX_DISTANCE_FROM_ORIGIN = 1000.0f;

  // Reads `snapshot`; accepted is false when the position makes it unusable.
  static hub_restore_plan read(const QVariantMap& snapshot);

  bool accepted = false;
  QVector3D position;
  std::optional<QVector3D> rotation;
  float pitch = 0.0f;
  int character_view = 0;
  bool walk_mode = true;
  bool sitting = false;
  QString seat_id;
  float boom_yaw = 0.0f;
  std::optional<QString> variant;
  std::optional<QString> profession;
  std::optional<QString> character_name;
  bool area_usable = false;
  QString area_id;
  QVector3D area_target;
  float area_distance = 44.0f;
  float area_yaw = 0.0f;
  float area_pitch = -0.65f;
};
