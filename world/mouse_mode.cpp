/*
 * Stores the capture flag and emits mode_changed only on real changes.
 */
#include "world/mouse_mode.h"

mouse_mode& mouse_mode::shared() {
  static mouse_mode mode;
  return mode;
}

void mouse_mode::set_captured(bool value) {
  if (captured_ == value) return;
  captured_ = value;
  emit mode_changed(value);
}
