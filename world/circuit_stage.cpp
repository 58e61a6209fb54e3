/*
 * Builds a small DC circuit scene and later updates it from computed values. The build step
 * creates the source, two resistors, wiring, switch, bypass and meter, and stores handles to the
 * changeable ones in the host's moving parts under fixed keys. The present step finds them again
 * by those keys, so it has an effect only after a build, and the key strings in both must agree.
 * Resistor positions come from one function, which lets the wiring leave gaps exactly where the
 * bodies sit.
 */
#include "world/circuit_stage.h"

#include <cmath>

#include "world/exhibit_values.h"
#include "world/stage_host.h"

namespace {
void wire(stage_host& host, const QVector3D& a, const QVector3D& b) {
  host.tube(host.exhibit_root(), a, b, circuit_stage::WIRE_RADIUS, circuit_stage::WIRE_COLOUR);
}
const char* const RESISTOR_DESCRIPTION =
    "Linear resistor: V = IR and P = I²R. Body color indicates nonzero current, not temperature. "
    "Disconnect this component using the assembly controls.";
}  // namespace

// Any text other than "parallel" gives the series layout. Series puts both centres on the row z =
// -1.3, while parallel puts them at the same x on two rows.
QList<QVector3D> circuit_stage::resistor_centres(const QString& topology) {
  if (topology == QLatin1String("parallel")) return {{1.4f, 0.1f, -1.3f}, {1.4f, 0.1f, 0.9f}};
  return {{0.1f, 0.1f, -1.3f}, {2.5f, 0.1f, -1.3f}};
}

void circuit_stage::resistor_wire(stage_host& host, const QVector3D& a, const QVector3D& b,
                                  const QList<QVector3D>& components) {
  // Only runs along x, from left to right, are split. Any other direction is drawn as one piece,
  // so a row passed from right to left would go straight through its resistors.
  if (std::abs(a.z() - b.z()) > 0.01f || a.x() >= b.x()) {
    wire(host, a, b);
    return;
  }
  QVector3D start = a;
  for (const QVector3D& c : components) {
    // Resistors on another row, or not strictly between the ends, leave no gap. The tolerance
    // keeps the float comparison of z from being exact.
    if (std::abs(c.z() - a.z()) > 0.01f || c.x() <= a.x() || c.x() >= b.x()) continue;
    wire(host, start, {c.x() - LEAD_HALF_LENGTH, a.y(), a.z()});
    start = {c.x() + LEAD_HALF_LENGTH, a.y(), a.z()};
  }
  wire(host, start, b);
}

