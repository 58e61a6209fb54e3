/*
 * Holds the poses of four parts and the state of three wires, and turns edits of either into
 * settings of a solar model. The fixed tables drive nearly everything: ports lead to parts, links
 * pair ports, and ratings name the model parameter a part adjusts. Wire edits change `links` first
 * and then call sync_model(), which derives `running` and reconfigures the model; moving or
 * turning a part leaves the model alone. Saved designs pass the library check first, then replace
 * parameters, wires and poses together.
 */
#include "inventions/solar_bench.h"

#include <QQuaternion>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/text_format.h"
#include "inventions/invention_storage.h"
#include "models/model_checks.h"

const std::array<solar_bench::part_row, 4> solar_bench::PARTS = {{
    {"panel", "Solar panel", -3.0, 0.0, 1.15, 1.25, "rated_power_w"},
    {"controller", "Controller", 0.0, -1.0, 0.65, 0.65, "controller_efficiency"},
    {"battery", "Battery", 3.0, -1.0, 0.65, 0.65, "capacity_j"},
    {"load", "Lamp", 1.0, 2.0, 0.65, 0.65, "load_w"},
}};

const std::array<solar_bench::port_row, 6> solar_bench::PORTS = {{
    {"panel_out", "panel", QVector3D(1.25f, 0.55f, 0), "PV"},
    {"pv_in", "controller", QVector3D(-0.85f, 1.05f, 0), "PV"},
    {"battery_in", "controller", QVector3D(0, 1.05f, 0), "BAT"},
    {"load_out", "controller", QVector3D(0.85f, 1.05f, 0), "LOAD"},
    {"battery_out", "battery", QVector3D(-0.7f, 0.55f, 0), "BAT"},
    {"load_in", "load", QVector3D(-0.65f, 0.55f, 0), "LOAD"},
}};

const std::array<solar_bench::link_row, 3> solar_bench::LINKS = {{
    {"pv_connected", "panel_out", "pv_in"},
    {"battery_connected", "battery_out", "battery_in"},
    {"load_connected", "load_out", "load_in"},
}};

// Limits and steps are in the model's units and only the display is scaled: one battery step of
// 36000 J reads as 36000 / 3600 = 10 Wh.
const std::array<solar_bench::rating_row, 4> solar_bench::RATINGS = {{
    {"panel", "rated_power_w", 10.0, 1000.0, 10.0, "W panel rating", 1.0},
    {"controller", "controller_efficiency", 0.5, 1.0, 0.01, "efficiency", 1.0},
    {"battery", "capacity_j", 36000.0, 36000000.0, 36000.0, "Wh capacity", 3600.0},
    {"load", "load_w", 5.0, 500.0, 5.0, "W power demand", 1.0},
}};

const QString solar_bench::UNSUPPORTED_PAIR = QString::fromUtf8(
    "That connection is not supported. Panel → controller PV input; battery → controller battery "
    "port; lamp → controller load port.");

