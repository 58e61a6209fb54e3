#pragma once
// pinch_gesture: a two-finger gesture recogniser that its owner feeds with every input event.
//
// The owner (a 3D view, a flight screen, a playground) asks handle() first and skips its own
// one-finger handling whenever the answer is true:
//
//   if (pinch.handle(event)) return true;    // part of a two-finger gesture
//   ... one-finger look, tap, drag ...
//
// A gesture starts when a second finger goes down and ends when the last finger lifts (so after
// a pinch the remaining finger's drags stay the gesture's until it lifts too) or on reset().
// While exactly two fingers are down and both have moved more than 3 pixels since the last
// gesture step, one step is taken: a two-finger swipe (only with `vertical_swipe_enabled`: the
// centre moved more than 3 pixels and the span changed by less than 1.5 times that move) or a
// pinch (both spans above 4 pixels: `zoomed(old span / new span)`, above 1 when the fingers
// close). The step's positions become the origin of the next one.
//
// When a lifted finger leaves exactly two, the origin is taken again from those two, so a pinch
// goes on after a third finger came and went.
//
// Positions are pixels (a touch event's window positions: only distances and moves count). Owners call reset() when their view changes,
// when the window loses focus and whenever their touch input is blocked.
#include <QList>
#include <QObject>
#include <QPointF>
#include <utility>

class QEvent;

class pinch_gesture : public QObject {
  Q_OBJECT

 public:
  static constexpr double STEP_MOVE = 3.0;    // each finger, pixels
  static constexpr double MIN_SPAN = 4.0;     // both spans, pixels
  static constexpr double SWIPE_MOVE = 3.0;   // the centre, pixels
  static constexpr double SWIPE_SPAN_RATIO = 1.5;

  explicit pinch_gesture(QObject* parent = nullptr);

  // Set by owners that turn two-finger swipes into travel (off by default).
  bool vertical_swipe_enabled = false;

  // True when the event belongs to a two-finger gesture. Touch events are read point by point
  // (presses, moves and releases in the event's order); every other event gives false.
  bool handle(const QEvent* event);

  // One finger's press, move or release, as handle() reads them from a touch event.
  bool finger_down(int finger, const QPointF& at);
  bool finger_up(int finger);
  bool finger_moved(int finger, const QPointF& at);

  // Forgets every finger and the origin; no gesture runs.
  void reset();

  bool pinching() const { return pinching_; }
  // Fingers down, in touch-down order, with their current positions.
  const QList<std::pair<int, QPointF>>& fingers() const { return fingers_; }
  const QList<std::pair<int, QPointF>>& gesture_origin() const { return origin_; }

 signals:
  void zoomed(double factor);
  void vertical_swiped(double pixels);    // positive: the fingers moved up
  void horizontal_swiped(double pixels);  // positive: the fingers moved right

 private:
  int index_of(int finger) const;
  void step();

  QList<std::pair<int, QPointF>> fingers_;
  QList<std::pair<int, QPointF>> origin_;
  bool pinching_ = false;
};
