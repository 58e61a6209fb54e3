/*
 * Builds simple scenery from primitive meshes for exhibit code to fill, and keeps plain records
 * that a test can read back. A run goes through show(): old nodes and records are dropped, the
 * camera goals return to defaults, the stage builder calls back into the helpers here, and the
 * goals become a camera transform. The exhibit and the gears are separate children of the world
 * root, so each has its own cleanup. Nodes are held through raw or guarded pointers, while
 * materials are shared by colour and outlive a reset.
 */
#include "test_stage_host.h"

#include <cmath>
#include <numbers>

#include "world/exhibit_presenter.h"
#include "world/exhibit_values.h"

test_stage_host::test_stage_host() {
  world->env.background_colour = QColor("#101e30");
  world->env.ambient_colour = QColor(255, 255, 255);
  world->env.ambient_energy = 0.65f;
  auto* sun = new directional_light("sun", world->root());
  sun->set_rotation_euler({float(-50 * std::numbers::pi / 180), float(-30 * std::numbers::pi / 180), 0});
  camera = new camera3d("camera", world->root());
  camera->fov = 50;
  world->set_camera(camera);
  exhibit = new node3d("exhibit", world->root());
}

test_stage_host::~test_stage_host() { free_gears(); }

// Gears hang from the world root, so deleting the exhibit does not remove them. The guarded
// pointers turn null if a gear has already died, which makes the delete harmless.
void test_stage_host::free_gears() {
  for (auto& g : gears) delete g.data();
  gears.clear();
}

// Leaves calls, cache and model_parameters as they were, so a second show() adds to the same call
// log. Pointers to the old exhibit or its children are dead afterwards.
void test_stage_host::clear_exhibit() {
  captions.clear();
  free_gears();
  delete exhibit;
  exhibit = new node3d("exhibit", world->root());
  pickables.clear();
  moving.clear();
  paths.clear();
}

void test_stage_host::show(const QString& id) {
  clear_exhibit();
  activity = id;
  // Defaults go in before the builder runs, because the builder may replace them through the goal
  // setters. Those only store values, so apply_camera() has to come last.
  goal_distance = 10;
  goal_pitch = -0.65f;
  goal_yaw = 0;
  goal_target = {};
  exhibit_presenter::build_stage(*this, id);
  apply_camera();
}

