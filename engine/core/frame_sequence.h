#pragma once
// frame_sequence: work that runs over several frames, one step after the other, in place of a
// coroutine with frame and timer waits.
//
//   frame_sequence s;
//   s.then([&] { status->setText("Building…"); })
//    .animate([&] { return bar; }, [&](double v) { bar = v; }, 20.0, 0.15)
//    .wait_frames(1)
//    .wait_seconds(0.1);
//   // every frame: s.process(dt);
//
// Time flows on through the steps: process(dt) hands the frame's time to the current step,
// which uses what it needs and leaves the rest to the next one, in the same frame. So instant
// steps (then) run in the frame of the step before them, and a frame that took long (a first
// GL upload, say) counts for the timed steps after it instead of being lost: the sequence ends
// when its time has passed, not later. A wait of frames counts frames and uses no time: it
// ends in the `frames`-th frame after it was reached, handing that frame's time on. A step may
// stop the sequence (stop(), from inside a step too): nothing after it runs.
#include <QList>
#include <functional>

class frame_sequence {
 public:
  // A step gets the time left in this frame, takes off what it uses and returns true when done.
  using step = std::function<bool(double& time_left)>;

  frame_sequence& add(step s);
  // An instant step.
  frame_sequence& then(std::function<void()> work);
  // Lets `frames` frames pass.
  frame_sequence& wait_frames(int frames);
  // Lets `seconds` of frame time pass.
  frame_sequence& wait_seconds(double seconds);
  // Moves a value from where it is when the step begins to `target` over `seconds` (linear).
  // A target that is not above the value at the step's beginning ends the step at once: the
  // value never moves backwards.
  frame_sequence& animate(std::function<double()> get, std::function<void(double)> set,
                          double target, double seconds);

  // Runs the sequence for one frame of `dt` seconds.
  void process(double dt);
  void stop();
  bool running() const { return !steps_.isEmpty(); }
  int steps_left() const { return int(steps_.size()); }

 private:
  QList<step> steps_;
  bool stopped_ = false;
};
