/*
 * Fills and empties a workbench world for one mode at a time. The constructor sets up the lasting
 * parts (light, camera, bench) and calls clear, which makes the two nodes that the add and build
 * methods hang their shapes under. Call clear before building another mode, because the builders
 * only add. The public pointers and lists refer to nodes under the current assembly and hold good
 * only until the next clear.
 */
#include "inventions/build_bench_scene.h"

#include <QQuaternion>
#include <algorithm>

#include "engine/render/point_light.h"
#include "inventions/formula_builder.h"

namespace {

const QColor BENCH("#35506e");
const QColor WHEEL("#1c2630");
const QColor HUB_CAP("#c9d1d9");

}  // namespace

build_bench_scene::build_bench_scene(world3d& world) : world_(world) {
  node3d* root = world.root();
  bench_shapes::light_world(world, 0.8f, 25.0f);

  camera = new camera3d("Camera", root);
  camera->projection = camera3d::projection_kind::orthographic;
  camera->size = START_VIEW_SIZE;
  camera->near_plane = 0.1f;
  camera->far_plane = 100.0f;
  camera->set_position(QVector3D(6, 9, 11));
  camera->look_at(QVector3D(0, 0, 0));
  world.set_camera(camera);

  // Centred at -0.2 and 0.2 thick, the bench has its top at y = -0.1; the track heights below
  // depend on that.
  shapes_.box(root, QVector3D(0, -0.2f, 0), QVector3D(12, 0.2f, 8), BENCH)->set_name("Bench");
  clear();
}

void build_bench_scene::clear() {
  node3d* root = world_.root();
  // On the first call both pointers are null, and deleting null does nothing.
  delete assembly;
  delete scenery;
  assembly = new node3d("Assembly", root);
  scenery = new node3d("Scenery", root);
  // These hold raw pointers to nodes under the old assembly, so they must be emptied together with
  // it.
  pieces.clear();
  wheels.clear();
  led = nullptr;
}

node3d* build_bench_scene::wheel(node3d* parent, const QVector3D& at, float radius, float width,
                                 bench_shapes::finish f) {
  // The node turns about its x axis (the axle); the tyre and a cap that shows the turning.
  auto* axle = new node3d(QString(), parent);
  axle->set_position(at);
  mesh_instance* tyre = shapes_.cylinder(axle, QVector3D(), radius, width, WHEEL, f);
  // Cylinders stand along y, so a quarter turn about z lays the tyre along x. The turn is on the
  // tyre, not the axle node, which leaves the axle's own rotation free for driving.
  tyre->set_rotation(QQuaternion::fromAxisAndAngle(0, 0, 1, 90));
  // The caps sit off centre so that turning shows. At width 0.18 each is centred 0.10 out and 0.02
  // thick, so it starts right at the tyre's face at 0.09.
  for (const float side : {-1.0f, 1.0f})
    shapes_.box(axle, QVector3D(side * (width * 0.5f + 0.01f), radius * 0.45f, 0),
                QVector3D(0.02f, radius * 0.5f, radius * 0.3f), HUB_CAP, f);
  return axle;
}

// Wheels take their size from the kit's constants and their colours from this file; the piece's
// own size and colour are used only for boxes.
void build_bench_scene::add_piece(const build_kit::piece& p) {
  node3d* target =
      p.wheel ? wheel(assembly, p.target, build_kit::WHEEL_RADIUS, build_kit::WHEEL_WIDTH,
                      bench_shapes::finish::ghost)
              : shapes_.box(assembly, p.target, p.size, p.colour, bench_shapes::finish::ghost);
  target->set_name("Target_" + p.id);
  node3d* piece = p.wheel ? wheel(assembly, p.start, build_kit::WHEEL_RADIUS,
                                  build_kit::WHEEL_WIDTH, bench_shapes::finish::solid)
                          : shapes_.box(assembly, p.start, p.size, p.colour);
  piece->set_name(p.id);
  // Ids must be unique within a toy: a second insert replaces the map entry while both nodes stay
  // in the scene.
  pieces.insert(p.id, piece);
  // Only the solid wheel is listed, so the see-through one at the target does not turn.
  if (p.wheel) wheels.append(piece);
}

void build_bench_scene::hide_targets() {
  // Finds targets by the name prefix add_piece gives them, so the two must change together.
  for (node3d* child : assembly->children())
    if (child->name().startsWith(QLatin1String("Target_"))) child->set_visible(false);
}

