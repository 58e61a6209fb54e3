#pragma once
// led_runner: runs a compiled LED program, one instruction per frame, over and over.
//
// Each frame: the wait still pending shrinks by the frame time; once it is used up the next
// instruction runs (a write sets the LED, a wait starts; what a wait overshot is dropped) and
// the program moves on, back to the start after the last instruction. So a write takes one
// frame and a wait holds the next instruction until the frames have used it up.
//
// A write that changes the LED is held for at least WRITE_HOLD_S: a further change waits (the
// program does not advance) until the hold is over. A program of writes alone would otherwise
// flash the light at the frame rate, a risk for photosensitive players.
//
//   led_runner r;  r.load(program.program);
//   each frame: if (const auto lit = r.step(dt, led_shown)) show_led(*lit);
#include <QList>
#include <optional>

#include "inventions/led_program.h"

class led_runner {
 public:
  static constexpr double WRITE_HOLD_S = 0.05;

  // The program and its execution state: the next instruction's index and the time still to
  // wait before it (both 0 after load).
  QList<led_program::instruction> program;
  int instruction = 0;
  double delay_left = 0.0;
  double hold_left = 0.0;

  // Starts `p` from its first instruction.
  void load(const QList<led_program::instruction>& p);
  // One frame of dt seconds with the LED currently `lit`: the LED's new state when an
  // instruction wrote it this frame, else nothing. An empty program does nothing.
  std::optional<bool> step(double dt, bool lit);
};
