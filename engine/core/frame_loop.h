#pragma once
// The main loop's clock: a per-frame step, a fixed-rate physics step and the end-of-frame
// deferred queue.
//
// Nodes take part by connecting to the signals (all on the main thread):
//   connect(loop, &frame_loop::physics_step, walker, &campus_walker::physics_process);
//   connect(loop, &frame_loop::frame_step, view, &world_view::process);
//
// One frame, as run by advance(dt):
//   1. the physics accumulator gains dt; while it holds a whole physics step, `physics_step`
//      is emitted with the fixed step (1/60 s by default) and the physics frame counter rises.
//      At most max_physics_steps() steps run per frame; when a slow frame owes more, the debt
//      beyond that is dropped (the world slows down rather than spiralling into ever longer
//      frames), keeping only the fraction of a step that was left over;
//   2. `frame_step` is emitted with dt (the real frame time, unclamped);
//   3. the deferred queue is flushed (see deferred_queue.h).
//
// start() drives advance() from a timer with the measured frame time. The frame-rate cap
// (set_max_fps: 60 on desktop, 30 on the touch layout, 0 = uncapped for XR, where the headset
// runtime paces frames) holds frames back until 1/cap seconds have passed since the previous
// one. Tests call advance() directly with made-up frame times and never sleep.
#include <QObject>
#include <QTimer>

#include "engine/core/deferred_queue.h"

class frame_loop : public QObject {
  Q_OBJECT

 public:
  static constexpr int DEFAULT_MAX_FPS = 60;
  static constexpr int DEFAULT_PHYSICS_HZ = 60;
  static constexpr int DEFAULT_MAX_PHYSICS_STEPS = 8;

  explicit frame_loop(QObject* parent = nullptr);
  ~frame_loop() override;

  // The loop most recently started and still alive (before any start: the first one built),
  // or null. Lets nodes find the game's loop (to connect, or to defer work) without threading
  // a pointer through every owner. Main thread only, like the rest of the loop.
  static frame_loop* current();

  // Frame-rate cap in frames per second; 0 means uncapped. Negative values are taken as 0.
  void set_max_fps(int fps);
  int max_fps() const { return max_fps_; }

  // Physics rate in steps per second (> 0; other values are ignored) and the catch-up bound.
  void set_physics_rate(int hz);
  int physics_rate() const { return physics_hz_; }
  double physics_step_s() const { return 1.0 / physics_hz_; }
  void set_max_physics_steps(int steps);  // at least 1
  int max_physics_steps() const { return max_physics_steps_; }

  // Runs one frame of `delta_s` seconds (negative or non-finite counts as 0) and returns the
  // number of physics steps it ran. A call made from inside a frame (from a slot) is ignored
  // and returns -1: frames never nest.
  int advance(double delta_s);

  // Physics steps run since construction (the physics frame counter).
  quint64 physics_frames() const { return physics_frames_; }
  // Frames run since construction.
  quint64 frames() const { return frames_; }
  // Time owed to physics, in seconds (always below one step after a frame).
  double physics_accumulator_s() const { return accumulator_s_; }
  // Fraction of a physics step owed, 0..1, for interpolating drawn positions.
  double physics_fraction() const { return accumulator_s_ * physics_hz_; }
  // The frame time of the last frame, in seconds.
  double last_delta_s() const { return last_delta_s_; }

  // The end-of-frame queue of this loop.
  deferred_queue& deferred() { return deferred_; }

  // Runs frames from a timer until stop(). The first frame's time is measured from start().
  void start();
  void stop();
  bool running() const { return running_; }

 signals:
  // Fixed-rate step; delta_s is always physics_step_s().
  void physics_step(double delta_s);
  // Once per frame, after the physics steps, with the frame time in seconds.
  void frame_step(double delta_s);

 private:
  void on_timer();
  void schedule_next();

  QTimer timer_;
  deferred_queue deferred_;
  int max_fps_ = DEFAULT_MAX_FPS;
  int physics_hz_ = DEFAULT_PHYSICS_HZ;
  int max_physics_steps_ = DEFAULT_MAX_PHYSICS_STEPS;
  double accumulator_s_ = 0.0;
  double last_delta_s_ = 0.0;
  quint64 physics_frames_ = 0;
  quint64 frames_ = 0;
  bool in_frame_ = false;
  bool running_ = false;
  qint64 last_frame_ns_ = 0;
};
