/*
 * Builds a small solar power system from primitive shapes and animates it from a model's
 * measurements. The builder stores node references and animation state under string keys in the
 * host's moving parts; the presenter reads them back on each call, so the keys must match on both
 * sides. The delivered share of the demanded power drives lamp brightness, fan speed and pump
 * speed, while signed battery power sets the flow direction on its wire. Rotor angle and pump
 * phase persist between calls, so presenting depends on the previous call's clock as well as on
 * the new values.
 */
#include "world/solar_stage.h"

#include <QVariantList>
#include <cmath>
#include <numbers>

#include "engine/render/point_light.h"
#include "world/exhibit_values.h"
#include "world/stage_host.h"

namespace {
struct route_row {
  // Used twice: as the key of the wire in the moving parts and as the name of the connection flag
  // in the model's values. Renaming it on one side breaks that link.
  const char* key;
  QVector3D a;
  QVector3D b;
};
// Each route runs from a to b in the direction of positive power, so swapping the two ends would
// reverse the dots. The battery route starts at the controller, which makes charging the forward
// direction.
const route_row ROUTES[] = {
    {"pv_connected", {-1.3f, 0.5f, 0}, {-0.5f, 0.3f, -0.8f}},
    {"battery_connected", {0.5f, 0.3f, -0.8f}, {1.5f, 0.3f, -0.7f}},
    {"load_connected", {0, 0.3f, -0.4f}, {0.7f, 0.3f, 1.3f}},
};
// Both points are in exhibit coordinates because the marker is a child of the exhibit root. The
// end matches the outlet pipe: pump position (0.7, 0.3, 1.3) plus local (0.7, 0.8, 0) gives (1.4,
// 1.1, 1.3). Moving the pump means moving these too.
const QVector3D PUMP_FROM(0.7f, 0.6f, 1.3f);
const QVector3D PUMP_TO(1.4f, 1.1f, 1.3f);

void set_caption(stage_host& host, const QVariantMap& moving, const char* key,
                 const QString& text) {
  // The cast yields null for a missing node or one that is not a label, and the text is then
  // dropped.
  if (auto* label = qobject_cast<label3d*>(host.node_of(moving.value(key)))) label->set_text(text);
}
}  // namespace

