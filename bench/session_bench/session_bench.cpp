// session_bench: the session record keeper on a full game, through the real controller, studio
// director and world view (headless). Every studio has run, every plot holds its 600 samples
// and the progress record has 2,000 entries, which is about the largest record a player makes.
// Prints the record's size, the time of one save (the keeper runs it every 5 s on the main
// loop: build, write .tmp with fsync, check the previous file, rotate, rename) and of the
// start's restore (read, check, probes, re-entering the studio).
//   session_bench [--saves N]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/session_autosave.h"
#include "app/session_record.h"
#include "app/studio_director.h"
#include "app/world_app.h"
#include "engine/core/atomic_store.h"
#include "engine/core/config_file.h"
#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"
#include "engine/core/user_data.h"
#include "scenes/game_scenes.h"

namespace {

struct game {
  std::unique_ptr<frame_loop> loop = std::make_unique<frame_loop>();
  std::unique_ptr<world_app> app;
  studio_director* director = nullptr;
  game() {
    app = std::make_unique<world_app>();
    director = new studio_director(*app);
    app->set_studio_host(director);
    app->set_frame_loop(loop.get());
    app->resize(1280, 720);
    app->start();
  }
  ~game() {
    app.reset();
    loop.reset();
  }
  void frame() {
    loop->advance(1.0 / 60.0);
    QCoreApplication::processEvents();
  }
  session_autosave& keeper() { return *session_autosave::of(*app); }
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

QString loadavg() {
  QFile f("/proc/loadavg");
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString("?");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  int saves = 40;
  const QStringList args = qt.arguments();
  for (int i = 1; i + 1 < args.size(); ++i)
    if (args[i] == "--saves") saves = std::max(1, args[i + 1].toInt());

  QTemporaryDir data;
  qputenv("VANTOREL_DATA_DIR", data.path().toUtf8());
  game_scenes::register_all();
  launch_options::set_current(launch_options());

  std::vector<double> save_ms;
  {
    game g;
    g.frame();  // the (empty) restore
    // Every studio run, with a full plot.
    for (const auto& [id, m] : g.app->models) {
      m->resume();
      m->step_simulation(30.0);
      m->pause();
      if (id == "gears") continue;
      QVariantList plot;
      for (int i = 0; i < 600; ++i)
        plot << QVariant(QVariantList{m->elapsed * i / 600.0, 0.1234567 * i});
      g.app->studio_histories.insert(id, plot);
      g.app->studio_rates.insert(id, 1.5);
    }
    for (int i = 0; i < 2000; ++i) g.app->progress.insert(QString("visited_%1").arg(i), true);
    g.director->enter_activity("solar");
    g.director->toggle_run();
    for (int i = 0; i < saves; ++i) {
      g.frame();
      QElapsedTimer t;
      t.start();
      if (!g.keeper().save_session()) {
        std::fprintf(stderr, "save failed\n");
        return 1;
      }
      save_ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
  }
  const QString file = user_data::path(session_record::FILE_NAME);
  const qint64 bytes = QFileInfo(file).size();

  // The parts of a save: the text of the record, reading a file like it back (what checking the
  // previous file before it becomes the backup costs), and the write with its fsyncs.
  QFile saved(file);
  saved.open(QIODevice::ReadOnly);
  const QString text = QString::fromUtf8(saved.readAll());
  std::vector<double> parse_ms, text_ms, write_ms;
  for (int i = 0; i < 10; ++i) {
    config_file f;
    QElapsedTimer t;
    t.start();
    f.parse(text);
    parse_ms.push_back(double(t.nsecsElapsed()) / 1e6);
    t.restart();
    const QByteArray out = f.to_text();
    text_ms.push_back(double(t.nsecsElapsed()) / 1e6);
    t.restart();
    atomic_store::write(data.path() + "/probe.cfg", out);
    write_ms.push_back(double(t.nsecsElapsed()) / 1e6);
  }

  std::vector<double> restore_ms;
  for (int i = 0; i < 5; ++i) {
    game g;
    QElapsedTimer t;
    t.start();
    g.keeper().restore_session();
    restore_ms.push_back(double(t.nsecsElapsed()) / 1e6);
    if (g.app->activity != "solar") {
      std::fprintf(stderr, "restore failed\n");
      return 1;
    }
  }

  std::printf("session record: %lld bytes\n", static_cast<long long>(bytes));
  std::printf("save    (%d): median %.2f ms, p95 %.2f ms, max %.2f ms\n", saves, median(save_ms),
              percentile(save_ms, 0.95), *std::max_element(save_ms.begin(), save_ms.end()));
  std::printf("  of which: text %.2f ms, reading a record back %.2f ms, write with fsync %.2f ms\n",
              median(text_ms), median(parse_ms), median(write_ms));
  std::printf("restore (%zu): median %.2f ms, max %.2f ms\n", restore_ms.size(), median(restore_ms),
              *std::max_element(restore_ms.begin(), restore_ms.end()));
  std::printf("load average: %s\n", qPrintable(loadavg()));
  return 0;
}
