#pragma once
// touch_pad: the on-screen movement pad of the touch layout ("MovePad").
//
// One finger drives it: the first finger (or the left mouse button, which counts as finger 0)
// that goes down on the pad while no finger drives it. The driver's position sets `axis`: the
// offset from the pad's centre divided by the full-deflection radius, limited to length 1, and
// zero inside the dead zone. Screen y grows downward, so pushing up gives a negative y, which is
// the player's "forward". The driver lifting, and the pad being hidden or shown reset it (its
// owner resets it too when the window loses focus). Every press and release on the pad, and the driver's drags, are the
// pad's own; other fingers are ignored.
//
// Sizes are in canvas units (the touch layout's 960 x 540 canvas); `unit` is the number of
// widget pixels per canvas unit, set by the layout, so the pad keeps its proportions at any
// window size.
#include <QPointF>
#include <QVector2D>
#include <QWidget>

class touch_pad : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* NODE_NAME = "MovePad";
  static constexpr double FULL_DEFLECTION = 56.0;
  static constexpr double DEAD_ZONE = 0.12;
  static constexpr double RING_RADIUS = 76.0;
  static constexpr double RING_WIDTH = 3.0;
  static constexpr double KNOB_RADIUS = 26.0;
  static constexpr double KNOB_TRAVEL = 50.0;
  static constexpr int SIZE = 160;
  // Finger index of a mouse standing in for a finger.
  static constexpr int MOUSE_FINGER = 0;

  explicit touch_pad(QWidget* parent = nullptr);

  int finger = -1;  // the finger driving the pad, -1 for none
  QVector2D axis;   // length 0..1

  double unit() const { return unit_; }
  void set_unit(double pixels_per_unit);

  // No driver, axis zero; announces the zero axis.
  void reset();
  // Sets the axis from a position in widget pixels and announces it.
  void update_axis(const QPointF& position);
  // The axis for an offset from the centre in canvas units (the pad's rule, without a widget).
  static QVector2D axis_for(const QPointF& offset_units);

 signals:
  void axis_changed(const QVector2D& axis);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  bool press(int id, const QPointF& at);
  bool release(int id);
  bool drag(int id, const QPointF& at);

  double unit_ = 1.0;
};