void solar_stage::build_solar(stage_host& host) {
  node3d* ex = host.exhibit_root();
  QVariantMap& moving = host.moving_parts();
  host.solid_pedestal(ex, 2.2f, "f0bd68", "63e4ff");
  // Clock, last clock and both phases start together at zero, so the first presentation does not
  // see a time jump left over from an earlier build.
  moving.insert("solar_clock", 0.0);
  moving.insert("solar_running", false);
  moving.insert("solar_last_clock", 0.0);
  moving.insert("solar_fan_angle", 0.0);
  moving.insert("solar_pump_phase", 0.0);
  host.set_goal_distance(17.0f);
  host.set_goal_pitch(-0.6f);
  host.set_goal_target({0.7f, 0.4f, 0});
  host.box(ex, {0, -0.5f, 0}, {9.0f, 0.3f, 5.0f}, "2e4854");

  auto* panel = new node3d(QStringLiteral("pv_panel"), ex);
  panel->set_position({-2.5f, 0.6f, 0});
  host.box(panel, {}, {2.3f, 0.14f, 2.6f}, "b4cbd8");
  host.box(panel, {0, 0.09f, 0}, {2.15f, 0.04f, 2.45f}, "244d91");
  // The grid lines sit just above the cell surface, whose top is at 0.11, so the faces do not
  // coincide. These five run from x -0.74 to 0.70, inside the half width of 1.075.
  for (int k = 1; k <= 5; ++k) {
    host.box(panel, {-1.1f + 0.36f * k, 0.13f, 0}, {0.015f, 0.01f, 2.45f}, "9abce0");
  }
  for (int k = 1; k <= 6; ++k) {
    host.box(panel, {0, 0.13f, -1.23f + 0.35f * k}, {2.15f, 0.01f, 0.012f}, "9abce0");
  }
  moving.insert("pv_caption",
                host.node_value(host.caption(ex, "PV PANEL", {-2.5f, 1.5f, 0}, "b5d4f2", 22)));

  mesh_instance* controller = host.box(ex, {0, 0.25f, -0.8f}, {1.2f, 0.6f, 0.9f}, "64a7a0");
  host.caption(ex, "CONTROLLER", {0, 1.0f, -0.8f}, "b3eadc", 20);

  mesh_instance* battery = host.box(ex, {2.0f, 0.3f, -0.7f}, {1.1f, 1.1f, 0.9f}, "3e5869");
  host.box(ex, {1.75f, 0.95f, -0.7f}, {0.18f, 0.16f, 0.18f}, "e67c77");
  host.box(ex, {2.25f, 0.95f, -0.7f}, {0.18f, 0.16f, 0.18f}, "8a9ba4");
  // The bar lies just in front of the battery's face: that face is at z -0.25 and the bar is
  // centred at -0.23. Its full height of 0.8 stands for a full charge and is scaled down from
  // there.
  moving.insert("battery_fill", host.node_value(host.box(ex, {2.0f, 0.3f, -0.23f},
                                                         {0.75f, 0.8f, 0.025f}, "75cfa9")));
  moving.insert("battery_caption",
                host.node_value(host.caption(ex, "BATTERY", {2.0f, 1.6f, -0.7f}, "b6e7cf", 18)));

  mesh_instance* lamp = host.sphere(ex, {0.7f, 0.5f, 1.3f}, 0.36f, "f2d17d");
  auto* light = new point_light(QStringLiteral("lamp_light"), lamp);
  light->colour = QColor(QStringLiteral("#ffe599"));
  light->range = 3.0f;
  // The light starts dark; its energy is set from delivered power when the stage is presented.
  light->energy = 0.0f;
  moving.insert("lamp", host.node_value(lamp));
  moving.insert("lamp_light", host.node_value(light));
  moving.insert("load_caption", host.node_value(host.caption(
                                    ex, QString::fromUtf8("DC LOAD · 12 V"), {0.7f, 1.7f, 1.3f},
                                    "efdfa5", 18)));

  auto* fan = new node3d(QStringLiteral("fan"), ex);
  fan->set_position({0.7f, 0.7f, 1.3f});
  host.box(fan, {0, -0.5f, 0}, {0.6f, 0.12f, 0.5f}, "466774");
  host.tube(fan, {0, -0.5f, 0}, {0, 0, 0}, 0.06f, "a5b5cd");
  // The rotor is a separate node at the fan's origin, so turning it spins hub and blades while the
  // base and post stay still.
  auto* rotor = new node3d(QStringLiteral("fan_rotor"), fan);
  host.sphere(rotor, {}, 0.13f, "a5b5cd");
  for (int k = 0; k < 3; ++k) {
    // Blades stand a third of a turn apart. The offset is the upward vector (0, 0.3) rotated by
    // the angle, and the blade gets the same roll so its long side points outward: for k = 1 the
    // centre is about (-0.26, -0.15).
    const double angle = k * 2.0 * std::numbers::pi / 3.0;
    mesh_instance* blade =
        host.box(rotor, {float(0.3 * std::sin(-angle)), float(0.3 * std::cos(angle)), 0},
                 {0.22f, 0.65f, 0.08f}, "83c9d1");
    blade->set_rotation(exhibit_values::roll(angle));
  }
  moving.insert("fan", host.node_value(fan));
  moving.insert("fan_rotor", host.node_value(rotor));

  auto* pump = new node3d(QStringLiteral("pump"), ex);
  pump->set_position({0.7f, 0.3f, 1.3f});
  host.box(pump, {}, {0.7f, 0.5f, 0.6f}, "4c8fa8");
  host.tube(pump, {0, 0, 0}, {0, 0.6f, 0}, 0.09f, "a5b5cd");
  host.tube(pump, {0, 0.6f, 0}, {0.7f, 0.8f, 0}, 0.09f, "a5b5cd");
  moving.insert("pump", host.node_value(pump));
  moving.insert("water_drop", host.node_value(host.sphere(ex, PUMP_FROM, 0.1f, "79d9ff")));

  mesh_instance* meter = host.box(ex, {2.7f, 0.05f, 1.3f}, {1.0f, 0.6f, 0.7f}, "415862");
  moving.insert("meter", host.node_value(host.caption(ex, "12.0 V\n5.00 A", {2.7f, 0.65f, 1.3f},
                                                      "a7efc5", 18)));

  QVariantMap wires;
  QVariantList routes;
  for (const route_row& r : ROUTES) {
    wires.insert(r.key, host.node_value(host.tube(ex, r.a, r.b, 0.035f, "e8b56a")));
    QVariantList dots;
    // All three dots start at the route's beginning; presenting spreads them out along the wire.
    for (int k = 0; k < 3; ++k) dots.append(host.node_value(host.sphere(ex, r.a, 0.075f, "f2d17d")));
    routes.append(QVariantMap{{"key", r.key}, {"a", r.a}, {"b", r.b}, {"dots", dots}});
  }
  moving.insert("wires", wires);
  moving.insert("solar_routes", routes);

  host.register_pickable(panel, 1.3f, "panel", "Photovoltaic panel",
                         QString::fromUtf8(
                             "Rated DC power at reference irradiance 1000 W/m² and cell "
                             "temperature 298.15 K. Power is a simplified irradiance/temperature "
                             "model, not a full I–V curve."));
  host.register_pickable(controller, 0.7f, "controller", "Charge controller",
                         "An ideal regulated 12 V DC bus with constant conversion efficiency, "
                         "ideal reverse-polarity protection and curtailment when the battery is "
                         "full. Not a wiring or hardware safety design tool.");
  host.register_pickable(battery, 0.8f, "battery", "Battery energy store",
                         "Energy accounting with a fixed nominal voltage, capacity and charge and "
                         "discharge efficiencies. No chemistry, ageing, voltage curve, current "
                         "limit or thermal behaviour is modelled.");
  host.register_pickable(lamp, 0.5f, "load", "DC load and meter",
                         "An ideal adjustable constant-power load on the regulated nominal 12 V "
                         "bus. Current is delivered power over bus voltage; unmet load is shed at "
                         "empty storage. Not a detailed converter circuit.");
  host.register_pickable(fan, 0.65f, "fan", "12 V DC fan",
                         "A nominal 30 W constant-power load whose rotation shows the delivered "
                         "power fraction. Motor torque, start-up current, air flow and speed are "
                         "not solved.");
  host.register_pickable(pump, 0.65f, "pump", "12 V DC water pump",
                         "A nominal 120 W constant-power load whose moving blue marker shows "
                         "powered operation. Head, flow rate, pipe pressure and motor dynamics are "
                         "not calculated.");
  host.register_pickable(meter, 0.6f, "meter", "DC measuring instruments",
                         "An ideal bus voltmeter and delivered-load ammeter, I = P_delivered / "
                         "12 V under the regulated-bus assumption. Meter loading and instrument "
                         "uncertainty are not modelled.");
}