void build_bench_scene::build_led_board() {
  shapes_.box(assembly, QVector3D(0, 0.1f, 0), QVector3D(3, 0.2f, 2), QColor("#1f7a3f"))
      ->set_name("Board");
  // Little chips and the pin the LED sits on, so the board reads as a board.
  shapes_.box(assembly, QVector3D(-0.8f, 0.25f, 0.2f), QVector3D(0.9f, 0.1f, 0.5f),
              QColor("#20262d"));
  for (int i = 0; i < 6; ++i)
    shapes_.box(assembly, QVector3D(-1.2f + 0.18f * float(i), 0.22f, -0.7f),
                QVector3D(0.08f, 0.05f, 0.08f), QColor("#d6b45c"));
  // The socket spans y 0.2 to 0.5 and is slightly wider than the LED block, which spans 0.2 to
  // 0.8, so only the block's upper 0.3 shows.
  shapes_
      .box(assembly, QVector3D(0.6f, 0.35f, 0), QVector3D(0.56f, 0.3f, 0.56f), QColor("#4a4630"))
      ->set_name("LedSocket");
  auto* lit = shapes_.box(assembly, QVector3D(0.6f, 0.5f, 0), QVector3D(0.5f, 0.6f, 0.5f),
                          QColor("#ffe45c"), bench_shapes::finish::glow);
  lit->set_name("Led");
  auto* glow = new point_light("LedLight", lit);
  glow->colour = QColor("#ffe45c");
  glow->range = 3.0f;
  glow->energy = 1.5f;
  lit->set_visible(false);
  led = lit;
  shapes_.caption(assembly, QStringLiteral("PIN 13"), QVector3D(0.6f, 1.15f, 0), QColor("#ffe45c"),
                  28);
}

void build_bench_scene::build_track() {
  const float start = float(formula_builder::TRACK_START_Z);
  const float length = float(formula_builder::MAX_DRIVE_M);
  // The extra 1.2 leaves 0.6 of track beyond each end of the drive. The strip spans y -0.10 to
  // -0.08, resting on the bench, and the marks lie on top of it.
  shapes_
      .box(scenery, QVector3D(0, -0.09f, start + length / 2), QVector3D(1.6f, 0.02f, length + 1.2f),
           QColor("#59636e"))
      ->set_name("Track");
  // Both ends are marked, so a length of 4 gives five marks, 0 m to 4 m.
  for (int m = 0; m <= int(length); ++m) {
    const float z = start + float(m);
    shapes_.box(scenery, QVector3D(0, -0.075f, z), QVector3D(1.6f, 0.01f, 0.05f),
                QColor("#f4f8ff"));
    shapes_.caption(scenery, QStringLiteral("%1 m").arg(m), QVector3D(1.25f, 0.05f, z),
                    QColor("#f4f8ff"), 26);
  }
}

void build_bench_scene::build_formula_car() {
  shapes_.box(assembly, QVector3D(0, 0.4f, 0), QVector3D(1, 0.4f, 1.5f), QColor("#3f7fe0"))
      ->set_name("Car");
  // The body reaches x = 0.5 and the wheels begin at 0.51, so they turn clear of it.
  for (const float x : {-0.6f, 0.6f})
    for (const float z : {-0.5f, 0.5f})
      wheels.append(
          wheel(assembly, QVector3D(x, 0.3f, z), 0.22f, 0.18f, bench_shapes::finish::solid));
}

// Storeys are 0.5 apart but 0.45 high, leaving a 0.05 gap: the first spans 0.025 to 0.475, the
// second starts at 0.525. Zero floors adds nothing.
void build_bench_scene::build_tower(int floors) {
  for (int i = 0; i < floors; ++i)
    shapes_
        .box(assembly, QVector3D(0, 0.25f + 0.5f * float(i), 0), QVector3D(2, 0.45f, 2),
             i % 2 ? QColor("#e3c58e") : QColor("#d9a86a"))
        ->set_name(QStringLiteral("Floor%1").arg(i));
}

void build_bench_scene::fit_view(const QSize& viewport) {
  // The size grows once height / width passes about 0.61. A 1000 x 600 viewport gives 10.89 and is
  // held at 11; 600 x 1000 gives 30.25.
  camera->size = std::max(
      11.0f, 11.0f * float(viewport.height()) / float(std::max(1, viewport.width())) * 1.65f);
}
