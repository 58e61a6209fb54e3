// hub_bench: builds the hub exactly as the game does (world_view with the hub installed) and
// draws it at 1280 x 720 through a render surface from several standpoints, timing each frame to
// glFinish. The camera sways a little around each standpoint so culling and sorting work as they
// do while walking.
//   hub_bench [--frames N] [--size WxH] [--shots DIR] [--views spawn,campus,roof,summit,...]
//             [--msaa N] [--no-shadows] [--no-captions] [--no-walkers] [--no-passes]
//             [--savings on|off|ab]
// The view's own settings are the default (multisampling 2, 1024-pixel shadow map) with the ten
// walking professionals walking their routes (a frame loop runs their physics at 60 Hz between
// frames, as in the game); the switches show what each costs. As in the game, multisampling is
// skipped on software GL unless --msaa asks for it.
// With --shots, one PNG per view is written to DIR (the views are listed below). After the
// timed frames of each view, a third as many frames are drawn again with each pass finished on
// its own, and the mean time of each pass is printed (--no-passes leaves that out).
// The renderer's software savings follow the GL (on for llvmpipe); --savings on or off forces
// them, and --savings ab draws every other frame without them and prints both figures, so
// that a busy machine weighs on both alike.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/common/frame_times.h"
#include "bench/common/pass_report.h"
#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"
#include "engine/core/node_groups.h"
#include "engine/render/camera3d.h"
#include "engine/render/visual_instance3d.h"
#include "tests/support/still_player.h"
#include "engine/render/render_surface.h"
#include "world/campus_walker.h"
#include "world/campus_walker_spawn.h"
#include "world/hub_layout.h"
#include "world/player_body.h"
#include "world/hub_world.h"
#include "world/world_view.h"

