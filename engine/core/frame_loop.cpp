/*
 * Turns frame times into fixed physics steps, one frame step and a flush of deferred work. start()
 * arms a single-shot timer; on_timer() measures the time since the previous frame, calls advance()
 * and re-arms through schedule_next(), so the event loop runs between frames. The measured delta
 * and the frame cap both count from last_frame_ns_.
 */
#include "engine/core/frame_loop.h"

#include <QPointer>
#include <cmath>

#include "engine/core/monotonic_clock.h"

namespace {
// The QPointer turns null when its loop is destroyed, so current() does not return a dangling
// pointer.
QPointer<frame_loop>& current_loop() {
  static QPointer<frame_loop> loop;
  return loop;
}

// Floating-point slack when comparing the accumulator with a step: 1/120 + 1/120 must make
// one whole 1/60 step even though the sums are not exact.
constexpr double STEP_SLACK_S = 1e-9;
}  // namespace

frame_loop::frame_loop(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &frame_loop::on_timer);
  if (!current_loop()) current_loop() = this;
}

frame_loop::~frame_loop() = default;

frame_loop* frame_loop::current() {
  return current_loop().data();
}

void frame_loop::set_max_fps(int fps) {
  max_fps_ = fps < 0 ? 0 : fps;
}

void frame_loop::set_physics_rate(int hz) {
  if (hz > 0) physics_hz_ = hz;
}

void frame_loop::set_max_physics_steps(int steps) {
  max_physics_steps_ = steps < 1 ? 1 : steps;
}

int frame_loop::advance(double delta_s) {
  if (in_frame_) return -1;
  if (!std::isfinite(delta_s) || delta_s < 0.0) delta_s = 0.0;
  in_frame_ = true;
  last_delta_s_ = delta_s;

  const double step = physics_step_s();
  accumulator_s_ += delta_s;
  int steps = 0;
  // At 60 Hz a delta of 0.04 s runs two steps and leaves about 0.0067 s for the next frame.
  while (accumulator_s_ + STEP_SLACK_S >= step && steps < max_physics_steps_) {
    accumulator_s_ -= step;
    ++steps;
    ++physics_frames_;
    emit physics_step(step);
  }
  // With the default bound of 8, a delta of 0.51 s owes 30 steps: 8 run, 22 are dropped and about
  // 0.01 s stays.
  if (accumulator_s_ + STEP_SLACK_S >= step) {
    // Over the catch-up bound: drop the whole steps still owed, keep the fraction.
    accumulator_s_ = std::fmod(accumulator_s_, step);
  }
  // The slack can admit a step slightly longer than the time held, which leaves a tiny negative
  // remainder.
  if (accumulator_s_ < 0.0) accumulator_s_ = 0.0;

  emit frame_step(delta_s);
  ++frames_;
  // Flushed while in_frame_ is still set, so deferred work that calls advance() gets -1.
  deferred_.flush();
  in_frame_ = false;
  return steps;
}

void frame_loop::start() {
  if (running_) return;
  running_ = true;
  current_loop() = this;
  last_frame_ns_ = monotonic_clock::nsec();
  schedule_next();
}

void frame_loop::stop() {
  running_ = false;
  timer_.stop();
}

void frame_loop::on_timer() {
  if (!running_) return;
  const qint64 now = monotonic_clock::nsec();
  if (max_fps_ > 0) {
    const qint64 period_ns = 1000000000LL / max_fps_;
    // Woken a little early (timers have millisecond grain): wait for the rest.
    if (now - last_frame_ns_ < period_ns - 200000) {
      schedule_next();
      return;
    }
  }
  const double delta_s = double(now - last_frame_ns_) / 1e9;
  last_frame_ns_ = now;
  advance(delta_s);
  // A slot may have called stop() during advance(); re-arming then would undo it.
  if (running_) schedule_next();
}

void frame_loop::schedule_next() {
  int wait_ms = 0;
  if (max_fps_ > 0) {
    const qint64 period_ns = 1000000000LL / max_fps_;
    const qint64 left_ns = last_frame_ns_ + period_ns - monotonic_clock::nsec();
    // Rounds down to whole milliseconds: 16.67 ms waits 16, and on_timer() schedules again for the
    // rest.
    if (left_ns > 0) wait_ms = int(left_ns / 1000000);
  }
  timer_.start(wait_ms);
}
