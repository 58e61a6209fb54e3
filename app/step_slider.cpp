/*
 * Maps integer slider positions to real values and back, and separates moves made by code from
 * those that are reported.
 */
#include "app/step_slider.h"

#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

step_slider::step_slider(double minimum, double maximum, double step, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), minimum_(minimum), maximum_(maximum), step_(step) {
  // Rounded because the division can land just under a whole number, and truncation would then
  // lose the last position.
  setRange(0, int(std::lround((maximum - minimum) / step)));
  setSingleStep(1);
  setPageStep(1);
  connect(this, &QSlider::valueChanged, this, [this] {
    if (!quiet_) emit real_value_changed(real_value());
  });
}

double step_slider::real_value() const {
  // Rounded so that 0.1 + 2 * 0.1 reads 0.3.
  return std::round((minimum_ + value() * step_) * 1e9) / 1e9;
}

void step_slider::set_real_value(double value) {
  if (!std::isfinite(value)) return;
  const double clamped = std::clamp(value, minimum_, maximum_);
  // setValue emits valueChanged before it returns, so the flag must be set around the call.
  quiet_ = true;
  setValue(int(std::lround((clamped - minimum_) / step_)));
  quiet_ = false;
}
