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
  return add([work = std::move(work)](double) {
    if (work) work();
    return true;
  });
}

frame_sequence& frame_sequence::wait_frames(int frames) {
  // The step is first reached in some frame; it is done in the `frames`-th frame after that.
  auto seen = std::make_shared<int>(-1);
  return add([seen, frames](double) { return ++*seen >= frames; });
}

frame_sequence& frame_sequence::wait_seconds(double seconds) {
  auto waited = std::make_shared<double>(0.0);
  return add([waited, seconds](double dt) {
    *waited += dt;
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
  return add([s, get = std::move(get), set = std::move(set), target, seconds](double dt) {
    if (!s->begun) {
      s->begun = true;
      s->from = get();
      if (!(target > s->from)) return true;
      dt = 0.0;  // the animation starts in this frame and advances from the next one
    }
    s->elapsed += dt;
    const double t = seconds > 0.0 ? std::clamp(s->elapsed / seconds, 0.0, 1.0) : 1.0;
    set(s->from + (target - s->from) * t);
    return t >= 1.0;
  });
}

void frame_sequence::process(double dt) {
  stopped_ = false;
  if (!std::isfinite(dt) || dt < 0.0) dt = 0.0;
  bool first = true;
  while (!steps_.isEmpty()) {
    // Later steps of the same frame start with no time of their own.
    const step current = steps_.first();
    const bool done = current(first ? dt : 0.0);
    first = false;
    if (stopped_) {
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
