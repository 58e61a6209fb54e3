/*
 * Steps through a compiled LED program by frame time, with one countdown for waits and another
 * that spaces out visible changes.
 */
#include "inventions/led_runner.h"

#include <cmath>

void led_runner::load(const QList<led_program::instruction>& p) {
  program = p;
  instruction = 0;
  delay_left = 0.0;
  hold_left = 0.0;
}

std::optional<bool> led_runner::step(double dt, bool lit) {
  if (program.isEmpty()) return std::nullopt;
  // A NaN, infinite or negative frame time counts as zero; a NaN would otherwise stay in both
  // timers.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  delay_left -= dt;
  hold_left -= dt;
  if (delay_left > 0) return std::nullopt;
  const led_program::instruction& next = program.at(instruction);
  std::optional<bool> written;
  if (next.wait) {
    delay_left = next.seconds;
  } else {
    // A change inside the hold waits for it; the instruction stays the next one.
    if (next.on != lit && hold_left > 0) return std::nullopt;
    if (next.on != lit) hold_left = WRITE_HOLD_S;
    written = next.on;
  }
  instruction = (instruction + 1) % int(program.size());
  return written;
}
