// The two-finger gesture recogniser fed with synthetic touch sequences.
#include <gtest/gtest.h>

#include <QPointingDevice>
#include <QSignalSpy>
#include <QTouchEvent>

#include "engine/ui/pinch_gesture.h"

namespace {

// Keeps the number carried by each signal in arrival order, so a test can check both how many
// steps were reported and their values. The lambdas capture this, so a recorder has to stay where
// it was constructed.
struct recorder {
  pinch_gesture gesture;
  QList<double> zooms, vertical, horizontal;
  recorder() {
    QObject::connect(&gesture, &pinch_gesture::zoomed, [this](double f) { zooms << f; });
    QObject::connect(&gesture, &pinch_gesture::vertical_swiped, [this](double p) { vertical << p; });
    QObject::connect(&gesture, &pinch_gesture::horizontal_swiped, [this](double p) { horizontal << p; });
  }
};

}  // namespace

TEST(pinch_gesture, two_fingers_closing_from_200_to_100_zoom_by_two) {
  recorder r;
  EXPECT_FALSE(r.gesture.finger_down(1, {100, 300}));
  EXPECT_TRUE(r.gesture.finger_down(2, {300, 300})) << "the second finger starts the gesture";
  EXPECT_TRUE(r.gesture.finger_moved(1, {150, 300}));
  // The span is already down to 150 here, but a step waits until both fingers have moved since the
  // origin was taken.
  EXPECT_TRUE(r.zooms.isEmpty()) << "each finger must have moved first";
  EXPECT_TRUE(r.gesture.finger_moved(2, {250, 300}));
  ASSERT_EQ(r.zooms.size(), 1);
  // The factor is the old span over the new one, 200 / 100 = 2, so closing fingers give a factor
  // above 1.
  EXPECT_DOUBLE_EQ(r.zooms[0], 2.0);
  // The step's positions are the next origin: spreading back to 200 gives 0.5.
  r.gesture.finger_moved(1, {100, 300});
  r.gesture.finger_moved(2, {300, 300});
  ASSERT_EQ(r.zooms.size(), 2);
  // Measured from the first touch the factor would be 200 / 200 = 1; 100 / 200 = 0.5 shows that
  // the origin moved with the first step.
  EXPECT_DOUBLE_EQ(r.zooms[1], 0.5);
}

TEST(pinch_gesture, after_a_pinch_the_last_finger_stays_the_gestures_until_it_lifts) {
  recorder r;
  EXPECT_FALSE(r.gesture.finger_moved(7, {10, 10})) << "an untracked finger";
  r.gesture.finger_down(1, {100, 100});
  EXPECT_FALSE(r.gesture.finger_moved(1, {110, 100})) << "one finger alone is the owner's";
  r.gesture.finger_down(2, {300, 100});
  EXPECT_TRUE(r.gesture.finger_up(2));
  // pinching() outlasts the second finger, so what the remaining finger does is not handed back to
  // the owner as a one-finger drag.
  EXPECT_TRUE(r.gesture.pinching());
  EXPECT_TRUE(r.gesture.finger_moved(1, {150, 100})) << "still consumed";
  EXPECT_TRUE(r.zooms.isEmpty());
  EXPECT_TRUE(r.gesture.finger_up(1)) << "the lift that ends it belongs to it too";
  EXPECT_FALSE(r.gesture.pinching());
  // With no finger left the count starts over: a new first finger is the owner's again, although
  // it reuses id 1.
  EXPECT_FALSE(r.gesture.finger_down(1, {100, 100}));
}

TEST(pinch_gesture, a_third_finger_suspends_the_pinch_and_lifting_it_resumes) {
  recorder r;
  r.gesture.finger_down(1, {100, 300});
  r.gesture.finger_down(2, {300, 300});
  r.gesture.finger_down(3, {500, 500});
  // The same two moves give a zoom of 2 in the first test; here the third finger holds the step
  // back.
  r.gesture.finger_moved(1, {150, 300});
  r.gesture.finger_moved(2, {250, 300});
  EXPECT_TRUE(r.zooms.isEmpty()) << "three fingers are no pinch";
  EXPECT_TRUE(r.gesture.finger_up(3));
  ASSERT_EQ(r.gesture.gesture_origin().size(), 2) << "the origin is taken again from the two";
  EXPECT_EQ(r.gesture.gesture_origin()[0].second, QPointF(150, 300));
  r.gesture.finger_moved(1, {100, 300});
  r.gesture.finger_moved(2, {300, 300});
  ASSERT_EQ(r.zooms.size(), 1);
  // The span goes from the retaken origin's 100 to 200, hence 100 / 200. An origin kept from the
  // first touch would give 200 / 200 = 1.
  EXPECT_DOUBLE_EQ(r.zooms[0], 0.5);
}

