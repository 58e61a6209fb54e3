/*
 * Raises SIGTERM and SIGINT in the test process and checks that the watcher passes them on as Qt
 * signals, in order, once events are processed.
 */
#include "engine/core/termination_signals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>

TEST(termination_signals, a_polite_kill_arrives_as_a_signal_in_the_event_loop) {
  termination_signals watch;
  // Without the handlers in place, the first raise would end the test process.
  ASSERT_TRUE(watch.active());
  QList<int> got;
  QObject::connect(&watch, &termination_signals::termination_requested,
                   [&](int number) { got << number; });
  ::raise(SIGTERM);
  ::raise(SIGINT);
  EXPECT_TRUE(got.isEmpty());  // never from inside the handler
  QElapsedTimer t;
  t.start();
  while (got.size() < 2 && t.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(got, (QList<int>{SIGTERM, SIGINT}));

  termination_signals second;  // only one instance takes the handlers
  EXPECT_FALSE(second.active());
}