namespace {

// Onto the 0.25 m grid, halves upward.
double snap(double v) {
  // Floor makes halves go up on both sides of zero: -0.125 becomes 0, where std::round would give
  // -0.25. A z of -0.9 gives floor(-3.6 + 0.5) = -4, so -1.0.
  return std::floor(v / solar_bench::GRID + 0.5) * solar_bench::GRID;
}

QString capitalised(const QString& text) {
  return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

}  // namespace

solar_bench::solar_bench() {
  for (size_t i = 0; i < PARTS.size(); ++i) poses_[i] = {PARTS[i].start_x, PARTS[i].start_z, 0.0};
  for (const link_row& l : LINKS) links.insert(l.key, false);
  sync_model();
}

int solar_bench::part_index(const QString& id) {
  for (size_t i = 0; i < PARTS.size(); ++i)
    if (id == QLatin1String(PARTS[i].id)) return int(i);
  return -1;
}

int solar_bench::port_index(const QString& id) {
  for (size_t i = 0; i < PORTS.size(); ++i)
    if (id == QLatin1String(PORTS[i].id)) return int(i);
  return -1;
}

int solar_bench::rating_index(const QString& part) {
  for (size_t i = 0; i < RATINGS.size(); ++i)
    if (part == QLatin1String(RATINGS[i].part)) return int(i);
  return -1;
}

const solar_bench::pose& solar_bench::pose_of(const QString& part) const {
  // The result is a reference, so an unknown id needs an object that outlives the call: one shared
  // pose of zeros.
  static const pose none;
  const int i = part_index(part);
  return i < 0 ? none : poses_[size_t(i)];
}

void solar_bench::place(const QString& part, const pose& p) {
  const int i = part_index(part);
  if (i >= 0) poses_[size_t(i)] = p;
}

QString solar_bench::part_of_port(const QString& port) {
  const int i = port_index(port);
  return i < 0 ? QString() : QString::fromLatin1(PORTS[size_t(i)].part);
}

QVector3D solar_bench::terminal_position(const QString& port) const {
  const int i = port_index(port);
  if (i < 0) return {};
  const port_row& row = PORTS[size_t(i)];
  const pose& p = pose_of(row.part);
  // The offset is turned about the part's centre before the place is added. The panel's terminal
  // at its start is at (-1.75, 0.55, 0); after one quarter turn it is at (-3, 0.55, -1.25).
  const QQuaternion turn = QQuaternion::fromAxisAndAngle(0, 1, 0, float(qRadiansToDegrees(p.yaw)));
  return QVector3D(float(p.x), 0, float(p.z)) + turn.rotatedVector(row.offset);
}

bool solar_bench::running_condition() const {
  for (const link_row& l : LINKS)
    if (!links.value(l.key)) return false;
  return model_checks::flag_set(model.parameters, "polarity_ok");
}

void solar_bench::sync_model() {
  // Evaluated before the model is configured, because the load flag below depends on it. The
  // polarity comes from the parameters that the candidate copies.
  running = running_condition();
  QVariantMap candidate = model.parameters;
  for (const link_row& l : LINKS) candidate.insert(l.key, links.value(l.key));
  // Overrides the load flag the loop has just set. With the lamp wired but the panel not, the wire
  // stays in `links` while the model sees the load as off.
  candidate.insert("load_connected", links.value("load_connected") && running);
  model.configure(candidate);
  if (running) model.resume();
}

void solar_bench::write_load_flag() {
  // Written straight into the parameters, since going through configure() would restart the run.
  model.parameters.insert("load_connected", links.value("load_connected") && running);
}

void solar_bench::auto_power() {
  // Must come before write_load_flag(), which reads `running`. The panel and battery flags are not
  // rewritten here.
  running = running_condition();
  write_load_flag();
  if (running)
    model.resume();
  else
    model.pause();
}

QVariantMap solar_bench::design_parameters() const {
  QVariantMap p = model.parameters;
  // The model's load flag is false while the circuit is incomplete, so the wires are laid over it;
  // otherwise a saved unfinished build would lose its lamp wire.
  for (const link_row& l : LINKS) p.insert(l.key, links.value(l.key));
  return p;
}

bool solar_bench::apply_configuration(const QVariantMap& p) {
  if (!model.validate(p).isEmpty()) return false;
  model.configure(p);
  // The wires must be taken from the model before sync_model(), which writes the flags back from
  // `links` and may switch the load off.
  for (const link_row& l : LINKS) links[l.key] = model_checks::flag_set(model.parameters, l.key);
  sync_model();
  return true;
}

void solar_bench::reset() {
  for (size_t i = 0; i < PARTS.size(); ++i) poses_[i] = {PARTS[i].start_x, PARTS[i].start_z, 0.0};
  model.configure(solar_model::DEFAULTS);
  for (const link_row& l : LINKS) links[l.key] = false;
  // Comes last, so that the cleared wires replace whatever connection flags the defaults carry.
  sync_model();
}

bool solar_bench::move_part(const QString& part, const QVector3D& point) {
  const int moving = part_index(part);
  if (moving < 0) return false;
  const double x = std::clamp(snap(point.x()), -X_LIMIT, X_LIMIT);
  // Clamping follows snapping, and 2.8 is not a multiple of 0.25, so the edge is the one off-grid
  // place: 2.9 snaps to 3.0 and is clamped to 2.8, while 2.8 itself snaps to 2.75.
  const double z = std::clamp(snap(point.z()), -Z_LIMIT, Z_LIMIT);
  for (size_t i = 0; i < PARTS.size(); ++i) {
    if (int(i) == moving) continue;
    // Controller and battery need 0.65 + 0.65 + 0.1 = 1.4 m between centres; exactly that distance
    // is accepted. The test uses the final snapped place, not the path to it, and a refusal leaves
    // the pose as it was.
    const double spacing = PARTS[i].clearance + PARTS[size_t(moving)].clearance + GAP;
    if (std::hypot(poses_[i].x - x, poses_[i].z - z) < spacing) return false;
  }
  poses_[size_t(moving)].x = x;
  poses_[size_t(moving)].z = z;
  return true;
}

void solar_bench::rotate(const QString& part) {
  const int i = part_index(part);
  if (i < 0) return;
  constexpr double pi = std::numbers::pi;
  double yaw = poses_[size_t(i)].yaw + pi / 2;
  // Into [-pi, pi): a half turn is stored as -pi.
  yaw = std::fmod(yaw + pi, 2 * pi);
  // fmod keeps the sign of its first argument, so a yaw placed far below -pi can leave a negative
  // remainder. From -2 pi the sum is -pi / 2, which becomes 3 pi / 2 here and pi / 2 after the
  // next step.
  if (yaw < 0) yaw += 2 * pi;
  yaw -= pi;
  // Quarter turns from 0 land on exact multiples of pi / 2; keep them exact.
  const double quarters = std::round(yaw / (pi / 2));
  if (std::fabs(yaw - quarters * pi / 2) < 1e-9) yaw = quarters * pi / 2;
  // The rounding above can lift a value just under pi to pi itself, which lies outside the range.
  if (yaw >= pi) yaw -= 2 * pi;
  poses_[size_t(i)].yaw = yaw;
}

solar_bench::link_change solar_bench::connect_ports(const QString& first, const QString& second) {
  for (const link_row& l : LINKS) {
    const bool pair = (first == QLatin1String(l.first) && second == QLatin1String(l.second)) ||
                      (first == QLatin1String(l.second) && second == QLatin1String(l.first));
    if (!pair) continue;
    // The same pair connects and disconnects: a second call with panel_out and pv_in removes the
    // wire again.
    links[l.key] = !links.value(l.key);
    sync_model();
    return {QString::fromLatin1(l.key), links.value(l.key)};
  }
  return {};
}

void solar_bench::disconnect_part(const QString& part) {
  for (const link_row& l : LINKS) {
    // The controller carries one end of each link, so naming it clears all three wires; another
    // part loses just its own.
    if (part_of_port(l.first) == part || part_of_port(l.second) == part) links[l.key] = false;
  }
  sync_model();
}

solar_bench::rating_change solar_bench::change_rating(const QString& part, int direction,
                                                      const QVariantMap& fixed_values) {
  const int i = rating_index(part);
  if (i < 0 || (direction != 1 && direction != -1)) return rating_change::none;
  const rating_row& r = RATINGS[size_t(i)];
  if (fixed_values.contains(r.parameter)) return rating_change::fixed;
  QVariantMap candidate = model.parameters;
  const double now = candidate.value(r.parameter).toDouble();
  // At the end of the range the value stays put, yet the model is still configured again and the
  // result is `changed`: 1000 W plus a step remains 1000 W.
  candidate.insert(r.parameter, std::clamp(now + r.step * direction, r.minimum, r.maximum));
  if (!model.configure(candidate).isEmpty()) return rating_change::none;
  // The candidate kept the connection flags, so `running` still holds and sync_model() is not
  // needed.
  if (running) model.resume();
  return rating_change::changed;
}

QString solar_bench::load_title() const {
  return capitalised(model.parameters.value("load_kind").toString());
}

QString solar_bench::load_caption() const {
  const QString kind = model.parameters.value("load_kind").toString();
  return kind == QLatin1String("pump") ? QStringLiteral("Water pump") : load_title();
}

QString solar_bench::describe(const QString& part) const {
  const int p = part_index(part);
  const int r = rating_index(part);
  if (p < 0 || r < 0) return {};
  const rating_row& row = RATINGS[size_t(r)];
  const QString caption =
      part == QLatin1String("load") ? load_title() : QString::fromUtf8(PARTS[size_t(p)].caption);
  const double value = model.parameters.value(row.parameter).toDouble() / row.display_scale;
  return text_format::format(
      QString::fromUtf8("%s selected · %.2f %s. Drag to move; rotate or change rating. Rating "
                        "changes restart the test."),
      {caption, value, QString::fromUtf8(row.unit)});
}

QVariantMap solar_bench::layout() const {
  QVariantMap out;
  for (size_t i = 0; i < PARTS.size(); ++i)
    out.insert(PARTS[i].id, QVariantList{poses_[i].x, poses_[i].z, poses_[i].yaw});
  return out;
}

void solar_bench::apply_layout(const QVariantMap& layout) {
  for (size_t i = 0; i < PARTS.size(); ++i) {
    // A missing part gives an empty list and fails the size test. Accepted values are stored as
    // they are, without snapping, clamping or the gap rule.
    const QVariantList xzy = layout.value(PARTS[i].id).toList();
    if (xzy.size() != 3 || !std::all_of(xzy.cbegin(), xzy.cend(), model_checks::is_finite_number))
      continue;
    poses_[i] = {xzy[0].toDouble(), xzy[1].toDouble(), xzy[2].toDouble()};
  }
}

QVariantMap solar_bench::design(const QString& name) const {
  QVariantMap d = invention_storage::new_design(name, QStringLiteral("solar"), design_parameters());
  d.insert("layout", layout());
  return d;
}

QString solar_bench::apply_design(const QVariantMap& design) {
  // The single design is wrapped as a one-entry library so that the library's own check can judge
  // it before anything changes.
  const QString refused =
      invention_storage::validate({{"version", 1}, {"designs", QVariantList{design}}});
  if (!refused.isEmpty()) return refused;
  model.configure(design.value("parameters").toMap());
  for (const link_row& l : LINKS) links[l.key] = model_checks::flag_set(model.parameters, l.key);
  // Parts return to their start places first, so one without a usable layout entry ends there and
  // not where the previous build left it.
  for (size_t i = 0; i < PARTS.size(); ++i) poses_[i] = {PARTS[i].start_x, PARTS[i].start_z, 0.0};
  if (design.contains("layout")) apply_layout(design.value("layout").toMap());
  sync_model();
  return {};
}
