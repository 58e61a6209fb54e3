// Figures for the inventions area: a test of every mission (the guided missions run one each
// second), the stores at their limits (a 250-entry journal is loaded, checked and rewritten on
// every record; a 100-design library on every save), the 3D build screen's compiler and formula
// builder, and the solar playground's frame work. Prints its figures; never fails.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "engine/render/world3d.h"
#include "inventions/formula_builder.h"
#include "inventions/invention_engine.h"
#include "inventions/invention_storage.h"
#include "inventions/led_program.h"
#include "inventions/mission_progress.h"
#include "inventions/science_journal.h"
#include "inventions/solar_bench.h"
#include "inventions/solar_bench_scene.h"

namespace {

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

qint64 size_of(const QString& path) { return QFile(path).size(); }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  QElapsedTimer t;

  // Every mission with its starting set, many times over; galaxy needs the galaxy studio's model.
  const int rounds = 200;
  int tests = 0;
  t.start();
  for (int i = 0; i < rounds; ++i) {
    for (const mission_definition& m : invention_engine::MISSIONS) {
      if (m.kind == QLatin1String("galaxy")) continue;
      const double seconds = m.choose_duration ? 91.314 * 86400.0 : 60.0;
      invention_engine::evaluate(m.kind, invention_engine::starter(m.id), m.id, seconds);
      ++tests;
    }
  }
  std::printf("evaluate: %.1f us per mission test (%d tests, every mission but galaxy)\n",
              ms(t) * 1000.0 / tests, tests);
  t.restart();
  for (int i = 0; i < rounds; ++i)
    invention_engine::evaluate("orbits", {}, "", invention_engine::MAX_ORBITS_DURATION_S);
  std::printf("evaluate: %.1f us for a thousand years of orbits\n", ms(t) * 1000.0 / rounds);

  // A full journal of solar tests, the largest results the workshop records.
  const QString journal = dir.filePath("science_journal_v1.json");
  const QVariantMap solar = invention_engine::evaluate("solar", invention_engine::starter("irrigation"), "irrigation");
  for (int i = 0; i < science_journal::LIMIT; ++i)
    science_journal::record(solar, QString("Pump test %1").arg(i), "A bigger panel lifts more water.", journal);
  const int records = 20;
  t.restart();
  for (int i = 0; i < records; ++i) science_journal::record(solar, "Another pump test", "", journal);
  std::printf("science_journal: %.2f ms per record into a full journal (%lld bytes, fsync included)\n",
              ms(t) / records, static_cast<long long>(size_of(journal)));
  t.restart();
  for (int i = 0; i < records; ++i) science_journal::load_journal(journal);
  std::printf("science_journal: %.2f ms per load of the full journal\n", ms(t) / records);

  const QString library = dir.filePath("inventions_v1.json");
  QVariantList designs;
  for (int i = 0; i < invention_storage::LIMIT; ++i)
    designs << invention_storage::new_design(QString("Design %1").arg(i), "solar", invention_engine::defaults("solar"));
  t.restart();
  for (int i = 0; i < records; ++i) invention_storage::save_library(designs, library);
  std::printf("invention_storage: %.2f ms per save of 100 designs (%lld bytes)\n", ms(t) / records,
              static_cast<long long>(size_of(library)));

  const QString ledger = dir.filePath("guided_missions_v1.json");
  QVariantMap progress = mission_progress::fresh();
  for (int i = 0; i < mission_progress::MAX_ATTEMPTS; ++i) {
    progress.insert("active", QVariantMap{{"id", "safe_lamp"}, {"remaining", 900.0}});
    mission_progress::fail(progress, "The load drew too much power for the lamp circuit.");
  }
  t.restart();
  for (int i = 0; i < records; ++i) mission_progress::save(progress, ledger);
  std::printf("mission_progress: %.2f ms per save with 200 attempts (%lld bytes)\n", ms(t) / records,
              static_cast<long long>(size_of(ledger)));

  // The 3D build screen compiles on every edit and evaluates on every change of a field.
  const QString longest = QString("digitalWrite(13, HIGH);\ndelay(5);\n").repeated(58);
  const int edits = 2000;
  t.restart();
  int instructions = 0;
  for (int i = 0; i < edits; ++i) instructions += int(led_program::compile(longest).program.size());
  std::printf("led_program: %.1f us per compile of a %lld-letter program (%d instructions)\n",
              ms(t) * 1000.0 / edits, static_cast<long long>(longest.size()), instructions / edits);
  t.restart();
  for (int i = 0; i < edits; ++i) formula_builder::evaluate("(speed + 1) ^ 2 / time + speed * time", 2, 3);
  std::printf("formula_builder: %.1f us per formula\n", ms(t) * 1000.0 / edits);

  // The solar playground's work per frame without pixels: the model step, its readings and the
  // scene brought up to date (part places, wires) as a drag does it.
  solar_bench bench;
  world3d world;
  solar_bench_scene scene(world);
  bench.apply_configuration(solar_model::DEFAULTS);
  const int frames = 20000;
  t.restart();
  for (int i = 0; i < frames; ++i) {
    bench.model.step(1.0 / 60.0);
    bench.model.measurements();
    bench.move_part("battery", QVector3D(3.0f + float(i % 3) * 0.25f, 0, -1.0f));
    scene.sync(bench);
  }
  std::printf("solar playground: %.1f us per frame of model, readings and a dragged part with its wires\n",
              ms(t) * 1000.0 / frames);
  return 0;
}
