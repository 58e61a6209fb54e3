#pragma once
// solar_stage: the photovoltaic stage: panel, charge controller, battery with its fill bar, three
// interchangeable 12 V appliances (lamp, fan, pump; only the one the model names is shown), a bus
// meter, the three connection wires and their power-flow dots.
//
// present_solar maps the solar model's measurements onto the stage (see the steps in the .cpp).
// `moving.solar_clock` is the animation clock (the view's frame step advances it while
// `moving.solar_running`, which present copies from the model's `running`); the dots run from it, a third of a route apart, reversed for negative
// power. The fan's rotor angle and the pump's water marker are integrated from that clock with the
// delivered power fraction (`solar_fan_angle`, `solar_pump_phase`), so a change of power changes
// their speed without making them jump.
#include <QString>
#include <QVariantMap>

class stage_host;

class solar_stage {
public:
  static constexpr double FAN_RAD_PER_S = 8.0;   // at full delivered power
  static constexpr double DOT_SPEED = 0.65;      // route lengths per second of animation
  static constexpr double MIN_POWER_W = 0.001;

  static void build_solar(stage_host& host);
  static void present_solar(stage_host& host, const QVariantMap& values);
};