// Each row is a single step from a span of 200. Vertical swipes are reported positive for upward
// moves, against Qt's downward y axis, while horizontal ones keep the sign of x.
TEST(pinch_gesture, steps_and_swipes_at_their_thresholds) {
  struct row {
    const char* name;
    bool swipes;
    QPointF move1, move2;  // from (100, 300) and (300, 300)
    QList<double> zooms, vertical, horizontal;
  };
  // The limit of 3 px is exclusive. In the pinch row the span grows from 200 to 212; that change
  // of 12 is about 1.66 times each finger's move of sqrt(52) = 7.21 px, so it passes 1.5 and
  // counts as a zoom. In the last row the second finger's 2 px stay under the move limit, so the
  // first finger's 20 px report nothing.
  const row rows[] = {
      {"3 px is not a move", true, {0, -3}, {0, -3}, {}, {}, {}},
      {"just over 3 px swipes up", true, {0, -3.5}, {0, -3.5}, {}, {3.5}, {}},
      {"a swipe down", true, {0, 20}, {0, 20}, {}, {-20}, {}},
      {"a swipe right", true, {20, 2}, {20, -2}, {}, {}, {20}},
      {"more horizontal than vertical", true, {-8, 6}, {-8, 6}, {}, {}, {-8}},
      {"the span changing by 1.5 x the move is a pinch",  true, {-6, -4}, {6, -4}, {200.0 / 212}, {}, {}},
      {"swipes off: a parallel move is a zoom of 1", false, {0, -20}, {0, -20}, {1.0}, {}, {}},
      {"only one finger moved", true, {0, -20}, {0, -2}, {}, {}, {}},
  };
  for (const row& t : rows) {
    recorder r;
    r.gesture.vertical_swipe_enabled = t.swipes;
    r.gesture.finger_down(1, {100, 300});
    r.gesture.finger_down(2, {300, 300});
    r.gesture.finger_moved(1, QPointF(100, 300) + t.move1);
    r.gesture.finger_moved(2, QPointF(300, 300) + t.move2);
    // Has to stop the test on a mismatch, since the loop below indexes r.zooms by the expected
    // count.
    ASSERT_EQ(r.zooms.size(), t.zooms.size()) << t.name;
    for (int i = 0; i < t.zooms.size(); ++i) EXPECT_NEAR(r.zooms[i], t.zooms[i], 1e-9) << t.name;
    // Exact comparison works for the swipes because distances such as 3.5 and 20 have exact binary
    // forms; 200 / 212 has none, hence the tolerance above.
    EXPECT_EQ(r.vertical, t.vertical) << t.name;
    EXPECT_EQ(r.horizontal, t.horizontal) << t.name;
  }
}

TEST(pinch_gesture, spans_of_4_px_or_less_never_zoom) {
  recorder r;
  r.gesture.finger_down(1, {100, 100});
  r.gesture.finger_down(2, {104, 100});
  // The moves of 10 and 16 px are well over the move limit, so it is the starting span of 4 that
  // keeps 4 / 30 from being reported.
  r.gesture.finger_moved(1, {90, 100});
  r.gesture.finger_moved(2, {120, 100});
  EXPECT_TRUE(r.zooms.isEmpty());
  EXPECT_EQ(r.gesture.gesture_origin()[0].second, QPointF(90, 100)) << "the step still moved the origin";
}

TEST(pinch_gesture, touch_events_are_read_point_by_point_and_cancel_or_reset_forget_them) {
  recorder r;
  const QPointingDevice* device = QPointingDevice::primaryPointingDevice();
  QTouchEvent one(QEvent::TouchBegin, device, Qt::NoModifier,
                  {QEventPoint(1, QEventPoint::Pressed, {100, 300}, {100, 300})});
  EXPECT_FALSE(r.gesture.handle(&one));
  // The second press arrives inside a TouchUpdate, next to a stationary first finger, so the state
  // of each point decides and not the type of the event.
  QTouchEvent two(QEvent::TouchUpdate, device, Qt::NoModifier,
                  {QEventPoint(1, QEventPoint::Stationary, {100, 300}, {100, 300}),
                   QEventPoint(2, QEventPoint::Pressed, {300, 300}, {300, 300})});
  EXPECT_TRUE(r.gesture.handle(&two));
  QTouchEvent close(QEvent::TouchUpdate, device, Qt::NoModifier,
                    {QEventPoint(1, QEventPoint::Updated, {150, 300}, {150, 300}),
                     QEventPoint(2, QEventPoint::Updated, {250, 300}, {250, 300})});
  EXPECT_TRUE(r.gesture.handle(&close));
  EXPECT_EQ(r.zooms, QList<double>{2.0});
  // A cancel event carries no points, so the tracked fingers have to be dropped on the event type
  // alone.
  QTouchEvent cancel(QEvent::TouchCancel, device, Qt::NoModifier, QList<QEventPoint>{});
  EXPECT_TRUE(r.gesture.handle(&cancel));
  EXPECT_FALSE(r.gesture.pinching());
  EXPECT_TRUE(r.gesture.fingers().isEmpty());
  QEvent other(QEvent::MouseMove);
  EXPECT_FALSE(r.gesture.handle(&other));
  r.gesture.finger_down(1, {0, 0});
  r.gesture.finger_down(2, {50, 0});
  // Both fingers are still down: reset() ends the gesture without waiting for their lifts.
  r.gesture.reset();
  EXPECT_FALSE(r.gesture.pinching());
  EXPECT_TRUE(r.gesture.gesture_origin().isEmpty());
}
