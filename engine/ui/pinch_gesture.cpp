/*
 * Turns touch points into swipe and zoom signals by comparing the fingers' current positions with
 * an origin, a copy of the same list taken at the last step. handle() passes each pressed, moved
 * or released point to the matching finger method, and a move with two fingers down may lead to
 * step(). The results say whether the gesture owns the event, so they also cover the release that
 * ends it.
 */
#include "engine/ui/pinch_gesture.h"

#include <QEvent>
#include <QLineF>
#include <QTouchEvent>
#include <cmath>

pinch_gesture::pinch_gesture(QObject* parent) : QObject(parent) {}

int pinch_gesture::index_of(int finger) const {
  for (int i = 0; i < fingers_.size(); ++i)
    if (fingers_[i].first == finger) return i;
  return -1;
}

bool pinch_gesture::handle(const QEvent* event) {
  if (!event) return false;
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
      // Only distances and moves matter, so the window's coordinates serve as well as the
      // widget's.
      bool ours = false;
      for (const QEventPoint& p : static_cast<const QTouchEvent*>(event)->points()) {
        switch (p.state()) {
          // The call stands before the || so that it runs for each point; the other way round, one
          // claimed point would keep later ones from being recorded.
          case QEventPoint::Pressed: ours = finger_down(p.id(), p.scenePosition()) || ours; break;
          case QEventPoint::Updated: ours = finger_moved(p.id(), p.scenePosition()) || ours; break;
          case QEventPoint::Released: ours = finger_up(p.id()) || ours; break;
          // A resting finger changes nothing, but the gesture still claims it while a pinch runs.
          default: ours = (pinching_ && index_of(p.id()) >= 0) || ours; break;
        }
      }
      return ours;
    }
    case QEvent::TouchCancel: {
      // The platform took the touch away: every finger is gone.
      const bool was = pinching_;
      reset();
      return was;
    }
    default:
      return false;
  }
}

bool pinch_gesture::finger_down(int finger, const QPointF& at) {
  const bool was = pinching_;
  const int i = index_of(finger);
  // A second press with a known id only moves that finger, so an id is never listed twice.
  if (i >= 0)
    fingers_[i].second = at;
  else
    fingers_.append({finger, at});
  // A third finger also retakes the origin, but finger_moved() takes no steps until two remain.
  if (fingers_.size() >= 2) {
    pinching_ = true;
    origin_ = fingers_;
  }
  return was || pinching_;
}

bool pinch_gesture::finger_up(int finger) {
  const bool was = pinching_;
  const int i = index_of(finger);
  if (i >= 0) fingers_.removeAt(i);
  if (fingers_.isEmpty()) {
    pinching_ = false;
    origin_.clear();
  } else if (pinching_ && fingers_.size() == 2) {
    // Back to two fingers (a third one lifted): the pinch goes on from where they are now.
    origin_ = fingers_;
  }
  return was;
}

bool pinch_gesture::finger_moved(int finger, const QPointF& at) {
  const int i = index_of(finger);
  if (i < 0) return false;
  fingers_[i].second = at;
  if (pinching_ && fingers_.size() == 2 && origin_.size() == 2) step();
  return pinching_;
}

void pinch_gesture::step() {
  // The origin points of the two fingers, matched by finger.
  QPointF from[2];
  for (int k = 0; k < 2; ++k) {
    bool found = false;
    for (const auto& [id, at] : origin_) {
      if (id == fingers_[k].first) {
        from[k] = at;
        found = true;
      }
    }
    if (!found) return;
  }
  const QPointF to[2] = {fingers_[0].second, fingers_[1].second};
  // Returning here leaves the origin in place, so slow moves add up until both fingers have gone
  // far enough.
  if (QLineF(from[0], to[0]).length() <= STEP_MOVE || QLineF(from[1], to[1]).length() <= STEP_MOVE)
    return;
  const double old_span = QLineF(from[0], from[1]).length();
  const double new_span = QLineF(to[0], to[1]).length();
  const QPointF centre_move = ((to[0] - from[0]) + (to[1] - from[1])) / 2.0;
  const double centre_distance = std::hypot(centre_move.x(), centre_move.y());
  // From (0,0) and (100,0) to (0,10) and (100,12) the centre moves 11 down and the span hardly
  // changes, so vertical_swiped(-11) goes out when swipes are enabled. Moving to (-10,0) and
  // (110,0) keeps the centre still and gives zoomed(100 / 120).
  if (vertical_swipe_enabled && centre_distance > SWIPE_MOVE &&
      std::fabs(new_span - old_span) < SWIPE_SPAN_RATIO * centre_distance) {
    if (std::fabs(centre_move.y()) > std::fabs(centre_move.x()))
      emit vertical_swiped(-centre_move.y());
    else
      emit horizontal_swiped(centre_move.x());
  } else if (old_span > MIN_SPAN && new_span > MIN_SPAN) {
    emit zoomed(old_span / new_span);
  }
  origin_ = fingers_;
}

void pinch_gesture::reset() {
  fingers_.clear();
  origin_.clear();
  pinching_ = false;
}
