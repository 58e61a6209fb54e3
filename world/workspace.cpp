/*
 * Builds the 3D scene with its gear pair and applies the public fields to the camera rig and
 * render size. start creates `world` and the rig before it calls _update_camera and build, which
 * need those nodes; before start, build only records its arguments and display does nothing. build
 * makes the gears and display only turns them, using the tooth counts build stored.
 */
#include "world/workspace.h"

#include <QColor>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "engine/render/primitive_mesh.h"

namespace {
QColor colour_of(const QString& hex) { return QColor(QStringLiteral("#") + hex); }
} // namespace

workspace::workspace(QObject* parent) : QObject(parent) {}

workspace::~workspace() = default;

void workspace::start() {
  if (started_) return;
  started_ = true;
  world = new node3d(QStringLiteral("World"), viewport->root());
  viewport->env.background = environment::background_kind::colour;
  viewport->env.background_colour = colour_of(QStringLiteral("101e30"));
  viewport->env.ambient_colour = QColor(255, 255, 255);
  viewport->env.ambient_energy = 0.65f;

  sun = new directional_light(QStringLiteral("Sun"), world);
  sun->set_rotation_euler(QVector3D(qDegreesToRadians(-50.0f), qDegreesToRadians(-30.0f), 0));
  sun->shadow = true;

  pivot = new node3d(QStringLiteral("Pivot"), world);
  camera = new camera3d(QStringLiteral("Camera"), pivot);
  viewport->set_camera(camera);
  _update_camera();
  build(20, 40, true);
}

void workspace::set_control_size(const QSize& size) {
  control_size = size.expandedTo(QSize(1, 1));
  // The divided size is rounded, so a 1 pixel control at factor 4 would come to 0; the lower bound
  // keeps the viewport at least 1 by 1.
  viewport_size = (control_size / std::max(1, shrink_factor)).expandedTo(QSize(1, 1));
}

void workspace::set_shrink_factor(int factor) {
  shrink_factor = std::max(1, factor);
  set_control_size(control_size);
}

std::shared_ptr<standard_material> workspace::material(const QString& colour) {
  return standard_material::make(colour_of(colour), 0.55f, 0.35f);
}

mesh_instance* workspace::mesh(node3d* parent, mesh_ptr shape, material_ptr mat,
                               const QVector3D& at) {
  auto* m = new mesh_instance(std::move(shape), std::move(mat));
  m->set_position(at);
  // Without a parent the node belongs to the caller, who has to free it.
  if (parent) parent->add_child(m);
  return m;
}

void workspace::clear_gears() {
  for (node3d* g : gears) delete g;
  gears.clear();
}

void workspace::build(int driver, int driven, bool connected) {
  counts = {driver, driven};
  assembled = connected;
  clear_gears();
  if (!world) return;
  const float r1 = TOOTH_PITCH_RADIUS_M * float(driver);
  const float r2 = TOOTH_PITCH_RADIUS_M * float(driven);
  // 20 and 40 teeth give radii 0.8 and 1.6, so connected centres are 2.4 apart, at x -1.2 and 1.2;
  // unconnected gears stand a further 1 m apart.
  const float separation = r1 + r2 + (connected ? 0.0f : 1.0f);
  const int teeth[2] = {driver, driven};
  const char* colours[2] = {"39c9d5", "f3b75a"};
  for (int index = 0; index < 2; ++index) {
    const int n = std::max(0, teeth[index]);
    const float r = TOOTH_PITCH_RADIUS_M * float(n);
    auto* gear = new node3d(index == 0 ? QStringLiteral("DriverGear") : QStringLiteral("DrivenGear"),
                            world);
    gear->set_position(QVector3D(index == 0 ? -separation / 2 : separation / 2, 0, 0));
    gears.append(gear);
    const auto gear_material = material(QString::fromLatin1(colours[index]));
    mesh(gear,
         primitive_mesh::cylinder(r - 0.05f, r - 0.05f, 0.3f, std::max(48, 2 * n)),
         gear_material);
    const auto tooth = primitive_mesh::box(QVector3D(0.13f, 0.3f, 0.11f));
    for (int k = 0; k < n; ++k) {
      const float a = 2.0f * float(M_PI) * float(k) / float(n);
      auto* t = mesh(gear, tooth, gear_material, QVector3D(r * std::cos(a), 0, r * std::sin(a)));
      // The minus sign turns the box's x axis outward along (cos a, sin a), since a positive turn
      // about y carries +x toward -z.
      t->set_rotation(QQuaternion::fromAxisAndAngle(0, 1, 0, qRadiansToDegrees(-a)));
    }
    mesh(gear, primitive_mesh::cylinder(0.13f, 0.13f, 0.8f, 32), material("dbe6f4"));
    mesh(gear, primitive_mesh::box(QVector3D(0.7f * r, 0.02f, 0.04f)), material("ffffff"),
         QVector3D(0.45f * r, 0.16f, 0));
  }
}

void workspace::display(const QVariantMap& m) {
  if (gears.size() != 2) return;
  const double driver = m.value("driver_angle_rad").toDouble();
  const double driven = m.value("driven_angle_rad").toDouble();
  const int n = std::max(1, counts.second);
  // Half a tooth pitch off π puts a gap, not a tooth, opposite the driver's tooth at angle 0: with
  // 40 teeth the pitch is 9 degrees and the turn 175.5.
  const double driven_turn = -driven + M_PI - M_PI / n;
  gears[0]->set_rotation(QQuaternion::fromAxisAndAngle(0, 1, 0, float(qRadiansToDegrees(-driver))));
  gears[1]->set_rotation(QQuaternion::fromAxisAndAngle(0, 1, 0, float(qRadiansToDegrees(driven_turn))));
}

void workspace::_update_camera() {
  if (!pivot || !camera) return;
  pivot->set_position(target);
  // Pitch applies first and yaw second, about the vertical, so the view does not roll. At yaw 0,
  // pitch -0.6 and distance 8 the camera sits about 4.5 m above the target and 6.6 m back.
  const QQuaternion turn = QQuaternion::fromAxisAndAngle(0, 1, 0, qRadiansToDegrees(yaw)) *
                           QQuaternion::fromAxisAndAngle(1, 0, 0, qRadiansToDegrees(pitch));
  pivot->set_rotation(turn);
  camera->set_position(QVector3D(0, 0, distance));
  camera->set_rotation(QQuaternion());
}

bool workspace::_input_workspace(QEvent*) { return false; }
