// The background loader on a resource folder of its own: a scene's dependencies decoded on a
// worker thread with their progress, a single file loaded or failed, refusals, collection, and
// a loader destroyed with work still running. Also the frame sequences the start-up screen's
// loading runs on, and calls deferred by a few frames.
#include "engine/core/background_loader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>

#include "engine/core/deferred_queue.h"
#include "engine/core/frame_sequence.h"
#include "engine/core/scene_registry.h"

namespace {

using status = resource_loader::status;

// Packaged resources of the test's own: a folder searched instead of the game's.
struct resource_folder {
  QTemporaryDir dir;
  // Initialised before the constructor body runs, so it holds the value from before the override
  // and the destructor can put it back.
  QByteArray previous = qgetenv("VANTOREL_RESOURCE_DIRS");
  resource_folder() { qputenv("VANTOREL_RESOURCE_DIRS", dir.path().toUtf8()); }
  ~resource_folder() { qputenv("VANTOREL_RESOURCE_DIRS", previous); }
  // Opening a file does not create its folders, so they are made first. A failed assert here marks
  // the test as failed but returns from add() only.
  void add(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(dir.filePath(path)).path());
    QFile f(dir.filePath(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
};

// A decoder for ".tst" files that records where it ran; files holding "bad" do not decode.
struct test_decoder {
  // Guards the two records below, which the worker writes and the test reads. All of this is
  // static and outlives a test, so each test calls reset() before it loads.
  static inline QMutex lock;
  static inline QStringList decoded;
  static inline QSet<QThread*> threads;
  static inline std::atomic<int> gate{0};  // while 1, decoding waits (a load kept in progress)

  // Waits at the gate before taking the lock, so a held load never blocks the test from reading
  // the records. The path is recorded even when the file is missing or bad.
  static bool decode(const QString& path) {
    while (gate.load() == 1) QThread::msleep(1);
    QFile f(QString::fromUtf8(qgetenv("VANTOREL_RESOURCE_DIRS")) + "/" + path);
    const bool ok = f.open(QIODevice::ReadOnly) && !f.readAll().contains("bad");
    QMutexLocker guard(&lock);
    decoded << path;
    threads << QThread::currentThread();
    return ok;
  }
  static void reset() {
    QMutexLocker guard(&lock);
    decoded.clear();
    threads.clear();
    gate = 0;
  }
};

// Gives up after ten seconds and returns in_progress, so a stuck load fails the caller's check
// instead of hanging the run. The result is left in the loader for take().
status wait_done(background_loader& loader, const QString& path) {
  QElapsedTimer t;
  t.start();
  status s = loader.poll(path);
  while (s == status::in_progress && t.elapsed() < 10000) {
    QThread::msleep(2);
    s = loader.poll(path);
  }
  return s;
}

}  // namespace

TEST(background_loader, decodes_a_scenes_files_off_the_main_thread_and_hands_over_the_scene) {
  resource_folder res;
  res.add("assets/a.tst", "fine");
  res.add("assets/b.tst", "bad");  // a dependency that fails: the scene still loads
  test_decoder::reset();
  background_loader::add_decoder("tst", &test_decoder::decode);
  scene_registry::add("scenes/test_level", [] { return new QObject; },
                      {"assets/a.tst", "assets/b.tst", "assets/missing.tst"});

  background_loader loader;
  // Being registered is not enough: a path is unknown to the loader until it has been requested.
  EXPECT_EQ(loader.poll("scenes/test_level"), status::invalid_resource);
  // Closed before the request, or the worker might finish before the first poll and in_progress
  // would never be seen.
  test_decoder::gate = 1;
  ASSERT_TRUE(loader.request("scenes/test_level"));
  double progress = -1;
  EXPECT_EQ(loader.poll("scenes/test_level", &progress), status::in_progress);
  EXPECT_LT(progress, 1.0);
  EXPECT_TRUE(loader.request("scenes/test_level")) << "asking again starts nothing new";
  EXPECT_EQ(loader.held(), 1);
  test_decoder::gate = 0;
  EXPECT_EQ(wait_done(loader, "scenes/test_level"), status::loaded);
  loader.poll("scenes/test_level", &progress);
  EXPECT_DOUBLE_EQ(progress, 1.0);
  {
    QMutexLocker guard(&test_decoder::lock);
    // The exact list shows the dependencies tried in their declared order, and that the bad second
    // file did not keep the third from being tried.
    EXPECT_EQ(test_decoder::decoded,
              (QStringList{"assets/a.tst", "assets/b.tst", "assets/missing.tst"}));
    EXPECT_FALSE(test_decoder::threads.contains(QThread::currentThread()));
  }
  const resource_loader::loaded r = loader.take("scenes/test_level");
  EXPECT_EQ(r.path, "scenes/test_level");
  EXPECT_TRUE(r.scene);
  EXPECT_TRUE(r.error.isEmpty());
  EXPECT_EQ(loader.poll("scenes/test_level"), status::invalid_resource) << "collected: forgotten";
  EXPECT_TRUE(loader.take("scenes/test_level").path.isEmpty());
  // The registry is shared by the whole program, so the scene is taken out again for the tests
  // that follow.
  scene_registry::remove("scenes/test_level");
}

TEST(background_loader, a_single_file_loads_or_fails_and_unknown_paths_are_refused) {
  resource_folder res;
  res.add("assets/good.tst", "fine");
  res.add("assets/broken.tst", "bad");
  res.add("assets/plain.xyz", "no decoder for this");
  test_decoder::reset();
  background_loader::add_decoder("tst", &test_decoder::decode);
  background_loader loader;
  ASSERT_TRUE(loader.request("assets/good.tst"));
  EXPECT_EQ(wait_done(loader, "assets/good.tst"), status::loaded);
  EXPECT_FALSE(loader.take("assets/good.tst").scene);

  ASSERT_TRUE(loader.request("assets/broken.tst"));
  EXPECT_EQ(wait_done(loader, "assets/broken.tst"), status::failed);
  const resource_loader::loaded failed = loader.take("assets/broken.tst");
  EXPECT_FALSE(failed.error.isEmpty());
  // Collected, the path may be asked for afresh.
  EXPECT_TRUE(loader.request("assets/broken.tst"));
  // Collected once more so that held() can be 0 at the end.
  loader.take("assets/broken.tst");

  // An unregistered scene, a missing file, an extension without a decoder, a path leading out of
  // the folder and an empty one. The missing file is refused when asked for by itself, though a
  // scene may list one as a dependency.
  for (const char* refused : {"scenes/no_such_scene", "assets/missing.tst", "assets/plain.xyz",
                              "../outside.tst", ""})
    EXPECT_FALSE(loader.request(refused)) << refused;
  EXPECT_EQ(loader.held(), 0);
}

TEST(background_loader, destroying_it_waits_for_work_still_running) {
  resource_folder res;
  res.add("assets/slow.tst", "fine");
  test_decoder::reset();
  background_loader::add_decoder("tst", &test_decoder::decode);
  test_decoder::gate = 1;
  {
    background_loader loader;
    ASSERT_TRUE(loader.request("assets/slow.tst"));
    // Gives the worker time to start and wait at the gate.
    QThread::msleep(20);
    // Has to open before the scope ends: the destructor waits for the worker, which would
    // otherwise never leave decode().
    test_decoder::gate = 0;
  }  // joins the worker; nothing is left running
  QMutexLocker guard(&test_decoder::lock);
  EXPECT_EQ(test_decoder::decoded.size(), 1);
}

TEST(frame_sequence, runs_instant_steps_in_the_same_frame_and_waits_exactly) {
  frame_sequence s;
  QStringList log;
  s.then([&] { log << "a"; }).wait_frames(1).then([&] { log << "b"; }).wait_seconds(0.1).then([&] {
    log << "c";
  });
  s.process(0.016);
  EXPECT_EQ(log, QStringList{"a"}) << "the wait lets this frame end";
  s.process(0.016);
  EXPECT_EQ(log, (QStringList{"a", "b"}));
  // 0.05 s is short of the 0.1 s wait; the 0.06 s of the next frame brings it to 0.11 s and "c"
  // runs.
  s.process(0.05);
  EXPECT_EQ(log, (QStringList{"a", "b"}));
  s.process(0.06);
  EXPECT_EQ(log, (QStringList{"a", "b", "c"}));
  EXPECT_FALSE(s.running());
}

TEST(frame_sequence, a_long_frame_counts_for_the_timed_steps_after_it) {
  double value = 0.0;
  frame_sequence s;
  QStringList log;
  s.wait_frames(1)
      .animate([&] { return value; }, [&](double v) { value = v; }, 100.0, 0.2)
      .wait_seconds(0.1)
      .then([&] { log << "ready"; })
      .wait_frames(1)
      .then([&] { log << "fade"; });
  s.process(0.016);
  EXPECT_DOUBLE_EQ(value, 0.0);
  // The animation and the wait need 0.2 + 0.1 = 0.3 s of these 0.5 s. The time left over does not
  // satisfy wait_frames(1), so "fade" needs one more frame.
  s.process(0.5);  // a stalled frame: its time covers the animation and the wait
  EXPECT_DOUBLE_EQ(value, 100.0);
  EXPECT_EQ(log, QStringList{"ready"});
  s.process(0.016);
  EXPECT_EQ(log, (QStringList{"ready", "fade"}));
}

TEST(frame_sequence, an_animation_never_moves_back_and_a_step_may_stop_the_rest) {
  double value = 50.0;
  frame_sequence s;
  QList<double> seen;
  auto get = [&] { return value; };
  auto set = [&](double v) {
    value = v;
    seen << v;
  };
  s.animate(get, set, 20.0, 0.15);  // below the value: skipped at once
  s.animate(get, set, 80.0, 0.1);
  s.then([&] { s.stop(); });
  s.then([&] { value = -1; });  // never runs
  // 20 frames of 0.02 s make 0.4 s, more than both animations together (0.25 s), so the sequence
  // has reached stop() by the end.
  for (int i = 0; i < 20; ++i) s.process(0.02);
  EXPECT_DOUBLE_EQ(value, 80.0);
  for (int i = 1; i < int(seen.size()); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  // The first value ever set is already at or above 50, so the skipped animation towards 20 wrote
  // nothing lower.
  EXPECT_GE(seen.front(), 50.0);
  EXPECT_FALSE(s.running());
}

TEST(deferred_queue, call_after_runs_at_the_nth_flush_while_its_context_lives) {
  deferred_queue q;
  QObject context;
  int ran_at = -1;
  int flushes = 0;
  q.call_after(3, &context, [&] { ran_at = flushes; });
  // The counter goes up before each flush, so ran_at holds the number of the flush that made the
  // call. Two more flushes follow, and a repeated call would overwrite the 3.
  for (flushes = 1; flushes <= 5; ++flushes) q.flush();
  EXPECT_EQ(ran_at, 3);

  auto* doomed = new QObject;
  bool ran = false;
  q.call_after(2, doomed, [&] { ran = true; });
  q.flush();
  delete doomed;  // gone between the two frames
  // This is the second flush, when the call falls due; its context is already gone, so it is
  // dropped.
  q.flush();
  q.flush();
  EXPECT_FALSE(ran);
}
