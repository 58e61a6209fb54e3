#pragma once
// pointer_capture: a captured mouse pointer for free looking: hidden and held at the centre of
// an area, so its movements can turn a view without the pointer ever reaching an edge.
//
//   pointer_capture capture;
//   capture.capture(surface);                       // hides the pointer, moves it to the centre
//   QPointF d = capture.take_motion(event_global);  // movement away from the centre; recentres
//   capture.release();                              // shows it again (also when destroyed)
//
// The pointer is hidden through an application-wide override cursor, which this object pushes
// once and pops only when it pushed it, so other users of override cursors keep theirs.
#include <QPointF>
#include <QPointer>
#include <QWidget>

class pointer_capture {
 public:
  pointer_capture() = default;
  ~pointer_capture() { release(); }
  pointer_capture(const pointer_capture&) = delete;
  pointer_capture& operator=(const pointer_capture&) = delete;

  // Captures the pointer over `area` (nothing for a null area).
  void capture(QWidget* area);
  // Shows the pointer again; nothing when it is not captured.
  void release();
  bool captured() const { return captured_; }

  // The centre of the area in global coordinates (where the pointer is held).
  QPoint centre() const;
  // How far a pointer now at `global` moved from the centre; puts the pointer back there.
  // Zero while not captured.
  QPointF take_motion(const QPointF& global);

 private:
  QPointer<QWidget> area_;
  bool captured_ = false;
};
