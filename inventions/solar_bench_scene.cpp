/*
 * Builds the node tree of the bench once, in the constructor, and afterwards changes only poses,
 * visibility, the bulb's material and the wire mesh. Each row of solar_bench::PARTS becomes a node
 * under the root, with its terminals and caption as children so that they follow the part. Wires
 * join two parts, so they hang from the root instead and sync() has to rebuild them after it
 * copies the poses. The maps filled while building are keyed by the model's ids, which is how
 * later calls find the nodes.
 */
#include "inventions/solar_bench_scene.h"

#include <QQuaternion>
#include <QtMath>
#include <cmath>

#include "engine/render/mesh.h"
#include "inventions/solar_bench.h"

namespace {

const QColor BENCH("#5b4a3a");
const QColor GRID_LINE("#8a7764");
const QColor TERMINAL("#7fd6ff");
const QColor WIRE("#f2c14e");
const QColor CAPTION("#f4f8ff");

// Appends a square tube from a to b (half width w) to the triangle arrays.
void add_segment(mesh::arrays& out, const QVector3D& a, const QVector3D& b, float w) {
  // Pieces shorter than 0.0001 have no usable direction to build a cross-section around, so they
  // add nothing.
  const QVector3D along = b - a;
  if (along.lengthSquared() < 1e-8f) return;
  const QVector3D d = along.normalized();
  QVector3D side = QVector3D::crossProduct(d, QVector3D(0, 1, 0));
  // A vertical segment is parallel to (0, 1, 0) and its cross product vanishes. The drops from a
  // terminal to the bench take this path and use the x axis instead.
  if (side.lengthSquared() < 1e-6f) side = QVector3D(1, 0, 0);
  side = side.normalized() * w;
  const QVector3D up = QVector3D::crossProduct(side, d).normalized() * w;
  // Offsets of the four long edges, in order around the tube, so that neighbours bound one face.
  // The two ends stay open.
  const QVector3D corners[4] = {side + up, -side + up, -side - up, side - up};
  for (int i = 0; i < 4; ++i) {
    const QVector3D c0 = corners[i], c1 = corners[(i + 1) % 4];
    // Taken before the insert, so the indices point at this face's own four vertices. Faces share
    // no vertices because each has its own flat normal; one segment adds 16 vertices and 24
    // indices.
    const auto base = uint32_t(out.positions.size());
    out.positions.insert(out.positions.end(), {a + c0, a + c1, b + c1, b + c0});
    // The middle of two neighbouring corners points straight out of the face: side + up and -side
    // + up average to up.
    const QVector3D n = ((c0 + c1) * 0.5f).normalized();
    out.normals.insert(out.normals.end(), {n, n, n, n});
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

}  // namespace

solar_bench_scene::solar_bench_scene(world3d& world) : world_(world) {
  node3d* root = world.root();
  bench_shapes::light_world(world, 0.65f, 30.0f);

  camera = new camera3d("Camera", root);
  camera->fov = 55.0f;
  world.set_camera(camera);

  build_bench(root);
  for (int i = 0; i < int(solar_bench::PARTS.size()); ++i) build_part(root, i);

  // The mesh starts empty and hidden. redraw_wires() refills this same object, so the node and its
  // material never need replacing.
  auto wire_mesh = std::make_shared<mesh>();
  wires = new mesh_instance(wire_mesh, shapes_.material(WIRE, bench_shapes::finish::glow), root);
  wires->set_name("Wires");
  wires->set_visible(false);
}

void solar_bench_scene::build_bench(node3d* root) {
  // A centre at -0.15 with a height of 0.3 puts the bench top at y = 0, the level the parts stand
  // on.
  shapes_.box(root, QVector3D(0, -0.15f, 0), QVector3D(12, 0.3f, 8), BENCH)->set_name("Bench");
  // Thin grid lines every metre, just above the top.
  mesh::arrays grid;
  // Each pair of points is one line. The lines run half a metre past the outermost crossing line,
  // to 3.5 and 5.5.
  for (int x = -5; x <= 5; ++x)
    grid.positions.insert(grid.positions.end(),
                          {QVector3D(float(x), 0.006f, -3.5f), QVector3D(float(x), 0.006f, 3.5f)});
  for (int z = -3; z <= 3; ++z)
    grid.positions.insert(grid.positions.end(),
                          {QVector3D(-5.5f, 0.006f, float(z)), QVector3D(5.5f, 0.006f, float(z))});
  auto lines = std::make_shared<mesh>();
  lines->set_arrays(std::move(grid), mesh::primitive_kind::lines, false);
  auto* g = new mesh_instance(lines, shapes_.material(GRID_LINE, bench_shapes::finish::glow), root);
  g->set_name("Grid");
  g->cast_shadow = false;
}

node3d* solar_bench_scene::build_part(node3d* root, int index) {
  const solar_bench::part_row& row = solar_bench::PARTS[size_t(index)];
  const QString id = QString::fromLatin1(row.id);
  auto* node = new node3d(id, root);
  node->set_position(QVector3D(float(row.start_x), 0, float(row.start_z)));
  parts.insert(id, node);

  if (id == QLatin1String("panel")) {
    // A frame tilted toward the front on a short stand, with its blue cells.
    shapes_.box(node, QVector3D(0, 0.18f, -0.2f), QVector3D(0.25f, 0.36f, 0.25f),
                QColor("#7d8893"));
    // The tilt sits on its own node, so the cells and strips can be placed flat in the frame's
    // plane. Turning 25 degrees about x lowers the +z edge to about 0.04 above the bench.
    auto* frame = new node3d("Frame", node);
    frame->set_position(QVector3D(0, 0.45f, 0));
    frame->set_rotation(QQuaternion::fromAxisAndAngle(1, 0, 0, 25));
    shapes_.box(frame, QVector3D(), QVector3D(2.2f, 0.15f, 1.6f), QColor("#c9d1d9"));
    shapes_.box(frame, QVector3D(0, 0.08f, 0), QVector3D(2.05f, 0.02f, 1.45f), QColor("#1f4fb8"));
    // The cells are 2.05 wide, so steps of 0.41 from -0.82 put one strip in the middle of each
    // fifth.
    for (int i = 0; i < 5; ++i)
      shapes_.box(frame, QVector3D(-0.82f + 0.41f * float(i), 0.095f, 0),
                  QVector3D(0.025f, 0.012f, 1.45f), QColor("#9fc1ff"));
  } else if (id == QLatin1String("controller")) {
    shapes_.box(node, QVector3D(0, 0.4f, 0), QVector3D(1.2f, 0.8f, 1.0f), QColor("#2f9e57"));
    shapes_.box(node, QVector3D(0, 0.45f, 0.51f), QVector3D(0.7f, 0.3f, 0.02f), QColor("#123c26"));
  } else if (id == QLatin1String("battery")) {
    shapes_.box(node, QVector3D(0, 0.55f, 0), QVector3D(1.1f, 1.1f, 1.0f), QColor("#3b4756"));
    shapes_.cylinder(node, QVector3D(-0.25f, 1.16f, 0), 0.09f, 0.12f, QColor("#d8403a"));
    shapes_.cylinder(node, QVector3D(0.25f, 1.16f, 0), 0.09f, 0.12f, QColor("#a7aeb6"));
  } else {
    // Any id other than the three above lands here. build_load() fills single members such as bulb
    // and fan_rotor, so PARTS may hold only one such row.
    build_load(node);
  }

  // Ports are matched by part id, and the offset is local to the part, so sync() need not touch
  // the dots.
  for (const solar_bench::port_row& port : solar_bench::PORTS) {
    if (id != QLatin1String(port.part)) continue;
    mesh_instance* dot =
        shapes_.sphere(node, port.offset, 0.16f, TERMINAL, bench_shapes::finish::glow);
    dot->set_name(QString::fromLatin1(port.id));
    label3d* letters = shapes_.caption(dot, QString::fromLatin1(port.label), QVector3D(0, 0.28f, 0),
                                       TERMINAL, 26, 0.008f);
    letters->no_depth_test = true;
    terminals.insert(QString::fromLatin1(port.id), dot);
  }
  label3d* caption = shapes_.caption(node, QString::fromUtf8(row.caption), QVector3D(0, 1.6f, 0),
                                     CAPTION, 34, 0.0095f);
  part_captions.insert(id, caption);
  return node;
}

// Builds all three visuals under the one load node; changing the kind later only switches
// visibility through show_load().
void solar_bench_scene::build_load(node3d* load) {
  // Lamp: a base and a bulb holding its light.
  auto* lamp = new node3d("lamp", load);
  shapes_.box(lamp, QVector3D(0, 0.2f, 0), QVector3D(0.8f, 0.4f, 0.8f), QColor("#5c6f82"));
  shapes_.cylinder(lamp, QVector3D(0, 0.45f, 0), 0.08f, 0.15f, QColor("#a7aeb6"));
  // Both looks are made once and kept, so light_bulb() only swaps a pointer.
  bulb_lit_ = standard_material::make(QColor("#ffd75e"));
  bulb_lit_->unshaded = true;
  bulb_dark_ = standard_material::make(QColor("#8c8f93"), 0.0f, 0.8f);
  bulb = shapes_.sphere(lamp, QVector3D(0, 0.8f, 0), 0.35f, QColor("#8c8f93"));
  bulb->set_name("Bulb");
  bulb->material_override = bulb_dark_;
  lamp_light = new point_light("LampLight", bulb);
  lamp_light->range = 4.0f;
  lamp_light->colour = QColor("#ffd37a");
  lamp_light->energy = 0.0f;
  load_visuals.insert("lamp", lamp);

  // Pump: a body, a spout and the water column it lifts.
  auto* pump = new node3d("pump", load);
  shapes_.box(pump, QVector3D(0, 0.35f, 0), QVector3D(0.8f, 0.7f, 0.8f), QColor("#3f78a8"));
  shapes_.box(pump, QVector3D(0.55f, 0.6f, 0), QVector3D(0.4f, 0.12f, 0.12f), QColor("#a7aeb6"));
  // The column reaches from the bench up to the spout's height of 0.6, just past the spout's tip
  // at x = 0.75.
  water_flow = shapes_.box(pump, QVector3D(0.8f, 0.3f, 0), QVector3D(0.08f, 0.6f, 0.08f),
                           QColor("#5fc8ff"), bench_shapes::finish::glow);
  water_flow->set_name("WaterFlow");
  water_flow->set_visible(false);
  load_visuals.insert("pump", pump);

  // Fan: a base and a three-bladed rotor turning about the depth axis.
  auto* fan = new node3d("fan", load);
  shapes_.box(fan, QVector3D(0, 0.2f, 0), QVector3D(0.6f, 0.4f, 0.6f), QColor("#5c6f82"));
  shapes_.box(fan, QVector3D(0, 0.6f, -0.05f), QVector3D(0.08f, 0.4f, 0.08f), QColor("#a7aeb6"));
  // Turning this node about z spins hub and blades together around the hub's centre.
  fan_rotor = new node3d("FanRotor", fan);
  fan_rotor->set_position(QVector3D(0, 0.8f, 0.05f));
  shapes_.sphere(fan_rotor, QVector3D(), 0.1f, QColor("#d0d6dc"));
  // The arms stand at 0, 120 and 240 degrees. A blade 0.9 long centred at 0.45 has its inner end
  // at the hub.
  for (int i = 0; i < 3; ++i) {
    auto* arm = new node3d(QString("Blade%1").arg(i), fan_rotor);
    arm->set_rotation(QQuaternion::fromAxisAndAngle(0, 0, 1, 120.0f * float(i)));
    shapes_.box(arm, QVector3D(0, 0.45f, 0), QVector3D(0.16f, 0.9f, 0.03f), QColor("#e8eef4"));
  }
  load_visuals.insert("fan", fan);
  show_load("lamp");
}

void solar_bench_scene::show_load(const QString& kind) {
  // A kind that matches no key hides all three visuals.
  for (auto it = load_visuals.cbegin(); it != load_visuals.cend(); ++it)
    it.value()->set_visible(it.key() == kind);
}

void solar_bench_scene::light_bulb(bool lit) {
  bulb->material_override = lit ? bulb_lit_ : bulb_dark_;
}

void solar_bench_scene::sync(const solar_bench& bench) {
  for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
    const solar_bench::pose& p = bench.pose_of(it.key());
    it.value()->set_position(QVector3D(float(p.x), 0, float(p.z)));
    // The model keeps yaw in radians, while the quaternion takes degrees.
    it.value()->set_rotation(
        QQuaternion::fromAxisAndAngle(0, 1, 0, float(qRadiansToDegrees(p.yaw))));
  }
  redraw_wires(bench);
}

void solar_bench_scene::redraw_wires(const solar_bench& bench) {
  if (!wires) return;
  mesh::arrays out;
  for (const solar_bench::link_row& l : solar_bench::LINKS) {
    // A key missing from links yields a default value, which counts as not connected.
    if (!bench.links.value(l.key)) continue;
    const QVector3D a = bench.terminal_position(l.first);
    const QVector3D b = bench.terminal_position(l.second);
    const QVector3D a_low(a.x(), WIRE_HEIGHT, a.z());
    const QVector3D b_low(b.x(), WIRE_HEIGHT, b.z());
    for (const auto& [from, to] :
         {std::pair{a, a_low}, std::pair{a_low, b_low}, std::pair{b_low, b}})
      add_segment(out, from, to, WIRE_WIDTH * 0.5f);
  }
  // The same mesh takes the new arrays (the renderer uploads it again by its version).
  const bool any = !out.positions.empty();
  // The flag is worked out before the move, because out.positions can't be relied on afterwards.
  // With no links the mesh is emptied and the node hidden.
  wires->mesh_resource->set_arrays(std::move(out), mesh::primitive_kind::triangles, false);
  wires->set_visible(any);
}
