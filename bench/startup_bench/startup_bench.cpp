// startup_bench: how long the game takes to show its start-up screen and, for a returning
// player who skips the trailer at once, to show the hub the player can use (the start-up screen
// freed, the hub's next picture drawn). Every run is a fresh process of its own, started by the
// bench, with a data folder holding only a character file (so no session is restored).
//   startup_bench [--runs N] [--mobile-ui]
// Prints each run and the medians; the target is under 1.5 s to the hub on software GL.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QSurfaceFormat>
#include <QTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

#include "app/game_window.h"
#include "app/startup.h"
#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"
#include "engine/render/render_surface.h"
#include "scenes/game_scenes.h"
#include "world/character_profile.h"

namespace {

// Milliseconds since this process started (from the kernel's record of its start), so the
// loading of the program and its libraries counts too.
double since_process_start_ms() {
  QFile stat(QStringLiteral("/proc/self/stat"));
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray text = stat.readAll();
  const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 20) return -1;
  const double ticks = fields[19].toDouble();  // field 22: start time in clock ticks after boot
  const double started_s = ticks / double(sysconf(_SC_CLK_TCK));
  return (double(now.tv_sec) + now.tv_nsec / 1e9 - started_s) * 1000.0;
}

struct first_paint : QObject {
  double at_ms = -1;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && at_ms < 0) at_ms = since_process_start_ms();
    return QObject::eventFilter(watched, event);
  }
};

int child(int argc, char** argv, bool mobile) {
  QSurfaceFormat::setDefaultFormat(render_surface::game_format());
  QApplication app(argc, argv);
  launch_options options;
  options.mobile_ui = mobile;
  launch_options::set_current(options);
  game_scenes::register_all();
  game_window window(options, game_window::opening::startup_screen);
  startup* screen = window.startup_screen();
  first_paint painted;
  screen->installEventFilter(&painted);
  double hub_ms = -1;
  bool skipped = false;
  QObject::connect(window.loop(), &frame_loop::frame_step, &app, [&] {
    // The player skips the trailer as soon as it shows.
    if (!skipped && painted.at_ms >= 0 && window.startup_screen()) {
      skipped = true;
      window.startup_screen()->skip_introduction();
    }
  });
  QObject::connect(&window, &game_window::main_scene_started, &app, [&](world_app* game) {
    auto* surface = game->findChild<render_surface*>(QStringLiteral("WorldViewSurface"));
    if (!surface) return;
    QObject::connect(surface, &render_surface::frame_drawn, &app, [&, surface] {
      if (hub_ms < 0 && !window.startup_screen() && surface->is_ready()) {
        hub_ms = since_process_start_ms();
        // Not from inside the drawing: quitting closes the window.
        QTimer::singleShot(0, &app, &QApplication::quit);
      }
    });
  });
  window.show();
  QTimer::singleShot(30000, &app, &QApplication::quit);
  app.exec();
  std::printf("run first_frame_ms %.1f hub_ms %.1f\n", painted.at_ms, hub_ms);
  return hub_ms > 0 ? 0 : 1;
}

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  bool is_child = false, mobile = false;
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    const QByteArray a(argv[i]);
    if (a == "--child") is_child = true;
    else if (a == "--mobile-ui") mobile = true;
    else if (a == "--runs" && i + 1 < argc) runs = std::max(1, atoi(argv[++i]));
  }
  if (is_child) return child(argc, argv, mobile);

  QCoreApplication app(argc, argv);
  std::vector<double> first, hub;
  for (int r = 0; r < runs; ++r) {
    QTemporaryDir data;
    character_profile player;  // a returning player: straight to loading once the trailer goes
    player.variant = "female";
    player.name = "Bench";
    player.save(data.filePath(character_profile::file_name()));
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VANTOREL_DATA_DIR", data.path());
    run.setProcessEnvironment(env);
    QStringList args{"--child"};
    if (mobile) args << "--mobile-ui";
    run.start(QCoreApplication::applicationFilePath(), args);
    run.waitForFinished(60000);
    const QByteArray out = run.readAllStandardOutput();
    double f = -1, h = -1;
    if (std::sscanf(out.constData(), "run first_frame_ms %lf hub_ms %lf", &f, &h) != 2 || h < 0) {
      std::printf("run %d failed: %s\n", r + 1, out.constData());
      continue;
    }
    std::printf("run %d: first start-up frame %7.1f ms, first usable hub frame %7.1f ms\n", r + 1,
                f, h);
    first.push_back(f);
    hub.push_back(h);
  }
  QFile load(QStringLiteral("/proc/loadavg"));
  const QByteArray loadavg = load.open(QIODevice::ReadOnly) ? load.readAll().trimmed() : "?";
  std::printf("startup_bench%s, %d runs, load average %s\n", mobile ? " (touch layout)" : "",
              int(hub.size()), loadavg.constData());
  std::printf("  median: first start-up frame %.1f ms, first usable hub frame %.1f ms"
              " (goal: hub < 1500 ms)\n",
              median(first), median(hub));
  return hub.empty() ? 1 : 0;
}
