/*
 * Drives the frame loop by hand with chosen frame times, then once on the real event loop. Each
 * advance adds its time to an accumulator, emits physics_step for each whole 1/60 s step owed up
 * to a limit, then emits frame_step, and finally runs the deferred calls. A further test covers
 * which loop counts as the current one.
 */
#include "engine/core/frame_loop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <cmath>
#include <memory>

TEST(frame_loop, fixed_step_runs_the_right_number_of_times) {
  struct step_case {
    const char* name;
    double frame_s;
    int frames;
    std::vector<int> steps_per_frame;  // expected per frame, cycling; empty: total only
    quint64 total;
  };
  // At 1/90 s a frame adds two thirds of a step: the first runs none, the second reaches 4/3 and
  // runs one, the third adds to the remaining 1/3 and runs another. A 0.25 s frame owes 15 steps
  // but runs 8, so four frames give 32. The sum of 144 frames of 1/144 s may land just below a
  // whole step, yet the 60th must still run.
  const step_case cases[] = {
      {"one step per 1/60 frame", 1.0 / 60.0, 120, {1}, 120},
      {"two steps per 1/30 frame", 1.0 / 30.0, 30, {2}, 60},
      {"1/120 frames accumulate into every other frame", 1.0 / 120.0, 120, {0, 1}, 60},
      {"1/90 frames give two steps in three frames", 1.0 / 90.0, 90, {0, 1, 1}, 60},
      {"1/180 frames give a step every third frame", 1.0 / 180.0, 180, {0, 0, 1}, 60},
      {"1/144 frames make exactly 60 steps in one second despite rounding",
       1.0 / 144.0,
       144,
       {},
       60},
      {"a 0.25 s frame is bounded by the catch-up limit", 0.25, 4, {8}, 32},
      {"zero time runs none", 0.0, 10, {0}, 0},
      {"negative time counts as zero", -1.0, 3, {0}, 0},
      {"non-finite time counts as zero", std::nan(""), 3, {0}, 0},
  };
  for (const step_case& c : cases) {
    frame_loop loop;
    int emitted = 0;
    QObject::connect(&loop, &frame_loop::physics_step, [&](double dt) {
      ++emitted;
      EXPECT_DOUBLE_EQ(dt, 1.0 / 60.0);
    });
    for (int f = 0; f < c.frames; ++f) {
      const int steps = loop.advance(c.frame_s);
      if (c.steps_per_frame.empty()) continue;  // only the total is checked
      const size_t idx = size_t(f) % c.steps_per_frame.size();
      EXPECT_EQ(steps, c.steps_per_frame[idx]) << c.name << " frame " << f;
    }
    EXPECT_EQ(loop.physics_frames(), c.total) << c.name;
    EXPECT_EQ(quint64(emitted), c.total) << c.name;
    EXPECT_EQ(loop.frames(), quint64(c.frames)) << c.name;
    // Holds after capped frames too: whole steps that were not run are dropped, not carried over.
    EXPECT_LT(loop.physics_accumulator_s(), 1.0 / 60.0) << c.name;
    EXPECT_GE(loop.physics_accumulator_s(), 0.0) << c.name;
  }
}

TEST(frame_loop, catch_up_drops_the_debt_but_keeps_the_fraction) {
  frame_loop loop;
  loop.set_max_physics_steps(4);
  // 10.5 steps owed: 4 run, 6 dropped, the half step stays.
  EXPECT_EQ(loop.advance(10.5 / 60.0), 4);
  EXPECT_NEAR(loop.physics_fraction(), 0.5, 1e-9);
  // The half step kept above and this half make one whole step; any leftover debt would run more.
  EXPECT_EQ(loop.advance(0.5 / 60.0), 1);
  EXPECT_EQ(loop.physics_frames(), 5u);
}

TEST(frame_loop, current_is_the_first_built_until_one_starts) {
  auto first = std::make_unique<frame_loop>();
  frame_loop second;
  EXPECT_EQ(frame_loop::current(), first.get());
  second.start();
  EXPECT_EQ(frame_loop::current(), &second);
  // Stopping does not hand the role back, and destroying the first loop must not clear it.
  second.stop();
  first.reset();
  EXPECT_EQ(frame_loop::current(), &second);
}

TEST(frame_loop, settable_rates) {
  frame_loop loop;
  loop.set_physics_rate(120);
  // At 120 steps per second, 1/60 s owes two.
  EXPECT_EQ(loop.advance(1.0 / 60.0), 2);
  loop.set_physics_rate(0);  // ignored
  EXPECT_EQ(loop.physics_rate(), 120);
  loop.set_max_fps(-5);
  EXPECT_EQ(loop.max_fps(), 0);
  loop.set_max_fps(30);
  EXPECT_EQ(loop.max_fps(), 30);
}

TEST(frame_loop, order_within_a_frame_is_physics_frame_then_deferred) {
  frame_loop loop;
  QStringList log;
  QObject::connect(&loop, &frame_loop::physics_step, [&](double) {
    log << "physics";
    loop.deferred().call([&] { log << "deferred from physics"; });
  });
  QObject::connect(&loop, &frame_loop::frame_step, [&](double dt) {
    log << QString("frame %1").arg(dt);
    loop.deferred().call([&] { log << "deferred from frame"; });
    // Frames never nest.
    EXPECT_EQ(loop.advance(1.0), -1);
  });
  loop.advance(2.0 / 60.0);
  EXPECT_EQ(log,
            (QStringList{"physics", "physics", QString("frame %1").arg(2.0 / 60.0),
                         "deferred from physics", "deferred from physics", "deferred from frame"}));
  // The refused nested advance must not leave its 1.0 here.
  EXPECT_EQ(loop.last_delta_s(), 2.0 / 60.0);
}

TEST(frame_loop, running_loop_respects_the_cap_and_stops) {
  frame_loop loop;
  loop.set_max_fps(100);
  std::vector<double> deltas;
  QEventLoop wait;
  QObject::connect(&loop, &frame_loop::frame_step, [&](double dt) {
    deltas.push_back(dt);
    if (deltas.size() == 6) {
      loop.stop();
      wait.quit();
    }
  });
  QTimer::singleShot(5000, &wait, &QEventLoop::quit);  // a safety net, not a measurement
  loop.start();
  EXPECT_EQ(frame_loop::current(), &loop);
  wait.exec();
  // Fewer than six means the timeout ended the wait.
  ASSERT_EQ(deltas.size(), 6u);
  EXPECT_FALSE(loop.running());
  // No frame comes sooner than the cap allows (a slow machine only makes frames longer).
  for (double dt : deltas) EXPECT_GE(dt, 0.01 - 0.0005);
  // Stopped means stopped: no more frames while events are processed.
  QElapsedTimer t;
  // At a cap of 100 a frame is due every 10 ms, so 50 ms leaves time for several if the loop were
  // still running.
  t.start();
  while (t.elapsed() < 50) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(deltas.size(), 6u);
}