namespace {

// The player as far as the view needs it in the bench: a body node with an eye camera, placed by
// hand at each standpoint. With it the view runs its walking frame step for real (captions shrink
// near the eye, the door opens when the player is near it, the eye is the active camera).
using bench_player = still_player;

struct standpoint {
  const char* name;
  QVector3D eye;
  QVector3D look;
};

// Eyes stand 1.6 m above the walking surface.
const standpoint VIEWS[] = {
    // The player's spawn just inside the door, facing into the hall (yaw -0.15).
    {"spawn", {-2.3f, 1.45f, 8.6f}, {-2.3f + 10 * std::sin(0.15f), 1.2f, 8.6f - 10 * std::cos(0.15f)}},
    // On the main walk looking back at the museum entrance.
    {"campus", {1.5f, 1.45f, 36.0f}, {0.0f, 2.0f, 12.0f}},
    // From the campus toward the bridge and the mountain.
    {"campus_bridge", {-3.0f, 1.45f, 22.0f}, {0.0f, 6.0f, 70.0f}},
    // On the roof deck, by the stair's landing, looking over the terrace.
    {"roof", {8.5f, 6.85f, 8.5f}, {-2.0f, 6.0f, -6.0f}},
    // At the summit, looking back toward the campus and the museum.
    {"summit", {0.0f, 16.1f, 106.0f}, {0.0f, 4.0f, 30.0f}},
    // From the lawn up the rooftop stair.
    {"stair", {12.75f, 1.45f, 33.0f}, {12.75f, 4.0f, 12.0f}},
    // An overview from above the campus.
    {"overview", {34.0f, 30.0f, 62.0f}, {0.0f, 2.0f, 20.0f}},
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  int frames = 120;
  QSize size(1280, 720);
  QString shots;
  QStringList wanted = {"spawn", "campus"};
  int msaa = -1;
  bool shadows = true, captions = true, walkers = true, passes = true, ab = false;
  render_surface::savings_mode savings = render_surface::savings_mode::automatic;
  for (int i = 1; i < args.size(); ++i) {
    auto next = [&]() { return i + 1 < args.size() ? args[++i] : QString(); };
    if (args[i] == "--frames") frames = std::max(10, next().toInt());
    else if (args[i] == "--shots") shots = next();
    else if (args[i] == "--views") wanted = next().split(',', Qt::SkipEmptyParts);
    else if (args[i] == "--msaa") msaa = std::clamp(next().toInt(), 0, 8);
    else if (args[i] == "--no-shadows") shadows = false;
    else if (args[i] == "--no-captions") captions = false;
    else if (args[i] == "--no-walkers") walkers = false;
    else if (args[i] == "--no-passes") passes = false;
    else if (args[i] == "--savings") {
      const QString v = next();
      ab = v == "ab";
      if (v == "on") savings = render_surface::savings_mode::on;
      if (v == "off") savings = render_surface::savings_mode::off;
    }
    else if (args[i] == "--size") {
      const QStringList wh = next().split('x');
      if (wh.size() == 2) size = QSize(std::max(16, wh[0].toInt()), std::max(16, wh[1].toInt()));
    }
  }
  if (!shots.isEmpty()) QDir().mkpath(shots);

  launch_options options;
  options.test_mode = true;
  launch_options::set_current(options);
  frame_loop loop;  // before the view: the walkers join the current loop
  world_view view;
  QObject::connect(&loop, &frame_loop::frame_step, &view, &world_view::process);
  bench_player* player = nullptr;
  hub_hooks hooks;
  hooks.make_explorer = [&player](world_view&) -> player_body* {
    player = new bench_player(QStringLiteral("Explorer"), QStringLiteral("Bench"));
    player->eye()->fov = 70.0f;
    return player;
  };
  if (walkers) hooks.build_campus_walkers = &campus_walker_spawn::build_campus_walkers;
  hub_world::install(view, hooks);
  view.start();  // shows the hub
  view.set_control_size(size);
  if (msaa >= 0) view.viewport->env.msaa_samples = msaa;
  if (!shadows) view.viewport->env.shadows_enabled = false;
  if (!captions)
    for (const auto& c : view.captions)
      if (c) c->set_visible(false);

  render_surface surface;
  surface.set_savings(savings);
  surface.set_skip_multisample_on_software(msaa < 0);
  surface.set_world(view.viewport);
  surface.resize(size);
  surface.show();
  QElapsedTimer wait;
  wait.start();
  while (!(surface.windowHandle() && surface.windowHandle()->isExposed()) && wait.elapsed() < 5000)
    app.processEvents(QEventLoop::AllEvents, 20);

  if (!player) {
    std::fprintf(stderr, "hub_bench: the hub made no player\n");
    return 1;
  }
  view.viewport->set_camera(player->eye());

  const QList<campus_walker*> people =
      node_groups::shared().members_of_type<campus_walker>(QStringLiteral("campus_visitors"));
  if (qEnvironmentVariableIsSet("NO_WALKER_SHADOW"))
    for (campus_walker* w : people) {
      QList<node3d*> stack{w};
      while (!stack.isEmpty()) {
        node3d* n = stack.takeLast();
        if (auto* v = qobject_cast<visual_instance3d*>(n)) v->cast_shadow = false;
        for (node3d* c : n->children()) stack.append(c);
      }
    }
  std::printf("hub_bench %dx%d, %d frames per view, msaa %d%s, shadows %s, %d captions, %d pick "
              "entries, %d walkers\n",
              size.width(), size.height(), frames, view.viewport->env.msaa_samples,
              msaa < 0 ? " (skipped on software GL, as in the game)" : "",
              view.viewport->env.shadows_enabled ? "on" : "off", int(view.captions.size()),
              int(view.pickables.size()), int(people.size()));
  for (const standpoint& s : VIEWS) {
    if (!wanted.contains(QString::fromLatin1(s.name))) continue;
    auto place = [&](int frame) {
      const float sway = 0.25f * std::sin(float(frame) * 0.05f);
      const QVector3D side = QVector3D::crossProduct(s.look - s.eye, QVector3D(0, 1, 0)).normalized();
      player->stand(s.eye, s.look + side * sway * 4.0f);
      // The walkers' physics steps, then the frame step: sky centring, door, captions, arm.
      loop.advance(1.0 / 60.0);
    };
    // Walkers within 30 m in front of the eye, summed over the measured frames.
    auto walkers_in_view = [&] {
      const QVector3D forward = (s.look - s.eye).normalized();
      int n = 0;
      for (campus_walker* w : people) {
        const QVector3D rel = w->position_now() - s.eye;
        if (rel.length() < 30.0f && QVector3D::dotProduct(rel.normalized(), forward) > 0.6f) ++n;
      }
      return n;
    };
    // One second first: uploads, shader compiles, label images, and the door settling (it
    // slides while the player is near it, which redraws the shadow map).
    for (int i = 0; i < 60; ++i) {
      place(i);
      surface.draw_now();
    }
    if (!surface.is_ready()) {
      std::fprintf(stderr, "hub_bench: no usable GL: %s\n", qPrintable(surface.renderer_error()));
      return 1;
    }
    std::vector<double> times, plain_times;
    int seen = 0, still_redraws = 0, shadow_draws = 0;
    long long copied = 0;
    for (int i = 0; i < frames; ++i) {
      place(i);
      if (ab) {
        // Without the savings first, so that each pair meets the same moment of the machine.
        surface.set_savings(render_surface::savings_mode::off);
        plain_times.push_back(surface.draw_now());
        surface.set_savings(render_surface::savings_mode::on);
      }
      times.push_back(surface.draw_now());
      seen += walkers_in_view();
      still_redraws += surface.last_stats().shadow_still_redraws;
      shadow_draws += surface.last_stats().shadow_draws;
      copied += surface.last_stats().shadow_copied_texels;
      if (i % 30 == 0) app.processEvents();
    }
    const auto& st = surface.last_stats();
    const frame_figures f = frame_figures_of(times);
    const double m = f.median;
    std::printf("  %-14s median %6.2f ms  p95 %6.2f ms  | %lld triangles, %d draw calls, %d culled, "
                "%d occluded, %d coarse, %d lights, %.1f walkers in view%s\n",
                s.name, m, f.p95, st.triangles, st.draw_calls, st.culled, st.occluded, st.coarse,
                int(surface.last_stats().point_lights), double(seen) / frames,
                surface.savings_active() ? ", software savings" : "");
    if (ab) {
      const frame_figures plain = frame_figures_of(plain_times);
      const double pm = plain.median;
      std::printf("  %-14s median %6.2f ms  p95 %6.2f ms  without the software savings "
                  "(%.2f x)\n",
                  "", pm, plain.p95, pm / m);
    }
    std::printf("  %-14s shadow map of still casters redrawn in %d of %d frames; per frame %.0f "
                "shadow draws, %.0f texels copied under moving casters\n",
                "", still_redraws, frames, double(shadow_draws) / frames, double(copied) / frames);
    if (passes) {
      pass_report report;
      surface.set_pass_timing(true);
      for (int i = 0; i < frames / 3; ++i) {
        place(frames + i);
        surface.draw_now();
        report.add(surface);
      }
      surface.set_pass_timing(false);
      report.print("                 ");
    }
    if (!shots.isEmpty()) {
      place(0);
      surface.draw_now();
      surface.grabFramebuffer().save(QDir(shots).filePath(QString::fromLatin1(s.name) + ".png"));
    }
  }
  std::printf("  (goal: median < 8 ms and p95 < 16.7 ms on each view)\n");
  return 0;
}
