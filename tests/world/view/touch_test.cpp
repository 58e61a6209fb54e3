#include <gtest/gtest.h>

#include <QPointingDevice>
#include <QTouchEvent>
#include <memory>

#include "engine/core/frame_loop.h"
#include "engine/physics/collision_shape.h"
#include "view_host.h"
#include "world/gesture_recogniser.h"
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

struct always_pinching : gesture_recogniser {
  bool handle(QEvent*) override { return true; }
  void reset() override { ++resets; }
  int resets = 0;
};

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
  always_pinching gesture;
  v.pinch = &gesture;
  v.touch_ui = true;
  auto* n = new node3d("Station", v.exhibit);
  n->set_position({0, 1.62f, 6});
  v.register_pickable(n, 0.8f, "heart", "Heart", "");
  // The recogniser sees whole events first: a touch event it claims never reaches the tap watch.
  QTouchEvent down(QEvent::TouchBegin, QPointingDevice::primaryPointingDevice(), Qt::NoModifier,
                   QList<QEventPoint>{QEventPoint(1, QEventPoint::Pressed, {400, 325}, {400, 325})});
  EXPECT_TRUE(v._input_workspace(&down));
  EXPECT_EQ(v.talk_touch_index, -1);
  EXPECT_TRUE(h.log.events.isEmpty());
  EXPECT_TRUE(v.dragging);
  v.focus_lost();
  v.clear_exhibit();
  EXPECT_EQ(gesture.resets, 2);
  // Spreading two fingers in hub walk mode narrows the eye's field of view, within 30..90.
  v.mobile_pinch_zoom(0.1f);
  EXPECT_FLOAT_EQ(h.player->eye()->fov, 30.0f);
  v.pinch = nullptr;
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
