#pragma once
// roof_stair_ramp: the geometry of the 36-step stair from the campus lawn up to the museum roof,
// as plain numbers. The steps are visual only; bodies walk on one convex wedge (the ramp) whose
// top face touches every step's top at the step's edge nearer the roof and lies one rise (0.15 m)
// below it at the edge nearer the lawn. Stair recovery tests x 11.38..14.12 and z 10..26 against
// surface_y(), so this surface must not change.
#include <QList>
#include <QVector3D>

class roof_stair_ramp {
public:
  static constexpr float ROOF_Y = 5.25f;
  static constexpr float GROUND_Y = -0.15f;
  static constexpr float STAIR_X = 12.75f;
  static constexpr float WIDTH = 3.3f;
  static constexpr float START_Z = 26.0f;  // foot of the stair, on the lawn
  static constexpr float END_Z = 10.0f;    // top, at the landing
  static constexpr int STEPS = 36;
  static constexpr float WEDGE_BOTTOM_Y = -0.45f;

  static constexpr float x_min() { return STAIR_X - WIDTH / 2; }  // 11.1
  static constexpr float x_max() { return STAIR_X + WIDTH / 2; }  // 14.4
  static constexpr float run() { return START_Z - END_Z; }        // 16 m
  static constexpr float climb() { return ROOF_Y - GROUND_Y; }    // 5.4 m
  static constexpr float step_depth() { return run() / STEPS; }   // 0.444 m
  static constexpr float step_rise() { return climb() / STEPS; }  // 0.15 m

  // Height of the walking surface at z (clamped to the stair's run): -0.15 at z 26 rising to 5.25
  // at z 10, 0.3375 m per metre.
  static float surface_y(float z);
  // Whether (x, z) lies over the ramp.
  static bool over_ramp(float x, float z) {
    return x >= x_min() && x <= x_max() && z >= END_Z && z <= START_Z;
  }

  // Step k = 0..35, counted from the lawn: the top of its block and the z of its centre.
  static float step_top(int k) { return GROUND_Y + step_rise() * float(k + 1); }
  static float step_centre_z(int k) { return START_Z - (float(k) + 0.5f) * step_depth(); }

  // The eight corners of the wedge, for a convex hull: for x = 11.1 and x = 14.4 the points
  // (x, -0.45, 26), (x, -0.15, 26), (x, -0.45, 10), (x, 5.25, 10).
  static QList<QVector3D> wedge_corners();
};
