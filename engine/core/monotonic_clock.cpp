/*
 * Reads time from one process-wide timer; the coarser units divide nsec() and round down, so
 * 1999999 ns is 1 ms.
 */
#include "engine/core/monotonic_clock.h"

#include <QElapsedTimer>

namespace monotonic_clock {

namespace {
const QElapsedTimer& origin() {
  // Function-local static: started once, thread-safe initialisation.
  static const QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return timer;
}
}  // namespace

qint64 nsec() {
  return origin().nsecsElapsed();
}
qint64 usec() {
  return nsec() / 1000;
}
qint64 msec() {
  return nsec() / 1000000;
}

}  // namespace monotonic_clock
