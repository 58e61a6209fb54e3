// render_bench: about 100k triangles in about 500 mesh instances, one shadowed directional light,
// eight point lights, 50 labels and a 360-copy sprite field, drawn at 1280 x 720 with the camera
// circling the hall. Each frame is timed to glFinish. Prints median and 95th percentile.
//   render_bench [--frames N] [--msaa N] [--shadow-size N] [--no-shadows] [--size WxH]
//                [--lights N] [--labels N] [--sprites N] [--shot file.png] [--savings on|off|ab]
//                [--no-passes]
// The renderer's software savings follow the GL (on for llvmpipe); --savings on or off forces
// them, and --savings ab draws every other frame without them and prints both figures. After
// the timed frames, a third as many are drawn with each pass finished on its own and the mean
// time of each pass is printed (--no-passes leaves that out).
#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/common/frame_times.h"
#include "bench/common/pass_report.h"
#include "engine/render/render.h"

namespace {
// Settings of one run: the initial values here are the defaults, parse overwrites what the command
// line names, and build_hall and main only read the result. The ranges are kept by parse alone, so
// a field set elsewhere must already be within them.
struct options {
  int frames = 300;
  // Multisampling roughly doubles the frame on software GL; the figure to keep is without it.
  int msaa = 0;
  int shadow_size = 1024;
  bool shadows = true;
  QString shot;
  QSize size{1280, 720};
  int lights = 8;
  int labels = 50;
  int sprites = 360;
  render_surface::savings_mode savings = render_surface::savings_mode::automatic;
  // When set, main switches the savings off and on around each pair of draws, so the savings field
  // above only matters for the warm-up.
  bool ab = false;
  bool passes = true;
};

// Walks the arguments once and ignores words it doesn't know. A repeated option takes its last
// value, so "--savings ab --savings on" ends with ab false.
options parse(const QStringList& args) {
  options o;
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    // Steps i past the value it returns, so the loop doesn't read that value as an option. At the
    // end of the list it gives an empty string, which toInt turns into 0 and the clamps then
    // raise: a bare --frames means 10 frames, a bare --shadow-size 256.
    auto next = [&]() { return i + 1 < args.size() ? args[++i] : QString(); };
    if (a == "--frames") o.frames = std::max(10, next().toInt());
    else if (a == "--msaa") o.msaa = std::clamp(next().toInt(), 0, 8);
    else if (a == "--shadow-size") o.shadow_size = std::clamp(next().toInt(), 256, 8192);
    else if (a == "--no-shadows") o.shadows = false;
    else if (a == "--lights") o.lights = std::clamp(next().toInt(), 0, 64);
    else if (a == "--labels") o.labels = std::clamp(next().toInt(), 0, 1000);
    else if (a == "--sprites") o.sprites = std::clamp(next().toInt(), 0, 100000);
    else if (a == "--shot") o.shot = next();
    else if (a == "--no-passes") o.passes = false;
    else if (a == "--savings") {
      const QString v = next();
      // Any word other than on, off or ab leaves the mode as it was and clears ab.
      o.ab = v == "ab";
      if (v == "on") o.savings = render_surface::savings_mode::on;
      if (v == "off") o.savings = render_surface::savings_mode::off;
    }
    else if (a == "--size") {
      const QStringList wh = next().split('x');
      // Without exactly two parts the default size stays. A part that isn't a number becomes 0 and
      // then 16, so "800xabc" gives 800 x 16.
      if (wh.size() == 2) o.size = QSize(std::max(16, wh[0].toInt()), std::max(16, wh[1].toInt()));
    }
  }
  return o;
}

