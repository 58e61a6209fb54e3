/*
 * Drives a world view headlessly and checks its state, its emitted signals and the calls it makes
 * on the player double. Each test builds its own view_host, changes fields or feeds mouse events
 * straight into the view, and runs frames by hand where easing, hover or door motion needs time.
 * The snapshot tests write a record from one host and restore it into a second, so nothing can
 * pass through leftover state. Geometry relies on the hub start at (0, 0, 10) with the eye 1.62 m
 * up; face(0) looks towards negative z, so objects at a smaller z are ahead.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWheelEvent>
#include <QtMath>
#include <cmath>
#include <limits>

#include "engine/core/config_value.h"
#include "view_host.h"
#include "world/static_body_node.h"

namespace {

// Comparisons with NaN are false, so a plain range clamp need not catch it; the rows using it
// check that such numbers are handled apart from values that are merely too large.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Builds the three-number list in which a snapshot holds a position or a camera target.
QVariant vec(double x, double y, double z) { return QVariantList{x, y, z}; }

// Modes 0 and 1 are the character views and 2 is the overview. The test goes 0, 1, 2, back to 1,
// then 0, so it shows that the overview remembers which character view it was entered from.
TEST(world_view_modes, walk_mode_and_cycling_keep_their_invariants) {
  view_host h;
  world_view& v = h.view;
  auto* roof = new static_body_node(&v.space, "Roof", v.exhibit);
  // The view is handed the roof body directly because its collision layer is part of the mode's
  // state: 3 (bits 1 and 2) while walking, 1 in the overview, where the bit of value 2 is dropped.
  v.roof_body = roof;
  EXPECT_EQ(v.view_label(), "First person");
  v.cycle_view();
  EXPECT_EQ(v.view_mode, 1);
  EXPECT_TRUE(h.player->third_person);
  EXPECT_TRUE(h.player->body_visible);
  EXPECT_EQ(v.view_label(), "Third person");

  v.set_walk_mode(false);
  // Set after the switch so that there is an area id to lose; the cycle back to walking below must
  // clear it.
  v.area_view_id = "rooftop";
  EXPECT_EQ(v.view_mode, 2);
  EXPECT_EQ(roof->body.collision_layer(), 1u);
  EXPECT_FALSE(h.player->enabled);
  EXPECT_EQ(v.view_label(), "Area overview");
  EXPECT_EQ(v.active_camera(), v.camera);

  v.cycle_view();  // back to the last character view
  EXPECT_TRUE(v.walk_mode);
  EXPECT_EQ(v.view_mode, 1);
  EXPECT_TRUE(v.area_view_id.isEmpty());
  EXPECT_EQ(roof->body.collision_layer(), 3u);
  EXPECT_EQ(v.active_camera(), h.player->eye());
  EXPECT_EQ(v.viewport->camera(), h.player->eye());
  v.cycle_view();
  EXPECT_EQ(v.view_mode, 0);
  EXPECT_FALSE(h.player->body_visible);

  // A captured mouse stays captured across a walk-mode switch on the desktop only.
  h.player->captured = true;
  v.set_walk_mode(true);
  EXPECT_TRUE(h.player->captured);
  // The same call with only this flag changed, so the released mouse can be put down to the touch
  // layout alone.
  v.touch_ui = true;
  v.set_walk_mode(true);
  EXPECT_FALSE(h.player->captured);
}

TEST(world_view_modes, seated_overview_frames_the_player) {
  view_host h;
  world_view& v = h.view;
  // Facing 0.5 plus boom yaw 0.25 gives the expected goal yaw of 0.75. The seated offset (0,
  // -0.39, -1.1) turned by 0.5 rad is about (-0.53, -0.39, -0.97), so the goal target is near
  // (1.47, 0.61, 3.03): one metre above the displaced body, not above the approach point.
  h.player->sit_at({2, 0, 4}, 0.5f);
  h.player->boom_yaw_value = 0.25f;
  v.set_walk_mode(false);
  EXPECT_FLOAT_EQ(v.goal_distance, 6.0f);
  EXPECT_FLOAT_EQ(v.goal_pitch, -0.35f);
  EXPECT_FLOAT_EQ(v.goal_yaw, 0.75f);
  const QVector3D offset =
      QQuaternion::fromAxisAndAngle(0, 1, 0, qRadiansToDegrees(0.5f)).rotatedVector({0, -0.39f, -1.1f});
  EXPECT_NEAR((v.goal_target - (QVector3D(2, 1, 4) + offset)).length(), 0, 1e-5);
  EXPECT_FLOAT_EQ(v.distance, 6.0f);  // snapped
  // E while seated stands up and walks on in the same view.
  v.interact_hovered();
  EXPECT_FALSE(h.player->sitting);
  EXPECT_TRUE(v.walk_mode);
}

TEST(world_view_modes, hover_prompts) {
  view_host h;
  world_view& v = h.view;
  h.player->face(0.0f);
  v.set_control_size({800, 650});
  v.pointer_position = QPointF(400, 325 - 0.0);  // centre: along the eye's line of sight
  h.log.clear();
  h.frames(1);
  // hovers().value(0) yields an empty string when no hover was recorded, so a missing signal fails
  // the comparison instead of reading out of range. The log is cleared before each frame, or index
  // 0 would still be the earlier prompt.
  EXPECT_EQ(h.log.hovers().value(0),
            "Click an exhibit to enter · click empty space / Tab to walk · eye button / V: "
            "change view");

  auto* bench = new node3d("Bench_0", v.exhibit);
  bench->set_position({0, 1.0f, 7});
  v.benches.append(bench_seat{bench, QVector3D(0, 0, 8), std::nullopt, nullptr});
  auto& e = v.register_pickable(bench, 0.8f, "bench_1", "Bench", "");
  // Lifts the pick centre to 1.6 m, 3 m ahead of the eye at 1.62 m, so the central ray passes well
  // within the 0.8 m radius.
  e.center_offset = QVector3D(0, 0.6f, 0);
  // The seat is what makes this entry a place to sit; the prompt then offers "Sit" after the
  // title.
  e.seat = v.benches.last();
  h.log.clear();
  h.frames(1);
  EXPECT_EQ(h.log.hovers().value(0), "Bench   [Click / E] Sit");

  h.player->enabled = true;
  h.player->captured = true;  // the hover ray now runs along the line of sight
  // Removes the bench from the ray's path, leaving the general walking help as the prompt. The
  // reference e must not be used after this.
  v.pickables.clear();
  h.log.clear();
  h.frames(1);
  EXPECT_TRUE(h.log.hovers().value(0).startsWith("WASD: walk"));
  h.player->sitting = true;
  h.log.clear();
  h.frames(1);
  EXPECT_TRUE(h.log.hovers().value(0).startsWith("Seated · press E / Space"));
}

// The snapshot survives the session record's own text form (config values) and restores the
// same place, look and view.
TEST(world_view_snapshot, round_trip_through_the_record_text) {
  view_host h;
  world_view& v = h.view;
  auto* bench = new node3d("Bench_3", v.exhibit);
  v.benches.append(bench_seat{bench, QVector3D(4, 0, 6), 1.25f, nullptr});
  h.player->set_character_identity("Robin", "engineer");
  h.player->set_character_variant("male");
  h.player->sit_at({4, 0, 6}, 1.25f);
  h.player->boom_yaw_value = 0.4f;
  h.player->set_look_pitch(-0.3f);
  // The mode is set before walking is switched on, so that the switch applies the third-person
  // view and the record carries mode 1.
  v.view_mode = 1;
  v.set_walk_mode(true);
  QVariantMap snap = v.hub_snapshot();
  EXPECT_TRUE(snap.value("sitting").toBool());
  EXPECT_EQ(snap.value("seat_id").toString(), "Bench_3");

  QString error;
  // Going through text and back shows that each value in the record has a form the config format
  // can hold; comparing maps in memory would miss a type that is lost on writing.
  const QString text = config_value::to_text(snap, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  const QVariantMap stored = config_value::parse(text, &error).toMap();
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();

  view_host other;
  // A seat is found again by bench name and place, so the second host needs its own Bench_3 at the
  // same position.
  other.view.benches.append(
      bench_seat{new node3d("Bench_3", other.view.exhibit), QVector3D(4, 0, 6), 1.25f, nullptr});
  ASSERT_TRUE(other.view.restore_hub_snapshot(stored));
  test_player& p = *other.player;
  EXPECT_TRUE(p.sitting);
  EXPECT_EQ(p.global_position(), QVector3D(4, 0, 6));
  EXPECT_FLOAT_EQ(p.rotation_angles().y(), 1.25f);
  EXPECT_FLOAT_EQ(p.pitch, -0.3f);
  EXPECT_FLOAT_EQ(p.boom_yaw_value, 0.4f);
  EXPECT_EQ(p.name, "Robin");
  EXPECT_EQ(p.profession, "engineer");
  EXPECT_EQ(p.variant, "male");
  EXPECT_EQ(other.view.view_mode, 1);
  EXPECT_TRUE(other.view.walk_mode);
  // Compares the whole record, which also covers keys that have no check of their own above.
  EXPECT_EQ(other.view.hub_snapshot(), v.hub_snapshot());

  // Taken again from the restored view, the snapshot is the same record.
  // A seat id that names no bench near the position restores the player standing.
  QVariantMap moved = stored;
  // Restoring over a seated player shows that the old seat is given up, and that the boom yaw goes
  // from 0.4 to 0 even though the record still holds 0.4.
  moved.insert("seat_id", "Bench_7");
  ASSERT_TRUE(other.view.restore_hub_snapshot(moved));
  EXPECT_FALSE(p.sitting);
  EXPECT_FLOAT_EQ(p.boom_yaw_value, 0.0f);
}

TEST(world_view_snapshot, area_overview_round_trip_and_clamps) {
  view_host h;
  world_view& v = h.view;
  v.set_walk_mode(false);
  v.area_view_id = "campus";
  // Only the goals are set, not the current camera values, so the restored distance of 55 shows
  // that the record is taken from where the camera is heading.
  v.goal_target = QVector3D(1, 2, 30);
  v.goal_distance = 55;
  v.goal_yaw = 0.3f;
  v.goal_pitch = -0.8f;
  const QVariantMap snap = v.hub_snapshot();

  view_host other;
  ASSERT_TRUE(other.view.restore_hub_snapshot(snap));
  EXPECT_FALSE(other.view.walk_mode);
  EXPECT_EQ(other.view.view_mode, 2);
  EXPECT_EQ(other.view.area_view_id, "campus");
  EXPECT_EQ(other.view.goal_target, QVector3D(1, 2, 30));
  EXPECT_FLOAT_EQ(other.view.distance, 55.0f);  // snapped, not eased

  struct row {
    const char* name;
    QVariantMap changes;
    float look_pitch, distance, pitch;
    QString area;
  };
  // Each row lists overrides and then the expected look pitch, camera distance and camera pitch.
  // An area_camera override replaces the whole map, so an omitted key falls back to its default:
  // 44 for distance, -0.65 for pitch. Finite values are clamped, as 500 to 240 and -2 to -1.45,
  // while NaN takes the default instead of a limit. The look pitch behaves alike: 2 becomes 1.2,
  // NaN becomes 0.
  const row rows[] = {
      {"pitch 2", {{"pitch", 2.0}}, 1.2f, 55.0f, -0.8f, "campus"},
      {"pitch nan", {{"pitch", NaN}}, 0.0f, 55.0f, -0.8f, "campus"},
      {"far camera", {{"area_camera", QVariantMap{{"target", vec(0, 0, 0)}, {"distance", 500}}}},
       0.0f, 240.0f, -0.65f, "campus"},
      {"steep camera", {{"area_camera", QVariantMap{{"target", vec(0, 0, 0)}, {"pitch", -2}}}},
       0.0f, 44.0f, -1.45f, "campus"},
      {"nan camera numbers",
       {{"area_camera", QVariantMap{{"target", vec(0, 0, 0)}, {"distance", NaN}, {"pitch", NaN}}}},
       0.0f, 44.0f, -0.65f, "campus"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    QVariantMap s = snap;
    // Goes in before the row's changes, so a row that has its own pitch overrides this baseline.
    s.insert("pitch", 0.0);
    for (auto it = r.changes.begin(); it != r.changes.end(); ++it) s.insert(it.key(), it.value());
    view_host target;
    ASSERT_TRUE(target.view.restore_hub_snapshot(s));
    EXPECT_FLOAT_EQ(target.player->pitch, r.look_pitch);
    EXPECT_FLOAT_EQ(target.view.goal_distance, r.distance);
    EXPECT_FLOAT_EQ(target.view.goal_pitch, r.pitch);
    EXPECT_EQ(target.view.area_view_id, r.area);
  }

  // A non-finite area target leaves the goals as the hub build set them.
  QVariantMap s = snap;
  // The distance of 20 is valid by itself, yet it must not be applied: a bad target discards the
  // camera as a whole, while the restore still succeeds.
  s.insert("area_camera", QVariantMap{{"target", vec(NaN, 0, 0)}, {"distance", 20}});
  view_host target;
  const float before = target.view.goal_distance;
  ASSERT_TRUE(target.view.restore_hub_snapshot(s));
  EXPECT_FLOAT_EQ(target.view.goal_distance, before);
  EXPECT_TRUE(target.view.area_view_id.isEmpty());
}

TEST(world_view_snapshot, unusable_positions_change_nothing) {
  // The cases are a missing position, a NaN component, one too far out, text in place of a list,
  // and a list of two numbers.
  for (const QVariant& position :
       {QVariant(), vec(NaN, 0, 0), vec(2000, 0, 0), QVariant("0,0,0"), QVariant(QVariantList{1, 2})}) {
    view_host h;
    h.player->set_character_identity("Kim", "doctor");
    // The name and walk mode are usable and differ from the host's state, so a restore that
    // applied them before rejecting the position would be noticed.
    QVariantMap s{{"position", position}, {"character_name", "Other"}, {"walk_mode", false}};
    EXPECT_FALSE(h.view.restore_hub_snapshot(s));
    EXPECT_EQ(h.player->global_position(), QVector3D(0, 0, 10));
    EXPECT_EQ(h.player->name, "Kim");
    EXPECT_TRUE(h.view.walk_mode);
  }
  // Defaults: no walk mode and view mode 2 gives the overview; neither gives first person.
  view_host h;
  EXPECT_TRUE(h.view.restore_hub_snapshot({{"position", vec(1, 0, 1)}, {"view_mode", 2}}));
  EXPECT_FALSE(h.view.walk_mode);
  // Runs on the host just left in the overview, so first person must come from the record's
  // defaults and not from the view's previous state.
  EXPECT_TRUE(h.view.restore_hub_snapshot({{"position", vec(1, 0, 1)}}));
  EXPECT_TRUE(h.view.walk_mode);
  EXPECT_EQ(h.view.view_mode, 0);
}

// Starts seated, looking down and in the overview, so that each of the three has to be undone by
// the one call.
TEST(world_view_modes, teleport_stands_up_and_levels_the_look) {
  view_host h;
  h.player->sit_at({1, 0, 1}, 0.0f);
  h.player->set_look_pitch(-0.5f);
  h.view.set_walk_mode(false);
  h.view.teleport_player({0, 5.25f, 6}, 0.7f);
  EXPECT_FALSE(h.player->sitting);
  EXPECT_TRUE(h.view.walk_mode);
  EXPECT_EQ(h.player->global_position(), QVector3D(0, 5.25f, 6));
  EXPECT_FLOAT_EQ(h.player->rotation_angles().y(), 0.7f);
  EXPECT_FLOAT_EQ(h.player->pitch, 0.0f);
  EXPECT_FLOAT_EQ(h.player->boom_pitch_value, 0.0f);
}

TEST(world_view_frame, camera_eases_to_its_goal_in_studios) {
  view_host h;
  world_view& v = h.view;
  v.show_activity("heart");
  EXPECT_FLOAT_EQ(v.distance, 12.5f);  // the preset, snapped on show
  v.goal_distance = 30;
  v.goal_yaw = 2.0f;
  v.goal_target = QVector3D(4, 0, -2);
  h.frames(1);
  // One frame closes a share 1 - exp(-12 dt) of the gap. At 1/60 s that is about 0.181, so the
  // distance goes from 12.5 to roughly 15.67; after 120 more frames the remaining gap is far below
  // the tolerances.
  const float w = 1.0f - std::exp(-12.0f / 60.0f);
  EXPECT_NEAR(v.distance, 12.5f + 17.5f * w, 1e-4);
  h.frames(120);
  EXPECT_NEAR(v.distance, 30.0f, 1e-3);
  EXPECT_NEAR(v.yaw, 2.0f, 1e-4);
  EXPECT_NEAR((v.target - QVector3D(4, 0, -2)).length(), 0, 1e-4);
  // The camera sits `distance` from the pivot at the target.
  EXPECT_NEAR((v.camera->world_position() - v.target).length(), 30.0f, 1e-3);
}

TEST(world_view_frame, door_opens_for_the_player_and_doorway_walkers_only) {
  view_host h;
  world_view& v = h.view;
  auto* door = new node3d("Door", v.exhibit);
  auto* body = new static_body_node(&v.space, "DoorBody", v.exhibit);
  body->body.add_shape(collision_shape::box({4, 3, 0.2f}));
  v.campus_door = door;
  v.campus_door_collision = body;
  // Moves the player away from the doorway, so that only the walker can open the door.
  v.teleport_player({0, 0, 30});

  // Horizontally at the doorway but 5.25 m up: height has to count, or people on the roof would
  // open the door.
  auto* roof_walker = new test_walker(v.exhibit, {0, 5.25f, 11});
  h.frames(30);
  EXPECT_FLOAT_EQ(door->position().x(), 0.0f);
  EXPECT_FALSE(body->body.is_shape_disabled(0));

  roof_walker->set_position({0.5f, 0, 11.5f});  // now at the doorway
  h.frames(60);
  EXPECT_FLOAT_EQ(door->position().x(), 3.8f);
  EXPECT_TRUE(body->body.is_shape_disabled(0));

  roof_walker->set_position({0, 0, 30});
  h.frames(30);  // 0.5 s at 5 m/s: 1.3 m still open
  EXPECT_NEAR(door->position().x(), 1.3f, 1e-3);
  // The shape stays disabled while the door is still partly open, and returns once it has closed;
  // the last 1.3 m take 0.26 s of the next half second.
  EXPECT_TRUE(body->body.is_shape_disabled(0));
  h.frames(30);
  EXPECT_FLOAT_EQ(door->position().x(), 0.0f);
  EXPECT_FALSE(body->body.is_shape_disabled(0));
}

TEST(world_view_frame, captions_shrink_near_the_walking_player) {
  view_host h;
  world_view& v = h.view;
  // Both captions hang at eye height, so their distances from the eye are simply 5 m and 30 m. At
  // 0.0012 per metre the near one gets 0.006; the far one would get 0.036 but stays at the full
  // 0.014.
  label3d* near = v.caption(v.exhibit, "Near", {0, 1.62f, 5});
  label3d* far = v.caption(v.exhibit, "Far", {0, 1.62f, -20});
  h.frames(1);
  EXPECT_NEAR(near->pixel_size, 0.0012f * 5.0f, 1e-6);
  EXPECT_FLOAT_EQ(far->pixel_size, 0.014f);
  // No frame is run before the next check: leaving walk mode must itself restore the caption size.
  v.set_walk_mode(false);
  EXPECT_FLOAT_EQ(near->pixel_size, 0.014f);
}

// `button` is the one that changed and `held` those down after the event, so a move passes
// NoButton with the left button held, and a release the reverse.
QMouseEvent mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
  return QMouseEvent(type, at, at, button, held, mods);
}

TEST(world_view_input, studio_clicks_drags_pans_and_wheel) {
  view_host h;
  world_view& v = h.view;
  v.show_activity("gravity");
  v.set_control_size({800, 650});
  auto* part = new node3d("Ball", v.exhibit);
  // At the camera's target the part lies under the control's centre, (400, 325) in an 800 by 650
  // view, which is where the clicks land.
  part->set_position(v.target);
  v.register_pickable(part, 3.0f, "falling_body", "Ball", "falls");

  // A click released 6 pixels from its press picks nothing.
  auto press = mouse(QEvent::MouseButtonPress, {400, 325}, Qt::LeftButton, Qt::LeftButton);
  v._input_workspace(&press);
  auto release = mouse(QEvent::MouseButtonRelease, {406, 325}, Qt::LeftButton, Qt::NoButton);
  v._input_workspace(&release);
  EXPECT_TRUE(h.log.events.isEmpty());
  // A click in place picks the part.
  v._input_workspace(&press);
  auto here = mouse(QEvent::MouseButtonRelease, {400, 325}, Qt::LeftButton, Qt::NoButton);
  v._input_workspace(&here);
  EXPECT_EQ(h.log.events, QStringList{"object:Ball|falls"});

  // A drag rotates and never lifts the pitch past 0.3.
  v._input_workspace(&press);
  auto drag = mouse(QEvent::MouseMove, {400, 200}, Qt::NoButton, Qt::LeftButton);
  v._input_workspace(&drag);
  EXPECT_TRUE(v.dragging);
  // The drag runs 125 pixels upwards, which at 0.006 per pixel would take the pitch from -0.22 to
  // 0.53; the limit of 0.3 applies.
  EXPECT_FLOAT_EQ(v.goal_pitch, std::min(0.3f, -0.22f + 0.006f * 125.0f));
  EXPECT_FLOAT_EQ(v.goal_pitch, 0.3f);
  // With Shift it pans instead, leaving the angles alone.
  const QVector3D before = v.goal_target;
  const float yaw_before = v.goal_yaw;
  auto pan = mouse(QEvent::MouseMove, {450, 200}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
  v._input_workspace(&pan);
  EXPECT_FLOAT_EQ(v.goal_yaw, yaw_before);
  EXPECT_NE(v.goal_target, before);

  // An angle delta of 120 is one notch of a common wheel, and scales the goal distance by 0.9.
  QWheelEvent wheel({400, 325}, {400, 325}, {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  const float d = v.goal_distance;
  v._input_workspace(&wheel);
  EXPECT_FLOAT_EQ(v.goal_distance, d * 0.9f);
}

TEST(world_view_input, orbit_pan_stays_on_the_plane_near_the_sun) {
  view_host h;
  world_view& v = h.view;
  v.show_activity("orbits");
  v.orbit_focus_id = "mars";
  // With this off, a plain left drag pans instead of rotating, without Shift.
  v.orbit_rotate_drag = false;
  auto press = mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
  v._input_workspace(&press);
  // Forty moves in one direction push the target well past the limit. The bounds 17.9 and 18
  // together show that it was stopped at the rim and not reset or left short of it.
  for (int i = 0; i < 40; ++i) {
    auto move = mouse(QEvent::MouseMove, {100.0 + 50 * (i + 1), 100.0 + 30 * (i + 1)},
                      Qt::NoButton, Qt::LeftButton);
    v._input_workspace(&move);
  }
  EXPECT_TRUE(v.orbit_focus_id.isEmpty());
  EXPECT_FLOAT_EQ(v.goal_target.y(), 0.0f);
  EXPECT_LE(v.goal_target.length(), 18.0f + 1e-4f);
  EXPECT_GT(v.goal_target.length(), 17.9f);
}

TEST(world_view_input, hub_click_on_nothing_captures_the_mouse) {
  view_host h;
  world_view& v = h.view;
  h.player->face(0.0f);
  auto press = mouse(QEvent::MouseButtonPress, {400, 325}, Qt::LeftButton, Qt::LeftButton);
  v._input_workspace(&press);
  // The player double accepts capture only while enabled, so this also shows that the player is
  // enabled at that point.
  EXPECT_TRUE(h.player->captured);
  // Captured, a click acts on what the player faces.
  auto* n = new node3d("Station", v.exhibit);
  n->set_position({0, 1.62f, 6});
  v.register_pickable(n, 0.8f, "solar", "Solar", "");
  // The press alone acts here, with no release sent, unlike in a studio, where the pick waits for
  // the release. Opening the station also frees the mouse.
  v._input_workspace(&press);
  EXPECT_EQ(h.log.events, QStringList{"station:solar"});
  EXPECT_FALSE(h.player->captured);
}

} // namespace

namespace {

// On the touch layout E prefers a bench in plain sight within the 49.5 degree cone over the
// station straight ahead; on the desktop it acts on what the eye faces.
TEST(world_view_modes, touch_interaction_prefers_a_bench_in_sight) {
  struct row {
    const char* name;
    bool touch;
    float degrees;
    const char* chosen;
  };
  const row rows[] = {
      {"touch, bench 40 degrees aside", true, 40.0f, "bench_1"},
      {"touch, bench 60 degrees aside", true, 60.0f, "solar"},
      {"desktop", false, 40.0f, "solar"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    view_host h;
    world_view& v = h.view;
    v.touch_ui = r.touch;
    h.player->face(0.0f);
    auto* station = new node3d("Station", v.exhibit);
    station->set_position({0, 1.62f, 5});
    v.register_pickable(station, 0.5f, "solar", "Solar", "");
    // The seat point (0.6 m above the bench node) at eye height, 2 m ahead and r.degrees aside.
    const float aside = 2.0f * std::tan(qDegreesToRadians(r.degrees));
    auto* bench = new node3d("Bench_0", v.exhibit);
    bench->set_position({aside, 1.02f, 8});
    v.benches.append(bench_seat{bench, QVector3D(0, 0, 8), 0.0f, nullptr});
    auto& e = v.register_pickable(bench, 0.8f, "bench_1", "Bench", "");
    e.center_offset = QVector3D(0, 0.6f, 0);
    e.seat = v.benches.last();
    const auto hit = v.interaction_hit();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, r.chosen);
    // A wall between the eye and the seat hides the bench.
    if (QString(r.chosen) == "bench_1") {
      // Centred halfway between the eye at (0, 1.62, 10) and the seat point, and narrow enough to
      // leave the line to the station clear, so the choice falls back to the station.
      v.solid_box({aside / 2, 1.62f, 9}, {0.3f, 1, 0.1f})->body.set_collision_layer(1);
      EXPECT_EQ(v.interaction_hit()->id, "solar");
    }
  }
}

TEST(world_view_modes, hovering_a_professional_offers_the_talk) {
  view_host h;
  world_view& v = h.view;
  h.player->face(0.0f);
  h.player->enabled = true;
  h.player->captured = true;
  auto* w = new test_walker(v.exhibit, {0, 0.62f, 8});
  auto& e = v.register_pickable(w, 0.5f, "visitor_4", "Amara · Doctor", "");
  // Raises the pick centre from the walker's 0.62 m to eye height, 2 m ahead, so the captured line
  // of sight goes through it.
  e.center_offset = QVector3D(0, 1, 0);
  // Ties the entry to the walker, which makes the prompt offer talking and not a plain pick.
  e.set_visitor(w);
  h.frames(1);
  EXPECT_EQ(h.log.hovers().value(0),
            "Amara · Doctor · T / E / click: talk · Enter: send · Esc: close chat");
  v.touch_ui = true;
  h.log.clear();
  h.frames(1);
  EXPECT_EQ(h.log.hovers().value(0), "Amara · Doctor · Tap the character to talk");
}

} // namespace
