// galaxy_bench: the real galaxy studio (desktop layout and counts: 22,000 stars, 950 dust
// clouds, 2 glow sprites, 2,200 sky points) drawn at 1280 x 720, each galaxy from the
// "Overview" and the "Core" viewpoints, every frame timed to glFinish. The camera turns a little
// from frame to frame, as it does while flying.
//   galaxy_bench [--frames N] [--size WxH] [--galaxies 0,1,...] [--shots DIR] [--mobile]
//                [--fields stars,dust,glow,sky] [--no-tonemap-pass]
// --fields draws only the named fields and --no-tonemap-pass writes straight to an 8-bit target
// (the picture is then not tone mapped): they show what each part costs.
// Prints the machine's load average with the figures (the frame time depends on it), and per
// view the processor time a frame takes over all threads ("cpu"), which shows the work done.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QWindow>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/render/mesh_instance.h"
#include "engine/render/viewport_widget.h"
#include "world/galaxy_sprites.h"
#include "world/galaxy_studio.h"

namespace {

// Processor time of the whole process (all of the software rasteriser's threads), in ms: how
// much work a frame is, which a busy machine disturbs far less than the wall-clock time.
double process_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

QString load_average() {
  QFile f(QStringLiteral("/proc/loadavg"));
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("unknown");
  return QString::fromLatin1(f.readAll()).trimmed();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  int frames = 120;
  QSize size(1280, 720);
  QString shots;
  bool mobile = false;
  QList<int> galaxies = {0, 1, 2, 3, 4, 5, 6};
  QStringList fields = {"stars", "dust", "glow", "sky"};
  bool tonemap_pass = true;
  for (int i = 1; i < args.size(); ++i) {
    auto next = [&]() { return i + 1 < args.size() ? args[++i] : QString(); };
    if (args[i] == "--frames") frames = std::max(10, next().toInt());
    else if (args[i] == "--shots") shots = next();
    else if (args[i] == "--mobile") mobile = true;
    else if (args[i] == "--no-tonemap-pass") tonemap_pass = false;
    else if (args[i] == "--fields") fields = next().split(',', Qt::SkipEmptyParts);
    else if (args[i] == "--galaxies") {
      galaxies.clear();
      for (const QString& g : next().split(',', Qt::SkipEmptyParts))
        galaxies << std::clamp(g.toInt(), 0, galaxy_generator::GALAXY_COUNT - 1);
    } else if (args[i] == "--size") {
      const QStringList wh = next().split('x');
      if (wh.size() == 2) size = QSize(std::max(16, wh[0].toInt()), std::max(16, wh[1].toInt()));
    }
  }
  if (!shots.isEmpty()) QDir().mkpath(shots);

  galaxy_studio studio(mobile, nullptr);
  studio.resize(size);
  studio.show();
  QElapsedTimer wait;
  wait.start();
  while (!(studio.windowHandle() && studio.windowHandle()->isExposed()) && wait.elapsed() < 5000)
    app.processEvents(QEventLoop::AllEvents, 20);
  viewport_widget* surface = studio.surface();
  surface->world()->env.tonemap_pass = tonemap_pass;
  const QStringList FIELD_NAMES = {"stars", "dust", "glow", "sky"};

  std::printf("galaxy_bench %dx%d, %d frames per view, %s counts, fields %s, %s, load average %s\n",
              size.width(), size.height(), frames, mobile ? "touch" : "desktop",
              qPrintable(fields.join(',')), tonemap_pass ? "tone-mapping pass" : "8-bit target",
              qPrintable(load_average()));
  std::vector<double> all;
  for (int g : galaxies) {
    studio.select_galaxy(g);
    int instances = 0;
    for (int k = 0; k < studio.generated_fields().size(); ++k) {
      mesh_instance* f = studio.generated_fields()[k];
      if (!f) continue;
      if (!fields.contains(FIELD_NAMES.value(k))) f->set_visible(false);
      if (f->is_visible()) instances += galaxy_sprites::point_count(f);
    }
    for (const char* view : {"Overview", "Core"}) {
      studio.set_destination(QString::fromLatin1(view));
      auto sway = [&](int frame) {
        studio.look_by(QPointF(std::sin(frame * 0.07) * 3.0, std::cos(frame * 0.05) * 1.5));
        studio.process(1.0 / 60.0);
      };
      // Uploads and the program's compile happen in the first frames.
      for (int i = 0; i < 20; ++i) {
        sway(i);
        surface->draw_now();
      }
      if (!surface->is_ready()) {
        std::fprintf(stderr, "galaxy_bench: no usable GL: %s\n",
                     qPrintable(surface->renderer_error()));
        return 1;
      }
      std::vector<double> times, work;
      for (int i = 0; i < frames; ++i) {
        sway(i);
        const double cpu = process_cpu_ms();
        times.push_back(surface->draw_now());
        work.push_back(process_cpu_ms() - cpu);
        if (i % 30 == 0) app.processEvents();
      }
      all.insert(all.end(), times.begin(), times.end());
      std::sort(times.begin(), times.end());
      std::sort(work.begin(), work.end());
      const auto& st = surface->last_stats();
      std::printf("  %d %-20s %-8s median %6.2f ms  p95 %6.2f ms  cpu %6.1f ms | %d sprites, %d draws\n",
                  g, qPrintable(studio.GALAXIES[g]), view, times[times.size() / 2],
                  times[std::min(times.size() - 1, size_t(double(times.size()) * 0.95))],
                  work[work.size() / 2], instances, st.draw_calls);
      if (!shots.isEmpty()) {
        studio.set_destination(QString::fromLatin1(view));
        studio.process(1.0 / 60.0);
        surface->draw_now();
        studio.grab().save(QDir(shots).filePath(QStringLiteral("galaxy_%1_%2.png").arg(g).arg(view)));
      }
    }
  }
  std::sort(all.begin(), all.end());
  if (!all.empty())
    std::printf("  all views: median %.2f ms, p95 %.2f ms (bar: median < 16.7 ms; goal < 8 ms)\n",
                all[all.size() / 2], all[std::min(all.size() - 1, size_t(double(all.size()) * 0.95))]);
  std::printf("  load average after: %s\n", qPrintable(load_average()));
  return 0;
}
