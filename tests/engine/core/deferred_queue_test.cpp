/*
 * Exercises a queue that holds calls and object deletions until flush, which runs them in the
 * order they were queued and returns how many it ran. Work queued during a flush waits for the
 * next one, so a flush always ends.
 */
#include "engine/core/deferred_queue.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QStringList>

TEST(deferred_queue, runs_in_order_and_defers_work_queued_while_flushing) {
  deferred_queue q;
  QStringList log;
  q.call([&] {
    log << "a";
    q.call([&] { log << "queued during flush"; });
  });
  q.call([&] { log << "b"; });
  q.call([&] { log << "c"; });
  EXPECT_TRUE(log.isEmpty());  // nothing runs before the flush
  EXPECT_EQ(q.flush(), 3);
  EXPECT_EQ(log, (QStringList{"a", "b", "c"}));
  EXPECT_EQ(q.pending(), 1);
  EXPECT_EQ(q.flush(), 1);
  EXPECT_EQ(log.last(), "queued during flush");
  EXPECT_EQ(q.flush(), 0);
}

TEST(deferred_queue, a_self_requeueing_call_runs_once_per_flush) {
  deferred_queue q;
  int runs = 0;
  // Captures itself by reference to queue itself again, so the variable must outlive the flushes.
  std::function<void()> again = [&] {
    ++runs;
    q.call(again);
  };
  q.call(again);
  q.flush();
  q.flush();
  q.flush();
  EXPECT_EQ(runs, 3);
}

TEST(deferred_queue, calls_with_a_dead_context_are_dropped) {
  deferred_queue q;
  int runs = 0;
  // Deleted before the flush, so the queue must notice its death instead of keeping a bare
  // pointer.
  auto* context = new QObject;
  QObject alive;
  q.call(context, [&] { ++runs; });
  q.call(&alive, [&] { runs += 10; });
  delete context;
  EXPECT_EQ(q.flush(), 1);
  EXPECT_EQ(runs, 10);
}

TEST(deferred_queue, frees_objects_at_the_flush_once) {
  deferred_queue q;
  QStringList log;
  auto* node = new QObject;
  QPointer<QObject> watch(node);
  QObject::connect(node, &QObject::destroyed, [&] { log << "freed"; });
  q.call([&] { log << "before"; });
  q.free_at_frame_end(node);
  q.free_at_frame_end(node);  // twice is harmless
  q.call([&] { log << "after"; });
  EXPECT_FALSE(watch.isNull());
  q.flush();
  EXPECT_TRUE(watch.isNull());
  EXPECT_EQ(log, (QStringList{"before", "freed", "after"}));

  auto* gone = new QObject;
  q.free_at_frame_end(gone);
  delete gone;  // destroyed elsewhere first
  // The deletion queued for an already destroyed object is skipped and not counted.
  EXPECT_EQ(q.flush(), 0);
}