// The first match wins when ids repeat. The result points into pickables, so don't keep it across
// a registration or a clear.
const test_stage_host::pick* test_stage_host::find_pick(const QString& id) const {
  for (const pick& p : pickables) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

// Each call multiplies on the right, so a point is moved back by the distance first, then pitched,
// yawed and shifted to the target. With the defaults (distance 10, pitch -0.65, yaw 0) the camera
// lands near (0, 6.05, 7.96), above the target and looking down at it.
void test_stage_host::apply_camera() {
  QMatrix4x4 m;
  m.translate(goal_target);
  m.rotate(goal_yaw * 180 / float(std::numbers::pi), 0, 1, 0);
  m.rotate(goal_pitch * 180 / float(std::numbers::pi), 1, 0, 0);
  m.translate(0, 0, goal_distance);
  camera->set_local_transform(m);
}

// Takes hex digits without the "#". Plain and glowing variants have separate keys, and changing a
// returned material changes every mesh that shares it.
std::shared_ptr<standard_material> test_stage_host::mat(const QString& color, bool glowing) {
  const QString key = color + (glowing ? "+glow" : "");
  if (auto it = cache.find(key); it != cache.end()) return it.value();
  auto m = standard_material::make(QColor("#" + color), 0.25f, 0.42f);
  if (glowing) {
    m->emission = QColor("#" + color);
    m->emission_energy = 0.6f;
  }
  cache.insert(key, m);
  return m;
}

mesh_instance* test_stage_host::mesh(node3d* parent, mesh_ptr shape, material_ptr material,
                                     const QVector3D& at) {
  auto* m = new mesh_instance(std::move(shape), std::move(material), parent);
  m->set_position(at);
  return m;
}

mesh_instance* test_stage_host::sphere(node3d* parent, const QVector3D& position, float radius,
                                       const QString& color) {
  return mesh(parent, primitive_mesh::sphere(radius, 48, 24), mat(color), position);
}

mesh_instance* test_stage_host::box(node3d* parent, const QVector3D& position,
                                    const QVector3D& dimensions, const QString& color) {
  return mesh(parent, primitive_mesh::box(dimensions), mat(color), position);
}

mesh_instance* test_stage_host::cylinder(node3d* parent, const QVector3D& position, float radius,
                                         float height, const QString& color) {
  return mesh(parent, primitive_mesh::cylinder(radius, radius, height, 48), mat(color), position);
}

mesh_instance* test_stage_host::ring(node3d* parent, const QVector3D& position, float radius,
                                     const QString& color, float thickness) {
  // Thickness is applied to both sides: radius 1 with 0.025 gives 0.975 and 1.025.
  return mesh(parent, primitive_mesh::torus(radius - thickness, radius + thickness),
              mat(color, true), position);
}

mesh_instance* test_stage_host::tube(node3d* parent, const QVector3D& a, const QVector3D& b,
                                     float radius, const QString& color) {
  const QVector3D d = b - a;
  // The cylinder sits at the midpoint and is as long as the gap: from (0, 0, 0) to (0, 2, 0) it is
  // 2 high at (0, 1, 0).
  mesh_instance* m = mesh(parent, primitive_mesh::cylinder(radius, radius, d.length(), 12),
                          mat(color), (a + b) * 0.5f);
  m->set_rotation(exhibit_values::up_to(d));
  return m;
}

label3d* test_stage_host::caption(node3d* parent, const QString& text_value, const QVector3D& at,
                                  const QString& color, int font_size) {
  auto* l = new label3d(text_value, parent);
  l->set_position(at);
  l->set_colour(QColor("#" + color));
  l->set_font_size(font_size);
  l->set_outline_size(5);
  l->pixel_size = 0.014f;
  captions.append(l);
  return l;
}

void test_stage_host::register_pickable(node3d* node, float radius, const QString& id,
                                        const QString& title, const QString& description) {
  pickables.append({node, radius, id, title, description});
}

void test_stage_host::solid_pedestal(node3d* parent, float radius, const QString& trim,
                                     const QString& top_trim, const QVector3D& at) {
  cylinder(parent, at + QVector3D(0, 0.1f, 0), radius, 0.4f, "1b303f");
  // With the default thickness of 0.025 the ring reaches 0.005 beyond the body, so a thin trim
  // shows.
  ring(parent, at + QVector3D(0, -0.04f, 0), radius - 0.02f, trim);
  cylinder(parent, at + QVector3D(0, 0.29f, 0), radius - 0.11f, 0.035f, "0b1426");
  ring(parent, at + QVector3D(0, 0.32f, 0), radius - 0.08f, top_trim, 0.035f);
}

// Changes only the goals; the camera itself moves at the next apply_camera().
void test_stage_host::fit_solar_system() {
  calls << "fit_solar_system";
  goal_target = {};
  goal_yaw = 0;
  goal_pitch = -0.9f;
  goal_distance = 34;
}

// An unknown id returns false and leaves no entry in calls.
bool test_stage_host::select_pickable(const QString& id) {
  if (!find_pick(id)) return false;
  calls << "select:" + id;
  return true;
}

// Keeps the exhibit node itself, so pointers to the root stay valid, unlike after clear_exhibit().
// The child list is copied first because deleting a child can alter the parent's own list.
void test_stage_host::empty_exhibit_in_place() {
  captions.clear();
  const std::vector<node3d*> children = exhibit->children();
  for (node3d* c : children) delete c;
}

// Frees the previous pair first, so node pointers from an earlier call must not be reused. Radius
// grows with tooth count, which gives both gears the same tooth spacing of about 0.25 along the
// rim. For 20 and 40 teeth the radii are 0.8 and 1.6, with centres at -1.2 and 1.2; unconnected,
// the extra gap of 1 moves them to -1.7 and 1.7.
QList<node3d*> test_stage_host::build_gear_pair(int driver, int driven, bool connected) {
  free_gears();
  const float r1 = 0.04f * driver, r2 = 0.04f * driven;
  const float separation = r1 + r2 + (connected ? 0.0f : 1.0f);
  QList<node3d*> out;
  const int teeth[2] = {driver, driven};
  const char* colours[2] = {"39c9d5", "f3b75a"};
  for (int i = 0; i < 2; ++i) {
    const float r = 0.04f * teeth[i];
    auto* g = new node3d(i == 0 ? "driver" : "driven", world->root());
    g->set_position({i == 0 ? -separation / 2 : separation / 2, 0, 0});
    auto material = standard_material::make(QColor(QString("#") + colours[i]), 0.55f, 0.35f);
    mesh(g, primitive_mesh::cylinder(r - 0.05f, r - 0.05f, 0.3f, std::max(48, 2 * teeth[i])),
         material);
    for (int k = 0; k < teeth[i]; ++k) {
      const float a = 2 * float(std::numbers::pi) * k / teeth[i];
      // The tooth is centred on r and 0.13 deep, so it starts at r - 0.065 and sinks 0.015 into
      // the disc, leaving no gap.
      mesh_instance* tooth = mesh(g, primitive_mesh::box({0.13f, 0.3f, 0.11f}), material,
                                  {r * std::cos(a), 0, r * std::sin(a)});
      tooth->set_rotation(exhibit_values::yaw(-a));
    }
    mesh(g, primitive_mesh::cylinder(0.13f, 0.13f, 0.8f), mat("dbe6f4"));
    // This strip runs from 0.1r to 0.8r on one side only, which makes the gear's rotation visible.
    mesh(g, primitive_mesh::box({0.7f * r, 0.02f, 0.04f}), mat("ffffff"), {0.45f * r, 0.16f, 0});
    gears.append(g);
    out.append(g);
  }
  return out;
}

// Does nothing, and logs nothing, unless both gears are alive. Only the driver is turned, and a
// missing angle counts as 0.
void test_stage_host::display_gears(const QVariantMap& values) {
  if (gears.size() != 2 || !gears[0] || !gears[1]) return;
  calls << "display_gears";
  gears[0]->set_rotation(exhibit_values::yaw(-values.value("driver_angle_rad").toDouble()));
}

QVariant test_stage_host::node_value(QObject* node) const {
  return QVariant::fromValue(QPointer<QObject>(node));
}

// Gives null for a value of another type, a node deleted since it was wrapped, or an object that
// is not a node3d.
node3d* test_stage_host::node_of(const QVariant& value) const {
  if (value.canConvert<QPointer<QObject>>()) {
    return qobject_cast<node3d*>(value.value<QPointer<QObject>>().data());
  }
  return nullptr;
}
