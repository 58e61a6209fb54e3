#pragma once
// xr_controller: one tracked hand of the headset's rig, a node under the XR origin.
//
// Each frame `follow` places it at the interface's pose of its hand (the "aim_pose": its -z
// is where the hand points) and shows it only while the runtime tracks that hand; a hand the
// runtime lost is hidden and reports no tracking data, so it draws no beam and selects nothing.
#include <QString>

#include "engine/render/node3d.h"

class xr_interface;

class xr_controller : public node3d {
  Q_OBJECT
 public:
  // `tracker` "left_hand" or "right_hand"; `hand` "left" or "right".
  xr_controller(const QString& name, const QString& tracker, const QString& hand,
                node3d* parent = nullptr);

  const QString tracker;
  const QString hand;
  const QString pose = QStringLiteral("aim_pose");

  bool has_tracking_data() const { return tracked_; }
  // Takes this frame's aim pose of the hand from `xr` (none, or not initialised: untracked).
  void follow(const xr_interface* xr);
  // The world position and unit pointing direction (-z) of the hand.
  QVector3D pointing_origin() const;
  QVector3D pointing_direction() const;

 private:
  bool tracked_ = false;
};
