#pragma once
// gesture_recogniser: the two-finger gesture the world view consults before its own one-finger
// handling. handle() sees every input event and returns true while a two-finger gesture is
// under way (the view then ignores the event); reset() forgets every finger. The recogniser's
// zoom notice is connected by its owner to world_view::mobile_pinch_zoom.
class QEvent;

class gesture_recogniser {
public:
  virtual ~gesture_recogniser() = default;
  virtual bool handle(QEvent* event) = 0;
  virtual void reset() = 0;
};
