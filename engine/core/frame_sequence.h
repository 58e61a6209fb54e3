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
// process(dt) hands the frame time to the current step; a step that finishes leaves the rest
// of the frame to the next one, so instant steps (then) run in the same frame as the step
// before them, while a wait of one frame lets exactly one frame pass. A step may stop the
// sequence (stop(), from inside a step too): nothing after it runs.
#include <QList>
#include <functional>

class frame_sequence {
 public:
  // A step gets the time left in this frame and returns true when it is done.
  using step = std::function<bool(double dt)>;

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
