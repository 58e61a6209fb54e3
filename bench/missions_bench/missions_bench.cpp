// Figures for the guided missions in a running game (offscreen, the real controller): what the
// missions' frame step and the Task card's frame step cost per frame, averaged over 60 s of
// frames (so the once-a-second test is counted), with a studio mission in its studio and the
// Task dialog shown, and with a solar mission on the playground's bench and its task card.
// Prints its figures; never fails.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "app/studio_director.h"
#include "app/world_app.h"
#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"
#include "inventions/guided_missions.h"
#include "inventions/invention_engine.h"
#include "inventions/mission_objective_hud.h"
#include "inventions/solar_build_playground.h"
#include "scenes/game_scenes.h"

namespace {

constexpr double DT = 1.0 / 60.0;
constexpr int FRAMES = 3600;

// Mean microseconds per frame of the missions' and the card's frame steps.
void measure(const char* what, guided_missions& m) {
  QElapsedTimer t;
  qint64 missions_ns = 0, card_ns = 0;
  for (int i = 0; i < FRAMES; ++i) {
    t.start();
    m.process(DT);
    missions_ns += t.nsecsElapsed();
    t.start();
    m.objective_hud->process(DT);
    card_ns += t.nsecsElapsed();
  }
  std::printf("%-44s missions %7.2f us/frame · task card %7.2f us/frame\n", what,
              double(missions_ns) / FRAMES / 1000.0, double(card_ns) / FRAMES / 1000.0);
}

void load_average() {
  QFile f("/proc/loadavg");
  if (f.open(QIODevice::ReadOnly)) std::printf("load average: %s", f.readAll().constData());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir data;
  qputenv("VANTOREL_DATA_DIR", data.path().toUtf8());
  QApplication qt(argc, argv);
  load_average();
  game_scenes::register_all();
  launch_options o;
  o.test_mode = true;
  launch_options::set_current(o);
  frame_loop loop;
  auto app = std::make_unique<world_app>();
  app->set_studio_host(new studio_director(*app));
  app->set_frame_loop(&loop);
  app->resize(1280, 720);
  app->start();
  app->show();
  guided_missions& m = *guided_missions::of(*app);
  measure("no mission, in the hub", m);

  // Every mission before the heart's completed; the heart mission in its studio, not solved.
  QVariantMap done;
  for (const mission_definition& mission : invention_engine::MISSIONS) {
    if (mission.id == QLatin1String("heart_period")) break;
    done.insert(mission.id, true);
  }
  m.data.insert("completed", done);
  m.begin_task("heart_period");
  measure("heart mission in its studio, card hidden", m);
  m.objective_hud->open_task();
  measure("heart mission, Task dialog shown", m);
  m.objective_hud->hide_task_dialog();
  m.fail_active(guided_missions::ABANDONED, false);

  // A solar mission on the bench, wired and running but short of power.
  m.data.insert("completed", QVariantMap());
  m.begin_task("cloudy_lights");
  solar_build_playground& p = *solar_build_playground::of(*app);
  p.connect_ports("panel_out", "pv_in");
  p.connect_ports("battery_out", "battery_in");
  p.connect_ports("load_in", "load_out");
  measure("solar mission on the bench with its card", m);
  load_average();
  app.reset();
  return 0;
}