void solar_stage::present_solar(stage_host& host, const QVariantMap& values) {
  using ev = exhibit_values;
  QVariantMap& moving = host.moving_parts();
  // The routes are stored near the end of building, so their presence shows that the stage is
  // there. Returning before the first insert also keeps solar state out of another exhibit's
  // moving parts.
  if (!moving.contains("solar_routes")) return;
  const double delivered = ev::number(values, "load_delivered_w", 0.0);
  const double demand = ev::number(values, "load_demand_w", 0.0);
  // The floor on demand avoids dividing by zero: 0 W of 0 W gives 0, while 30 W delivered of 120 W
  // demanded gives 0.25.
  const double f = ev::clamp01(delivered / std::max(demand, MIN_POWER_W));
  const double t = ev::number(moving, "solar_clock", 0.0);
  // Animation time since the last presentation (0 after a rebuild or a clock restart).
  const double last = ev::number(moving, "solar_last_clock", 0.0);
  // A clock that went back, say from 12 to 0, yields 0 instead of -12, so the fan and pump do not
  // jump backward. Presenting twice at the same clock value adds no motion either.
  const double dt = t > last ? t - last : 0.0;
  moving.insert("solar_last_clock", t);

  moving.insert("solar_running", ev::flag(values, "running", false));

  const QString kind = ev::text(values, "load_kind", QStringLiteral("lamp"));
  const bool lamp_on = kind == QLatin1String("lamp");
  const bool fan_on = kind == QLatin1String("fan");
  const bool pump_on = kind == QLatin1String("pump");
  node3d* lamp = host.node_of(moving.value("lamp"));
  if (lamp) {
    lamp->set_visible(lamp_on);
    if (auto* m = qobject_cast<mesh_instance*>(lamp)) {
      // With no delivered power the lamp turns to a dull, non-glowing grey; above zero it glows,
      // and its size grows from 0.85 to 1 with the fraction.
      m->material_override = f > 0.0 ? host.mat("f2d17d", true) : host.mat("617079");
    }
    const float s = float(0.85 + 0.15 * f);
    lamp->set_scale({s, s, s});
  }
  if (auto* light = qobject_cast<point_light*>(host.node_of(moving.value("lamp_light")))) {
    // The light is switched through its energy as well, so it gives no light while another
    // appliance is selected.
    light->energy = lamp_on ? float(2.0 * f) : 0.0f;
  }
  if (node3d* fan = host.node_of(moving.value("fan"))) fan->set_visible(fan_on);
  if (node3d* pump = host.node_of(moving.value("pump"))) pump->set_visible(pump_on);

  // The remainder keeps the stored angle below one full turn however long the stage runs. At half
  // power, a step of 0.1 adds 0.1 * 0.5 * 8 = 0.4 rad. The angle advances even while the fan is
  // hidden.
  const double fan_angle = std::fmod(
      ev::number(moving, "solar_fan_angle", 0.0) + dt * f * FAN_RAD_PER_S, 2.0 * std::numbers::pi);
  moving.insert("solar_fan_angle", fan_angle);
  if (node3d* rotor = host.node_of(moving.value("fan_rotor"))) {
    rotor->set_rotation(ev::roll(fan_angle));
  }
  // At full power the marker covers its path once per unit of clock time; at a fraction of 0.25 a
  // step of 0.4 adds 0.1. The fractional part sends it back to the start after the end.
  const double pump_phase = ev::frac(ev::number(moving, "solar_pump_phase", 0.0) + dt * f);
  moving.insert("solar_pump_phase", pump_phase);
  if (node3d* drop = host.node_of(moving.value("water_drop"))) {
    drop->set_visible(pump_on && f > 0.0);
    drop->set_position(ev::lerp(PUMP_FROM, PUMP_TO, pump_phase));
  }

  set_caption(host, moving, "load_caption",
              QString::asprintf("%s · %.0f / %.0f W", kind.toUpper().toUtf8().constData(),
                                delivered, demand));
  const double soc = ev::number(values, "soc", 0.0);
  const double bus = ev::number(values, "battery_bus_w", 0.0);
  if (node3d* fill = host.node_of(moving.value("battery_fill"))) {
    // The floor of 0.02 leaves a thin sliver at empty and avoids a zero scale, which would flatten
    // the box and make its transform singular.
    fill->set_scale({1.0f, float(std::max(0.02, soc)), 1.0f});
  }
  set_caption(host, moving, "battery_caption",
              QString::asprintf("BATTERY %.1f%%\n%s %.1f W", soc * 100.0,
                                bus >= 0.0 ? "CHARGING" : "SUPPLYING", std::abs(bus)));
  set_caption(host, moving, "pv_caption",
              QString::asprintf("PV %.1f W\nUSED %.1f W", ev::number(values, "available_pv_w"),
                                ev::number(values, "pv_used_w")));
  set_caption(host, moving, "meter",
              QString::asprintf("%.1f V\n%.2f A", ev::number(values, "bus_voltage_v"),
                                ev::number(values, "load_current_a")));

  const QVariantMap wires = moving.value("wires").toMap();
  for (auto it = wires.constBegin(); it != wires.constEnd(); ++it) {
    if (node3d* wire = host.node_of(it.value())) wire->set_visible(ev::flag(values, it.key(), true));
  }

  for (const QVariant& r : moving.value("solar_routes").toList()) {
    const QVariantMap route = r.toMap();
    const QString key = route.value("key").toString();
    // The load route keeps the delivered power; the two checks below replace it for the panel and
    // battery routes. Of the three, the battery's value is the one whose sign this code interprets
    // as direction elsewhere.
    double power = delivered;
    if (key == QLatin1String("pv_connected")) power = ev::number(values, "pv_used_w");
    if (key == QLatin1String("battery_connected")) power = bus;
    // The magnitude is compared so that a discharging battery still shows its dots; a connected
    // wire with practically no power keeps its tube but hides them.
    const bool shown = ev::flag(values, key, true) && std::abs(power) > MIN_POWER_W;
    const QVector3D a = ev::vector(route.value("a"));
    const QVector3D b = ev::vector(route.value("b"));
    QString colour = key == QLatin1String("battery_connected") ? "75cfa9" : "f2d17d";
    if (power < 0.0) colour = "79d9ff";
    // Fetched once per route, since the host hands out one shared material per colour and glow
    // flag. Changing its properties here would recolour everything else that uses it.
    const auto material = host.mat(colour, true);
    const QVariantList dots = route.value("dots").toList();
    for (int k = 0; k < dots.size(); ++k) {
      auto* dot = qobject_cast<mesh_instance*>(host.node_of(dots.at(k)));
      if (!dot) continue;
      // The phase comes straight from the clock, so power affects the dots' direction and
      // visibility but not their speed. At t = 1 the phases are 0.65, 0.98 and 0.32; mirrored for
      // negative power, the first becomes 0.35 and moves from b toward a.
      double phase = ev::frac(DOT_SPEED * t + k / 3.0);
      if (power < 0.0) phase = 1.0 - phase;
      dot->set_visible(shown);
      // The lift of 0.1 exceeds the wire's radius of 0.035, so the dots ride on top instead of
      // being half buried in the tube.
      dot->set_position(ev::lerp(a, b, phase) + QVector3D(0, 0.1f, 0));
      dot->material_override = material;
    }
  }
}
