/*
 * Runs a queue of closures, one after another, across frames. The builder methods append steps,
 * and process() passes the frame's remaining time by reference to the front step, going on to the
 * next only when that one reports it is done. Steps that last several frames keep their progress
 * in a shared_ptr, because process() calls a copy of the closure.
 */
#include "engine/core/frame_sequence.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

frame_sequence& frame_sequence::add(step s) {
  if (s) steps_.append(std::move(s));
  return *this;
}

frame_sequence& frame_sequence::then(std::function<void()> work) {
  return add([work = std::move(work)](double&) {
    if (work) work();
    return true;
  });
}

frame_sequence& frame_sequence::wait_frames(int frames) {
  // Reached in some frame (count 0); done in the `frames`-th frame after that.
  auto seen = std::make_shared<int>(-1);
  // The count starts at -1, so the frame that reaches the step makes it 0: wait_frames(1) ends one
  // frame later, wait_frames(0) at once.
  return add([seen, frames](double&) { return ++*seen >= frames; });
}

frame_sequence& frame_sequence::wait_seconds(double seconds) {
  auto waited = std::make_shared<double>(0.0);
  return add([waited, seconds](double& left) {
    // With 0.1 s to wait, 0.09 s already waited and 0.016 s left, this uses 0.01 s and passes on
    // 0.006 s.
    const double use = std::min(left, std::max(0.0, seconds - *waited));
    *waited += use;
    left -= use;
    return *waited >= seconds;
  });
}

frame_sequence& frame_sequence::animate(std::function<double()> get,
                                        std::function<void(double)> set, double target,
                                        double seconds) {
  struct state {
    bool begun = false;
    double from = 0.0;
    double elapsed = 0.0;
  };
  auto s = std::make_shared<state>();
  return add([s, get = std::move(get), set = std::move(set), target, seconds](double& left) {
    if (!s->begun) {
      s->begun = true;
      // Read on the first run, not when the sequence is built, so earlier steps can still change
      // the value.
      s->from = get();
      if (!(target > s->from)) return true;
    }
    const double use = std::min(left, std::max(0.0, seconds - s->elapsed));
    s->elapsed += use;
    left -= use;
    // From 10 to 20 over 0.15 s, 0.06 s gives t = 0.4 and the value 14. A zero duration jumps
    // straight to the target.
    const double t = seconds > 0.0 ? std::clamp(s->elapsed / seconds, 0.0, 1.0) : 1.0;
    set(s->from + (target - s->from) * t);
    return t >= 1.0;
  });
}

void frame_sequence::process(double dt) {
  stopped_ = false;
  double left = std::isfinite(dt) && dt > 0.0 ? dt : 0.0;
  // Each step runs at most once per frame: a wait of frames must see the next frame.
  int budget = int(steps_.size());
  while (!steps_.isEmpty() && budget-- > 0) {
    // A copy, because the step may call stop(), which clears the list that holds it.
    const step current = steps_.first();
    const bool done = current(left);
    if (stopped_) {
      // Also drops steps that were added after stop() within the same call.
      steps_.clear();
      return;
    }
    if (!done) return;
    if (!steps_.isEmpty()) steps_.removeFirst();
  }
}

void frame_sequence::stop() {
  stopped_ = true;
  steps_.clear();
}
