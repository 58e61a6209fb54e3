// xr_bench: the headset's cost per frame. A world view with the hub (a stand-in player placed
// by hand) is switched to XR against a simulated runtime (stereo, 1440 x 1600 per eye); each
// frame runs the view's frame step (the XR step: the rig, two beam rays, the player's jump
// test) and draws both eyes with xr_eye_renderer, timed to glFinish.
//   xr_bench [--frames N] [--scales 1,0.5] [--views hub,lab]
#include <QApplication>
#include <QElapsedTimer>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/common/frame_times.h"
#include "engine/render/world3d.h"
#include "engine/xr/simulated_xr_interface.h"
#include "engine/xr/xr_eye_renderer.h"
#include "engine/xr/xr_registry.h"
#include "tests/support/still_player.h"
#include "world/hub_world.h"
#include "world/world_view.h"
#include "world/xr_layer.h"

// Sets up the GL context, the simulated runtime and the view in that order, then prints one row
// for each pair of view and scale. The frame step and the drawing of the eyes are timed apart, so
// a row shows which of them takes the time. Without a GL context it ends with status 1.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  int frames = 60;
  QList<float> scales = {1.0f, 0.5f};
  QStringList wanted = {"hub", "lab"};
  for (int i = 1; i < args.size(); ++i) {
    auto next = [&]() { return i + 1 < args.size() ? args[++i] : QString(); };
    if (args[i] == "--frames") frames = std::max(10, next().toInt());
    else if (args[i] == "--views") wanted = next().split(',', Qt::SkipEmptyParts);
    else if (args[i] == "--scales") {
      scales.clear();
      // Text that isn't a number reads as 0 and is raised to 0.1. An empty list leaves no scales,
      // and then no rows are printed.
      for (const QString& s : next().split(',', Qt::SkipEmptyParts)) scales << std::clamp(s.toFloat(), 0.1f, 1.0f);
    }
  }
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  QOffscreenSurface surface;
  surface.setFormat(format);
  surface.create();
  QOpenGLContext gl;
  gl.setFormat(format);
  // The context stays current until the end of main, since the eye drawing and glFinish in the
  // loop need it.
  if (!gl.create() || !gl.makeCurrent(&surface)) {
    std::fprintf(stderr, "xr_bench: no OpenGL context\n");
    return 1;
  }

  simulated_xr_interface runtime(nullptr, QStringLiteral("OpenXR"));
  // The registry is handed the address of a local object, so the matching remove has to come
  // before main returns.
  xr_registry::add(&runtime);
  runtime.initialize();
  runtime.set_main_view_output(true);

  world_view view;
  hub_hooks hooks;
  // Must be set before install receives the hooks. This player stays where teleport_player puts
  // it, which keeps the view the same from run to run.
  hooks.make_explorer = [](world_view&) -> player_body* { return new still_player(QStringLiteral("Explorer")); };
  hub_world::install(view, hooks);
  view.start();
  view.configure_immersive_xr();
  view.teleport_player(QVector3D(-2.3f, 0, 8.6f), -0.15f);

  xr_eye_renderer eyes;
  std::printf("xr_bench: %d frames per row, recommended eye %dx%d, 2 eyes\n", frames,
              runtime.recommended_render_size().width(), runtime.recommended_render_size().height());
  for (const QString& where : wanted) {
    // Any name other than lab shows the hub, though its row carries the name as given.
    if (where == "lab") {
      view.show_activity(QStringLiteral("biology_lab"));
      view.make_biology_lab_spawn();
    } else {
      view.show_activity(QStringLiteral("hub"));
      // Placed again for each hub row group, because a lab before it may have moved the player.
      view.teleport_player(QVector3D(-2.3f, 0, 8.6f), -0.15f);
    }
    for (float scale : scales) {
      eyes.render_scale = scale;
      std::vector<double> step_ms, eye_ms;
      // The scale is set before these untimed frames, so work caused by a new eye size falls among
      // them too.
      for (int i = -20; i < frames; ++i) {  // 20 frames first: uploads and label images
        xr_pose head;
        head.valid = true;
        head.position = QVector3D(0, 1.6f, 0);
        // Turns the head up to 8 degrees either way, one full swing in about 126 frames. It
        // depends on i alone, so each row sees the same poses.
        head.orientation = QQuaternion::fromAxisAndAngle(0, 1, 0, 8.0f * std::sin(i * 0.05f));
        runtime.sim_head(head);
        // Passes the new head pose on before the view's step, and outside both timings.
        runtime.process_frame();
        QElapsedTimer t;
        t.start();
        view.process(1.0 / 60.0);
        const double step = t.nsecsElapsed() / 1e6;
        t.restart();
        xr_scene_layer layer;
        layer.world = view.viewport.get();
        // Read after the view's step, so the eyes are drawn from where the rig stands in this
        // frame.
        layer.world_from_play_space = view.xr->xr_origin->world_transform();
        eyes.render_and_submit(runtime, {layer});
        // GL calls may return before the work is done; without this wait the time would cover
        // little more than handing the commands over.
        gl.functions()->glFinish();
        if (i >= 0) {
          step_ms.push_back(step);
          eye_ms.push_back(t.nsecsElapsed() / 1e6);
        }
      }
      const frame_figures s = frame_figures_of(step_ms), e = frame_figures_of(eye_ms);
      std::printf("  %-4s eyes %4dx%-4d  both eyes median %7.2f ms  p95 %7.2f ms  | frame step median %5.2f ms  p95 %5.2f ms\n",
                  qPrintable(where), eyes.eye_size().width(), eyes.eye_size().height(), e.median, e.p95,
                  s.median, s.p95);
    }
  }
  std::printf("  (a headset shows 72 to 120 frames a second: both eyes within 8 to 14 ms on its GPU)\n");
  // Done while the context is still current, as freeing GL objects requires.
  eyes.release();
  xr_registry::remove(&runtime);
  gl.doneCurrent();
  return 0;
}
