// Physics benchmark. First one player and ten stand-in walkers on a campus-like floor: the mean
// and 95th-percentile microseconds per physics step for all eleven, with and without the game's
// per-step probes (step tests, ground rays, camera boom), and a hash of the final positions that
// must not change between runs. Then the real thing: the ten walking professionals with their
// whole walker logic and the explorer on the real hub's colliders (hub_walkers_run), with the
// detour search's work per physics frame.
#include "bench_campus.h"
#include "bench_walker.h"
#include "hub_walkers_run.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QtGlobal>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QList<QList<QVector3D>> routes() {
  return {
      // Up the stair ramp to the roof and back.
      {{0.8f, -0.2f, 29},
       {12.75f, -0.2f, 30},
       {12.75f, 5.25f, 9},
       {9.5f, 5.25f, 9},
       {0, 5.25f, 0},
       {9.5f, 5.25f, 9},
       {12.75f, 5.25f, 9},
       {12.75f, -0.2f, 30}},
      // Round the lawn, past benches and the solar garden.
      {{0.8f, -0.2f, 29}, {-20, -0.2f, 28}, {-22, -0.2f, 40}, {20, -0.2f, 42}, {22, -0.2f, 20}},
      // Up and down the flight of box steps.
      {{-30, -0.2f, 24}, {-30, 0.36f, 13}, {-29, 0.36f, 12}, {-30, 0.36f, 13}},
      // Close along the boundary walls.
      {{40, -0.2f, 30}, {47.2f, -0.2f, 40}, {30, -0.2f, 47.2f}, {40, -0.2f, 30}},
      // Between the pillars at the museum door and along the front wall.
      {{0, -0.2f, 20}, {0, -0.2f, 11.5f}, {-15, -0.2f, 12}, {9, -0.2f, 12.5f}},
  };
}

struct figures {
  double mean_us = 0;
  double p95_us = 0;
  double max_us = 0;
  QByteArray hash;
};

figures run(bool probes, int hz, int steps) {
  bench_campus campus;
  const QList<QList<QVector3D>> paths = routes();
  std::vector<std::unique_ptr<bench_walker>> people;
  people.push_back(std::make_unique<bench_walker>(campus.space, paths[1], true, 3.2f, 0.2f));
  for (int i = 0; i < 10; ++i) {
    QList<QVector3D> route = paths[size_t(i) % paths.size()];
    std::rotate(route.begin(), route.begin() + (i / int(paths.size())) % route.size(), route.end());
    const float pace = 1.15f + float(i % 4) * 0.15f;
    people.push_back(std::make_unique<bench_walker>(campus.space, route, false, pace, 0.2f));
  }
  const float dt = 1.0f / float(hz);
  std::vector<double> samples;
  samples.reserve(size_t(steps));
  QElapsedTimer timer;
  for (int s = 0; s < steps; ++s) {
    timer.start();
    campus.space.begin_step();
    for (auto& person : people) person->step(dt, probes);
    samples.push_back(double(timer.nsecsElapsed()) / 1000.0);
  }
  figures f;
  for (double v : samples) f.mean_us += v;
  f.mean_us /= double(samples.size());
  std::vector<double> sorted = samples;
  std::sort(sorted.begin(), sorted.end());
  f.p95_us = sorted[size_t(double(sorted.size() - 1) * 0.95)];
  f.max_us = sorted.back();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (auto& person : people) {
    const QVector3D p = person->body().position();
    const float xyz[3] = {p.x(), p.y(), p.z()};
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(xyz), sizeof xyz));
  }
  f.hash = hash.result().toHex().left(16);
  {
    std::printf("%s world: %d lawn triangles, %d static bodies, %zu movers\n",
                probes ? "with probes," : "motion only,", campus.triangle_count(),
                campus.body_count(), people.size());
    for (size_t i = 0; i < people.size(); ++i) {
      const QVector3D p = people[i]->body().position();
      std::printf("  %s %zu ends at (%.2f, %.2f, %.2f)\n", i == 0 ? "player" : "walker", i,
                  double(p.x()), double(p.y()), double(p.z()));
    }
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  // The hub's labels and textures need a GUI application; no window is ever shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int hz = 60;
  const int steps = 60 * 120;  // two minutes of play
  const figures probes = run(true, hz, steps);
  const figures motion = run(false, hz, steps);
  const figures again = run(true, hz, steps);
  std::printf("physics step, 1 player + 10 walkers, %d steps at %d Hz\n", steps, hz);
  std::printf("  with probes:  mean %.1f us  p95 %.1f us  max %.1f us  (goal: under 500 us)\n",
              probes.mean_us, probes.p95_us, probes.max_us);
  std::printf("  motion only:  mean %.1f us  p95 %.1f us  max %.1f us\n", motion.mean_us,
              motion.p95_us, motion.max_us);
  std::printf("  determinism:  %s %s\n", probes.hash.constData(),
              probes.hash == again.hash ? "(same on a second run)" : "(DIFFERS on a second run)");

  const int hub_steps = 60 * 300;  // five minutes of play
  std::printf("hub walkers, the explorer and the ten professionals, %d steps at %d Hz:\n", hub_steps,
              hz);
  const hub_walkers_figures hub = run_hub_walkers(hz, hub_steps);
  std::printf("  physics step with walker logic, all %d:  mean %.1f us  p95 %.1f us  max %.1f us  "
              "(bar: mean under 500 us, goal under 250 us)\n",
              hub.walkers + 1, hub.mean_us, hub.p95_us, hub.max_us);
  std::printf("  detour search: at most %d steps in a physics frame (limit %d); working in %d "
              "frames, mean %.1f us, max %.1f us per frame (goal under 300 us)\n",
              hub.max_expansions, 12, hub.frames_searching, hub.search_mean_us, hub.search_max_us);
  std::printf("  ten detours asked at once: served in %d frames, at most %d steps a frame, mean %.1f "
              "us, max %.1f us per frame (goal under 300 us); %d found a way\n",
              hub.forced_frames, hub.forced_max_expansions, hub.forced_mean_us, hub.forced_max_us,
              hub.forced_paths);
  return probes.hash == again.hash ? 0 : 1;
}