// Fills the world with the whole test scene. Only the materials, exhibits and sprites draw random
// numbers, and the sprites come last, so changing the number of lamps, labels or sprites leaves
// every exhibit where it was.
void build_hall(world3d& w, const options& o) {
  // The fixed seed repeats the same scene on each run, which keeps the figures comparable. A draw
  // added or moved shifts all the draws after it and so changes the scene being measured.
  QRandomGenerator rng(20261231);
  auto uni = [&](double lo, double hi) { return float(lo + (hi - lo) * rng.generateDouble()); };
  environment& env = w.env;
  env.background = environment::background_kind::sky;
  env.tonemap = environment::tonemap_kind::filmic;
  env.ambient_colour = QColor(255, 255, 255);
  env.ambient_energy = 0.35f;
  env.msaa_samples = o.msaa;
  env.shadows_enabled = o.shadows;
  env.shadow_map_size = o.shadow_size;
  env.shadow_distance = 40;

  node3d* hall = new node3d("MuseumHall", w.root());
  auto floor_mat = standard_material::make(QColor("#8a8f99"), 0.0f, 0.8f);
  floor_mat->albedo_texture = std::make_shared<texture>(texture::seamless_noise(
      128, 8, 3, 5, {{0, QColor("#b8bcc4")}, {1, QColor("#e6e8ec")}}));
  floor_mat->uv_scale = 15.0f;  // 4 m tiles
  auto* floor = new mesh_instance(primitive_mesh::plane(60, 60), floor_mat, hall);
  floor->set_name("Floor");
  auto wall_mat = standard_material::make(QColor("#d8d2c4"), 0, 0.9f);
  auto wall = primitive_mesh::box({60, 8, 0.4f});
  for (int i = 0; i < 4; ++i) {
    auto* wm = new mesh_instance(wall, wall_mat, hall);
    wm->set_rotation(QQuaternion::fromAxisAndAngle(0, 1, 0, 90.0f * i));
    // One position is turned with the wall's own rotation: i = 0 stands at z = -30, i = 1 at x =
    // -30, and so on round the edge of the 60 m floor. The height 4 is half the wall's 8, so its
    // foot is at 0.
    wm->set_position(wm->rotation().rotatedVector({0, 4, -30}));
  }

  const QColor palette[] = {"#39c9d5", "#f3b75a", "#dbe6f4", "#e05a47", "#6bd46b", "#8c6bd4",
                            "#d46bb0", "#5a8ce0", "#c9c239", "#ffffff", "#704833", "#26364e"};
  std::vector<material_ptr> mats;
  for (const QColor& c : palette) mats.push_back(standard_material::make(c, uni(0, 0.6), uni(0.3, 0.9)));

  struct kind {
    mesh_ptr m;
    int count;
  };
  // The counts add up to 490; with the floor and four walls that makes 495 mesh instances. Copies
  // of a kind share one mesh.
  const kind kinds[] = {
      {primitive_mesh::box({1, 1, 1}), 200},
      {primitive_mesh::sphere(0.5f, 24, 12), 80},
      {primitive_mesh::cylinder(0.4f, 0.4f, 1.2f, 32), 100},
      {primitive_mesh::torus(0.3f, 0.6f), 30},
      {primitive_mesh::capsule(0.3f, 1.4f), 50},
      {primitive_mesh::cylinder(0.0f, 0.5f, 1.0f, 32), 30},
  };
  int placed = 0;
  for (const kind& k : kinds)
    for (int i = 0; i < k.count; ++i) {
      auto* mi = new mesh_instance(k.m, mats[size_t(rng.bounded(int(mats.size())))], hall);
      mi->set_name(QStringLiteral("Exhibit%1").arg(placed++));
      const float s = uni(0.5, 1.6);
      mi->set_scale({s, s, s});
      // The height follows the scale, so larger exhibits are placed higher: s = 1.6 puts the
      // origin at 0.96. The 27 m limit keeps the origins 3 m inside the walls at 30.
      mi->set_position({uni(-27, 27), s * 0.6f, uni(-27, 27)});
      mi->set_rotation_euler({0, uni(0, 6.283), 0});
    }

  auto* sun = new directional_light("Sun", w.root());
  sun->set_rotation_euler({qDegreesToRadians(-50.0f), qDegreesToRadians(-30.0f), 0});
  sun->shadow = true;
  sun->energy = 1.2f;
  for (int i = 0; i < o.lights; ++i) {
    auto* p = new point_light(QStringLiteral("Lamp%1").arg(i), w.root());
    // Lamps advance 6 m in x and alternate between two rows; the default eight run from x = -21 to
    // x = 21.
    p->set_position({float(-21 + 6 * i), 3.5f, float((i % 2) ? 12 : -12)});
    // The 12 is the length of palette and has to change with it, or the index could pass the end.
    p->colour = palette[size_t(i) % 12];
    p->energy = 1.5f;
    p->range = 10;
  }
  for (int i = 0; i < o.labels; ++i) {
    auto* l = new label3d(QStringLiteral("Station %1\nScience exhibit").arg(i + 1), hall);
    l->set_font_size(30);
    l->set_outline_size(5);
    l->pixel_size = 0.014f;
    l->set_colour(QColor("#d7eff4"));
    // Ten labels to a row; the integer division i / 10 picks the row. Label 37 is in column 7 of
    // row 3, at x = 13.5 and z = 11.
    l->set_position({float(-25 + (i % 10) * 5.5), 2.6f, float(-22 + (i / 10) * 11)});
  }
  auto* sprites = new multi_mesh_instance("SpriteField", w.root());
  sprites->mesh_resource = primitive_mesh::plane(1, 1);
  sprites->material_override = shader_material::additive_sprite(4.5f, 1.9f);
  sprites->set_instance_count(o.sprites);
  for (int i = 0; i < o.sprites; ++i) {
    QMatrix4x4 m;
    m.translate(uni(-28, 28), uni(5, 7.5), uni(-28, 28));
    m.scale(uni(0.2, 0.6));
    sprites->set_instance_transform(i, m);
    sprites->set_instance_colour(i, {uni(0.5, 1), uni(0.6, 1), 1, uni(0.4, 0.9)});
  }
}
} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const options o = parse(app.arguments());
  render_surface surface;
  surface.set_savings(o.savings);
  surface.resize(o.size);
  surface.show();
  QElapsedTimer wait;
  wait.start();
  // Drawing starts once the window is exposed, but after 5 s the loop gives up and goes on, so a
  // platform that never exposes it can't hang the bench.
  while (!(surface.windowHandle() && surface.windowHandle()->isExposed()) && wait.elapsed() < 5000)
    app.processEvents(QEventLoop::AllEvents, 20);
  world3d& w = *surface.world();
  build_hall(w, o);
  auto* cam = new camera3d("Camera", w.root());
  cam->fov = 50;
  w.set_camera(cam);
  // The view depends on the frame number alone, so equal numbers give equal pictures. At 0.01
  // radians a frame, the default 300 frames cover about 3 radians, a little under half the circle.
  auto place_camera = [&](int frame) {
    const float a = float(frame) * 0.01f;
    cam->set_position({std::cos(a) * 18, 5.5f, std::sin(a) * 18});
    cam->look_at({0, 1, 0});
  };
  // Warm-up: uploads, program compiles, label images.
  for (int i = 0; i < 10; ++i) {
    place_camera(i);
    surface.draw_now();
  }
  // Asked only after the warm-up draws, and before timing, so that a failed renderer ends the run
  // with status 1 instead of printing figures.
  if (!surface.is_ready()) {
    std::fprintf(stderr, "render_bench: no usable GL: %s\n", qPrintable(surface.renderer_error()));
    return 1;
  }
  std::vector<double> times, plain_times;
  times.reserve(size_t(o.frames));
  for (int i = 0; i < o.frames; ++i) {
    place_camera(i);
    // Both draws of a pair use the same camera position. The second leaves the savings on, so the
    // statistics and the pass times below describe drawing with them.
    if (o.ab) {
      // Without the savings first, so that each pair meets the same moment of the machine.
      surface.set_savings(render_surface::savings_mode::off);
      plain_times.push_back(surface.draw_now());
      surface.set_savings(render_surface::savings_mode::on);
    }
    times.push_back(surface.draw_now());
    // Runs between draws, outside the times that draw_now returns.
    if (i % 30 == 0) app.processEvents();
  }
  // Read before the pass timing below, whose extra draws would replace the last timed frame's
  // numbers.
  const gl_renderer::frame_stats st = surface.last_stats();
  const frame_figures figures = frame_figures_of(times);
  const double median = figures.median;
  const double p95 = figures.p95;
  std::printf("render_bench %dx%d msaa %d shadows %s (%d px): %d frames\n", o.size.width(),
              o.size.height(), o.msaa,
              o.shadows ? "on" : "off", o.shadow_size, o.frames);
  long long scene_triangles = 0;
  int scene_instances = 0;
  // Walks the whole tree with its own stack and counts every mesh instance that has a mesh, in
  // view or not, as a total to set beside the last frame's drawn and culled counts.
  std::vector<node3d*> stack{w.root()};
  while (!stack.empty()) {
    node3d* n = stack.back();
    stack.pop_back();
    if (auto* mi = qobject_cast<mesh_instance*>(n); mi && mi->mesh_resource) {
      scene_triangles += mi->mesh_resource->primitive_count();
      ++scene_instances;
    }
    for (node3d* c : n->children()) stack.push_back(c);
  }
  std::printf("  GL: %s\n", qPrintable(surface.gl_renderer_name()));
  std::printf("  scene: %lld triangles in %d mesh instances\n", scene_triangles, scene_instances);
  std::printf("  last frame: %lld triangles, %d draw calls, %d instances, %d culled\n",
              st.triangles, st.draw_calls, st.instances, st.culled);
  std::printf("  median %.2f ms  p95 %.2f ms%s  (goal: median < 16.7 ms)\n", median, p95,
              surface.savings_active() ? " with the software savings" : "");
  if (o.ab) {
    const frame_figures plain = frame_figures_of(plain_times);
    const double pm = plain.median;
    // The ratio is plain over saved: 20 ms against 10 ms prints 2.00 x, and a value below 1 means
    // the savings cost time.
    std::printf("  median %.2f ms  p95 %.2f ms  without them (%.2f x)\n", pm, plain.p95,
                pm / median);
  }
  if (o.passes) {
    pass_report report;
    surface.set_pass_timing(true);
    // Frame numbers carry on from the timed run, so the camera continues its circle. The report
    // takes its figures from the surface after each draw, before the next one. With the minimum of
    // 10 frames, 3 are drawn here.
    for (int i = 0; i < o.frames / 3; ++i) {
      place_camera(o.frames + i);
      surface.draw_now();
      report.add(surface);
    }
    surface.set_pass_timing(false);
    report.print("  ");
  }
  // Taken last, so the camera stands where the final loop left it: frame 399 by default, frame 299
  // with --no-passes.
  if (!o.shot.isEmpty()) surface.grabFramebuffer().save(o.shot);
  return 0;
}
