#pragma once
// mechanics_stages: the gear transmission stage and the vacuum drop tower.
//
// build_gears empties the exhibit in place (the star canopy goes with it) and rebuilds the gear
// pair with its stage disc, caption and the two inspectable gears; the controller calls it again
// after every "Apply & reset" and "Mesh / separate gears". The gears turn through the host's
// display_gears (present_gears).
//
// build_gravity adds the drop tower to the current exhibit: posts, a 0..10 m scale, the ball
// (`moving.ball`) and the gravity arrow (`moving.gravity_arrow`). fit_gravity then fits the scale
// to the model's apex: it sets `moving.height_scale` and relabels every tick from the tick's own
// index, so calling it twice (or after any relabelling) gives the same labels.
#include <QVariantMap>

class stage_host;

class mechanics_stages {
public:
  static constexpr float TOOTH_PITCH_M = 0.04f;
  static constexpr int SCALE_TICKS = 11;  // 0 m to 10 m on the unscaled tower
  static constexpr double DEFAULT_HEIGHT_SCALE = 0.5;
  static const char* const GEAR_DESCRIPTION;
  static const char* const BALL_DESCRIPTION;

  static void build_gears(stage_host& host, int driver, int driven, bool connected);
  static void present_gears(stage_host& host, const QVariantMap& values);

  static void build_gravity(stage_host& host);
  static void fit_gravity(stage_host& host, double height_value, double velocity, double g);
  // The ball's height from `height_m`; the arrow rides 0.6 m to its right.
  static void present_gravity(stage_host& host, const QVariantMap& values);
};
