#pragma once
// Waiting on the real event loop in the tests that run the game window under a display.
#include <QApplication>
#include <QElapsedTimer>

namespace controller_test {

// Runs the event loop until `done` holds (or a generous time-out passes, on a loaded machine).
template <typename F>
bool run_until(F done, int timeout_ms = 10000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < timeout_ms)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Lets the game run for `ms` of wall time.
inline void run_for(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace controller_test