void circuit_stage::build_circuit(stage_host& host, const QString& topology) {
  node3d* ex = host.exhibit_root();
  QVariantMap& moving = host.moving_parts();
  const bool parallel = topology == QLatin1String("parallel");
  host.set_goal_distance(12.0f);
  host.set_goal_pitch(-0.7f);
  host.set_goal_target({0.8f, 0, 0});
  host.box(ex, {0, -0.45f, 0}, {8.5f, 0.3f, 5.5f}, "244c48");

  mesh_instance* source = host.box(ex, {-2.7f, 0.2f, 0}, {1.0f, 1.0f, 1.4f}, "4c6a7d");
  host.caption(ex, "DC SOURCE\nfinite internal resistance", {-2.7f, 1.1f, 0}, "bad7eb", 18);
  host.register_pickable(source, 0.8f, "source", "DC source",
                         "A specified emf with a positive internal resistance: the terminal "
                         "voltage falls by I × r as current flows, and all internal dissipation is "
                         "included. No battery chemistry or heating model.");

  const QList<QVector3D> centres = resistor_centres(parallel ? "parallel" : "series");
  for (int i = 0; i < 2; ++i) {
    const QString id = QStringLiteral("r%1").arg(i + 1);
    mesh_instance* body = host.box(ex, centres[i], {1.05f, 0.35f, 0.45f}, "e8b96f");
    // The leads are children of the body, so they follow when present_circuit lifts a disconnected
    // resistor, while the loop wires stay in place.
    host.tube(body, {-LEAD_HALF_LENGTH, 0, 0}, {LEAD_HALF_LENGTH, 0, 0}, 0.025f, "d5c5a7");
    moving.insert(id, host.node_value(body));
    host.caption(ex, id.toUpper(), centres[i] + QVector3D(0, 0.65f, 0), "f2d4a1", 24);
    host.register_pickable(body, 0.65f, id, QStringLiteral("Resistor %1").arg(i + 1),
                           QString::fromUtf8(RESISTOR_DESCRIPTION));
  }

  const QVector3D loop[] = {{-2.7f, 0.1f, -0.75f}, {-2.7f, 0.1f, -1.3f}, {3.2f, 0.1f, -1.3f},
                            {3.2f, 0.1f, 1.8f},    {-2.7f, 0.1f, 1.8f},  {-2.7f, 0.1f, 0.75f}};
  for (int leg = 0; leg < 5; ++leg) {
    // The front leg is drawn in two pieces with a gap from x = -0.2 to -1.0. The switch blade, 0.8
    // wide and centred on -0.6, fills exactly that gap.
    if (leg == 3) {
      wire(host, {3.2f, 0.1f, 1.8f}, {-0.2f, 0.1f, 1.8f});
      wire(host, {-1.0f, 0.1f, 1.8f}, {-2.7f, 0.1f, 1.8f});
      continue;
    }
    // Of these legs only the one along z = -1.3 is split for resistors; the others run along z and
    // are drawn whole.
    resistor_wire(host, loop[leg], loop[leg + 1], centres);
  }
  // The second branch leaves the back row at x = -0.8, runs forward to z = 0.9 and passes through
  // r2 to meet the right-hand leg at x = 3.2.
  if (parallel) {
    wire(host, {-0.8f, 0.1f, -1.3f}, {-0.8f, 0.1f, 0.9f});
    resistor_wire(host, {-0.8f, 0.1f, 0.9f}, {3.2f, 0.1f, 0.9f}, centres);
  }

  mesh_instance* blade = host.box(ex, {-0.6f, 0.25f, 1.8f}, {0.8f, 0.1f, 0.2f}, "dae7d8");
  moving.insert("switch", host.node_value(blade));
  host.caption(ex, "SOURCE SWITCH", {-0.6f, 0.9f, 1.8f}, "cbe4ce", 18);
  host.register_pickable(blade, 0.6f, "switch", "Source switch",
                         "Opening the source switch interrupts the entire network. Connection "
                         "switches do not erase the cumulative energy ledger.");

  // The bypass links the back and front rows at x = -1.0, left of both resistors, and is raised to
  // y = 0.3 above the wires at 0.1. It stays hidden until the presented values turn it on.
  mesh_instance* bypass = host.tube(ex, {-1.0f, 0.3f, -1.3f}, {-1.0f, 0.3f, 1.8f}, 0.045f,
                                    "ed7974");
  bypass->set_visible(false);
  moving.insert("bypass", host.node_value(bypass));

  mesh_instance* meter = host.box(ex, {3.0f, 0.2f, 2.3f}, {1.1f, 0.6f, 0.65f}, "466774");
  // The handle stored is the caption's, not the meter box's, since only the text changes. The
  // present step casts it to a label, so storing the box here would stop the readings from
  // updating.
  moving.insert("meter", host.node_value(host.caption(ex, "12 V\n0 A", {3.0f, 0.95f, 2.3f},
                                                      "b2f3cb", 18)));
  host.register_pickable(meter, 0.7f, "meter", "Ideal DC meters",
                         "Voltmeter reads source terminal voltage; ammeter reads total source "
                         "current. Ideal meters have no loading, delay or measurement "
                         "uncertainty.");
}

// Each part is looked up afresh and skipped if it is not found. The state is set outright and not
// adjusted step by step, so repeated calls with the same values give the same picture.
void circuit_stage::present_circuit(stage_host& host, const QVariantMap& values) {
  using ev = exhibit_values;
  const QVariantMap& moving = host.moving_parts();
  if (auto* meter = qobject_cast<label3d*>(host.node_of(moving.value("meter")))) {
    meter->set_text(QString::asprintf("%.2f V\n%.3f A", ev::number(values, "terminal_voltage_v"),
                                      ev::number(values, "current_a")));
  }
  if (node3d* blade = host.node_of(moving.value("switch"))) {
    blade->set_rotation(ev::roll(ev::flag(values, "switch_closed", true) ? 0.0 : -0.6));
  }
  const char* keys[2][3] = {{"r1", "i1_a", "r1_connected"}, {"r2", "i2_a", "r2_connected"}};
  for (const auto& k : keys) {
    auto* body = qobject_cast<mesh_instance*>(host.node_of(moving.value(k[0])));
    if (!body) continue;
    // The colour follows the branch current alone: exactly zero gives the grey material, even for
    // a resistor that is still connected.
    body->material_override = ev::number(values, k[1]) > 0.0 ? host.mat("e8b96f") : host.mat("8b8274");
    // Only the height changes, between 0.1 in line with the wires and 0.85 when disconnected; x
    // and z keep the values from the build.
    QVector3D p = body->position();
    p.setY(ev::flag(values, k[2], true) ? 0.1f : 0.85f);
    body->set_position(p);
  }
  if (node3d* bypass = host.node_of(moving.value("bypass"))) {
    bypass->set_visible(ev::flag(values, "bypass", false));
  }
}
