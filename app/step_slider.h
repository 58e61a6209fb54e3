#pragma once
// step_slider: a horizontal slider over a real range with a fixed step (rates, display speed).
//
// QSlider counts integers; this one counts steps from the minimum, so 0.1..2.0 in steps of 0.1
// has 20 positions. Setting a value off the grid (a rate restored from a session) shows the
// nearest position without changing what the caller holds; only a move by the player reports
// a new value.
#include <QSlider>

class step_slider : public QSlider {
  Q_OBJECT

 public:
  step_slider(double minimum, double maximum, double step, QWidget* parent = nullptr);

  double real_value() const;
  // Shows the nearest position to `value` (clamped) without emitting real_value_changed.
  void set_real_value(double value);
  double minimum_value() const { return minimum_; }
  double maximum_value() const { return maximum_; }
  double step_value() const { return step_; }

 signals:
  void real_value_changed(double value);

 private:
  double minimum_, maximum_, step_;
  bool quiet_ = false;
};
