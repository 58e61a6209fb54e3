#include <gtest/gtest.h>

#include <QPointingDevice>
#include <QTouchEvent>
#include <memory>

#include "engine/core/frame_loop.h"
#include "engine/physics/collision_shape.h"
#include "view_host.h"
#include "engine/ui/pinch_gesture.h"
#include "world/static_body_node.h"

namespace {

using phase = world_view::touch_point::phase;

// One finger (id 1) going down, moving or up at `at`.
bool touch(world_view& v, phase state, QPointF at, qint64 ms) {
  world_view::touch_point p;
  p.id = 1;
  p.state = state;
  p.position = at;
  p.last_position = at;
  return v.touch_input({p}, false, ms);
}

QTouchEvent touch_event(QEvent::Type type, const QList<QEventPoint>& points) {
  return QTouchEvent(type, QPointingDevice::primaryPointingDevice(), Qt::NoModifier, points);
}

// On the touch layout in hub walk mode only a short, still tap picks.
TEST(world_view_touch, taps_pick_long_or_moved_touches_do_not) {
  struct row {
    const char* name;
    QPointF end;
    ulong duration_ms;
    bool picks;
  };
  const row rows[] = {
      {"tap", {405, 325}, 300, true},
      {"held 600 ms", {400, 325}, 600, false},
      {"moved 13 px", {413, 325}, 100, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    view_host h;
    world_view& v = h.view;
    v.touch_ui = true;
    v.set_control_size({800, 650});
    h.player->face(0.0f);
    auto* n = new node3d("Station", v.exhibit);
    n->set_position({0, 1.62f, 6});
    v.register_pickable(n, 0.8f, "heart", "Heart", "");
    touch(v, phase::down, {400, 325}, 1000);
    touch(v, phase::up, r.end, 1000 + qint64(r.duration_ms));
    EXPECT_EQ(h.log.events, r.picks ? QStringList{"station:heart"} : QStringList{});
    EXPECT_EQ(v.talk_touch_index, -1);
  }
}

TEST(world_view_touch, a_pinch_swallows_the_touch) {
  view_host h;
  world_view& v = h.view;
  ASSERT_NE(v.pinch, nullptr);
  v.touch_ui = true;
  auto* n = new node3d("Station", v.exhibit);
  n->set_position({0, 1.62f, 6});
  v.register_pickable(n, 0.8f, "heart", "Heart", "");
  // The first finger starts a tap; the second turns the touch into a gesture the view's own
  // tap watch never sees, not even when the fingers lift where they went down.
  auto one = touch_event(QEvent::TouchBegin,
                         {QEventPoint(1, QEventPoint::Pressed, {400, 325}, {400, 325})});
  EXPECT_FALSE(v._input_workspace(&one) && v.pinch->pinching());
  auto two = touch_event(QEvent::TouchUpdate,
                         {QEventPoint(1, QEventPoint::Stationary, {400, 325}, {400, 325}),
                          QEventPoint(2, QEventPoint::Pressed, {500, 325}, {500, 325})});
  EXPECT_TRUE(v._input_workspace(&two));
  EXPECT_EQ(v.talk_touch_index, -1);
  EXPECT_TRUE(v.dragging);
  // Closing the fingers from 100 to 50 pixels apart in hub walk mode widens the eye's view.
  const float fov = h.player->eye()->fov;
  auto close = touch_event(QEvent::TouchUpdate,
                           {QEventPoint(1, QEventPoint::Updated, {425, 325}, {425, 325}),
                            QEventPoint(2, QEventPoint::Updated, {475, 325}, {475, 325})});
  EXPECT_TRUE(v._input_workspace(&close));
  EXPECT_FLOAT_EQ(h.player->eye()->fov, std::min(90.0f, fov * 2.0f));
  auto up = touch_event(QEvent::TouchEnd,
                        {QEventPoint(1, QEventPoint::Released, {425, 325}, {425, 325}),
                         QEventPoint(2, QEventPoint::Released, {475, 325}, {475, 325})});
  EXPECT_TRUE(v._input_workspace(&up));
  EXPECT_TRUE(h.log.events.isEmpty()) << "no tap picked the station";
  // Focus loss and a new exhibit forget the fingers.
  v.pinch->finger_down(5, {0, 0});
  v.pinch->finger_down(6, {50, 0});
  v.focus_lost();
  EXPECT_FALSE(v.pinch->pinching());
  v.pinch->finger_down(5, {0, 0});
  v.pinch->finger_down(6, {50, 0});
  v.clear_exhibit();
  EXPECT_TRUE(v.pinch->fingers().isEmpty());
  // Spreading two fingers in hub walk mode narrows the eye's field of view, within 30..90.
  v.mobile_pinch_zoom(0.1f);
  EXPECT_FLOAT_EQ(h.player->eye()->fov, 30.0f);
}

// With a frame loop running, the door's blocking shape switches at the end of the frame.
TEST(world_view_touch, door_shape_switches_at_the_end_of_the_frame) {
  view_host h;
  world_view& v = h.view;
  frame_loop loop;
  QObject::connect(&loop, &frame_loop::frame_step, &v, &world_view::process);
  auto* door = new node3d("Door", v.exhibit);
  auto* body = new static_body_node(&v.space, "DoorBody", v.exhibit);
  body->body.add_shape(collision_shape::box({4, 3, 0.2f}));
  v.campus_door = door;
  v.campus_door_collision = body;
  v.teleport_player({0, 0, 12});
  bool seen_during_frame = true;
  QObject::connect(&loop, &frame_loop::frame_step, &v,
                   [&](double) { seen_during_frame = body->body.is_shape_disabled(0); });
  loop.advance(1.0 / 60.0);
  EXPECT_FALSE(seen_during_frame);  // still blocking while the frame runs
  EXPECT_TRUE(body->body.is_shape_disabled(0));
}

} // namespace
