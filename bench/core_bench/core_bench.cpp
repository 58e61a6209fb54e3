// Figures for the core services the game leans on every frame or every save: reading and
// writing a session-sized config file, an atomic store write, the frame loop's own overhead
// and the seeded generator. Prints its figures; never fails.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "engine/core/atomic_store.h"
#include "engine/core/config_file.h"
#include "engine/core/digest.h"
#include "engine/core/frame_loop.h"
#include "engine/core/seeded_random.h"
#include "engine/core/vec3.h"

namespace {

// A record shaped like a session save: nested dictionaries of numbers, texts and positions.
config_file session_like(int models) {
  // The fixed seed gives the same values on every run, so timings compare like with like. Each
  // model takes 241 draws (40 parameters, 200 history values, one elapsed time); changing their
  // number or order alters every later value.
  seeded_random r(1);
  config_file cfg;
  QVariantMap state;
  for (int m = 0; m < models; ++m) {
    QVariantMap params;
    for (int k = 0; k < 40; ++k) params[QString("param_%1_m").arg(k)] = r.uniform_real(-1e3, 1e3);
    QVariantList history;
    for (int k = 0; k < 200; ++k) history << r.normal();
    state[QString("model_%1").arg(m)] = QVariantMap{{"parameters", params},
                                                    {"elapsed_s", r.uniform_real(0, 1e6)},
                                                    {"history", history},
                                                    {"label", QString("Studio \"%1\" — ω").arg(m)}};
  }
  cfg.set_value("session", "state", state);
  cfg.set_value("session", "player_position", QVariant::fromValue(vec3{1.5, 0.25, -3.75}));
  return cfg;
}

double ms(const QElapsedTimer& t) {
  // Nanoseconds are divided down because elapsed() would return whole milliseconds and lose the
  // fraction.
  return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;

  // Built before the timer starts, so generating the data is not part of the to_text figure.
  const config_file cfg = session_like(12);
  QElapsedTimer t;
  t.start();
  const QByteArray text = cfg.to_text();
  const double write_ms = ms(t);
  t.restart();
  config_file back;
  // The UTF-8 decoding runs inside the timed span, so the parse figure includes it.
  const QVariantMap r = back.parse(QString::fromUtf8(text));
  const double parse_ms = ms(t);
  std::printf("config_file: %lld bytes, to_text %.2f ms, parse %.2f ms%s\n",
              static_cast<long long>(text.size()), write_ms, parse_ms,
              r.contains("error") ? " (PARSE ERROR)" : "");

  t.restart();
  const int saves = 20;
  // Every pass writes to the same path in a fresh directory, so only the first finds no earlier
  // autosave.cfg there.
  for (int i = 0; i < saves; ++i) atomic_store::write(dir.filePath("autosave.cfg"), text, true);
  std::printf("atomic_store: %.2f ms per %lld-byte write with backup (fsync included)\n",
              ms(t) / saves, static_cast<long long>(text.size()));

  frame_loop loop;
  quint64 touched = 0;
  for (int i = 0; i < 50; ++i) {
    // The lambdas hold touched by reference, so it must stay alive as long as the loop can emit.
    QObject::connect(&loop, &frame_loop::physics_step, [&](double) { ++touched; });
    QObject::connect(&loop, &frame_loop::frame_step, [&](double) { ++touched; });
  }
  t.restart();
  const int frames = 100000;
  for (int i = 0; i < frames; ++i) loop.advance(1.0 / 60.0);
  // Total milliseconds become microseconds per frame: 250 ms over 100000 frames prints 2.500.
  std::printf("frame_loop: %.3f us per frame with 50 frame and 50 physics listeners\n",
              ms(t) * 1000.0 / frames);

  seeded_random rng(42);
  QByteArray draws;
  t.restart();
  double sum = 0;
  const int n = 1000000;
  for (int i = 0; i < n; ++i) sum += rng.normal();
  // Printing the sum uses the result of every draw, so the loop can't be dropped as dead code.
  std::printf("seeded_random: %.1f ns per normal draw (sum %.6f)\n", ms(t) * 1e6 / n, sum);
  // A fresh generator keeps the digest independent of how many draws the timing loop made.
  seeded_random hash_rng(42);
  for (int i = 0; i < 1000; ++i) {
    const quint32 v = hash_rng.next_u32();
    // Appends the four bytes in the machine's own order, so the digest of these 4000 bytes also
    // depends on endianness.
    draws.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  std::printf("seeded_random: determinism digest %s\n",
              qPrintable(digest::sha256_hex(draws).left(16)));
  return 0;
}
