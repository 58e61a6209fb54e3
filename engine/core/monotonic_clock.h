#pragma once
// Monotonic time since the process started: never jumps when the wall clock is changed, so it
// is the clock for durations, time-outs and frame timing. Not for timestamps (use Unix time).
#include <QtGlobal>

namespace monotonic_clock {

// Milliseconds since the first use of the clock in this process.
qint64 msec();

// Microseconds since the first use of the clock in this process.
qint64 usec();

// Nanoseconds since the first use (the frame loop measures frame times with it).
qint64 nsec();

}  // namespace monotonic_clock
