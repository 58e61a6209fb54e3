// The player on headless physics fixtures: walking, running, the capture rule, walls, the stair
// ramp and its recovery, falling, the camera boom, sitting and standing, and XR walking.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/node_groups.h"
#include "engine/render/camera3d.h"
#include "people_fixture.h"
#include "world/animated_human.h"
#include "world/camera_boom.h"
#include "world/input_actions.h"
#include "world/mouse_mode.h"
#include "world/stair_safety.h"
#include "world/xr_walk_host.h"

namespace {

class held_keys {
 public:
  explicit held_keys(std::initializer_list<int> keys) : keys_(keys) {
    for (int k : keys_) input_actions::shared().key_changed(k, 0, true);
  }
  ~held_keys() { input_actions::shared().release_all(); }

 private:
  std::vector<int> keys_;
};

float horizontal(const QVector3D& v) {
  return QVector2D(v.x(), v.z()).length();
}

}  // namespace

TEST(ExplorerMotion, StartBuildsBodyCameraAndActions) {
  people_fixture f;
  explorer& p = f.start_player();
  EXPECT_EQ(p.name(), QStringLiteral("Explorer"));
  EXPECT_EQ(p.body().collision_layer(), 1u);
  EXPECT_EQ(p.body().collision_mask(), 1u);
  EXPECT_FLOAT_EQ(p.body().floor_snap_length(), 0.35f);
  ASSERT_TRUE(p.eye && p.boom && p.avatar);
  EXPECT_FLOAT_EQ(p.eye->fov, 72.0f);
  EXPECT_EQ(p.boom->collision_mask, 2u);
  EXPECT_EQ(p.avatar->name(), QStringLiteral("MuseumExplorer"));
  EXPECT_FALSE(p.avatar->is_visible());
  EXPECT_TRUE(node_groups::shared().contains(QStringLiteral("campus_players"), &p));
  for (const char* a : {"sprint", "walk_forward", "walk_back", "walk_left", "walk_right"})
    EXPECT_TRUE(input_actions::shared().has_action(QString::fromLatin1(a))) << a;
  EXPECT_EQ(input_actions::shared().bound_keys("walk_forward"),
            (QList<int>{Qt::Key_W, Qt::Key_Up}));
}

TEST(ExplorerMotion, ExistingActionsAreKept) {
  input_actions::shared().erase_action(QStringLiteral("walk_forward"));
  input_actions::shared().bind(QStringLiteral("walk_forward"), Qt::Key_I);
  people_fixture f;
  f.start_player();
  EXPECT_EQ(input_actions::shared().bound_keys("walk_forward"), QList<int>{Qt::Key_I});
  input_actions::shared().erase_action(QStringLiteral("walk_forward"));
  f.start_player();  // a second player creates the missing action again
  EXPECT_EQ(input_actions::shared().bound_keys("walk_forward"),
            (QList<int>{Qt::Key_W, Qt::Key_Up}));
}

TEST(ExplorerMotion, WalksForwardOnTheFloorAtWalkingSpeed) {
  people_fixture f;
  explorer& p = f.start_player({0.0f, 0.0f, 0.0f}, 0.0f);
  p.capture(true);
  ASSERT_TRUE(p.captured);
  held_keys w{Qt::Key_W};
  f.run(0.5);
  const QVector3D start = p.position_now();
  f.run(1.0);
  const QVector3D moved = p.position_now() - start;
  EXPECT_NEAR(moved.z(), -3.2f, 0.05f);  // forward is -z
  EXPECT_NEAR(moved.x(), 0.0f, 1e-3f);
  EXPECT_NEAR(p.position_now().y(), 0.0f, 0.01f);
  EXPECT_TRUE(p.body().is_on_floor());
  EXPECT_NEAR(p.body().velocity().y(), 0.0f, 1e-3f);  // the floor velocity was absorbed
  EXPECT_NEAR(p.measured_speed(), 3.2f, 0.01f);
  // The avatar turned to straight ahead (rest yaw π) and walks.
  EXPECT_NEAR(std::cos(p.avatar_yaw()), -1.0f, 1e-3f);
  EXPECT_NEAR(p.avatar->gait_speed, 3.2, 0.01);
}

TEST(ExplorerMotion, WallStopsThePlayer) {
  people_fixture f;
  explorer& p = f.start_player({1.0f, 0.0f, -2.0f}, 0.0f);
  p.capture(true);
  held_keys w{Qt::Key_W};
  f.run(3.0);
  EXPECT_NEAR(p.position_now().z(), people_fixture::WALL_Z + explorer::CAPSULE_RADIUS, 0.02f);
  EXPECT_NEAR(p.position_now().x(), 1.0f, 1e-3f);
  EXPECT_LT(p.measured_speed(), 0.05f);
  // Turned 45° the player slides along the wall.
  p.set_yaw(float(M_PI / 4));
  const float x = p.position_now().x();
  f.run(0.5);
  EXPECT_LT(p.position_now().x(), x - 0.5f);
  EXPECT_NEAR(p.position_now().z(), people_fixture::WALL_Z + explorer::CAPSULE_RADIUS, 0.02f);
}

TEST(ExplorerMotion, CaptureGatesKeysButNotTheTouchPad) {
  people_fixture f;
  explorer& p = f.start_player();
  held_keys keys{Qt::Key_W, Qt::Key_Shift};
  f.run(0.5);
  EXPECT_LT(horizontal(p.position_now()), 1e-3f);  // not captured: W does nothing
  p.touch_axis = QVector2D(1.0f, 0.0f);
  f.run(1.0);
  EXPECT_NEAR(p.measured_speed(), 3.2f, 0.01f);  // Shift without capture does not run
  EXPECT_GT(p.position_now().x(), 2.5f);
  p.touch_running = true;
  f.run(0.2);
  EXPECT_NEAR(p.measured_speed(), 5.8f, 0.01f);  // the touch run toggle runs without capture
  // capture(true) while disabled leaves the mouse free and clears the pad.
  p.enabled = false;
  p.capture(true);
  EXPECT_FALSE(p.captured);
  EXPECT_FALSE(mouse_mode::shared().is_captured());
  EXPECT_EQ(p.touch_axis, QVector2D());
  EXPECT_FALSE(p.touch_running);
}

TEST(ExplorerMotion, SprintAndDiagonalSpeeds) {
  people_fixture f;
  explorer& p = f.start_player();
  p.capture(true);
  EXPECT_TRUE(mouse_mode::shared().is_captured());
  {
    held_keys keys{Qt::Key_W, Qt::Key_D};
    f.run(0.5);
    EXPECT_NEAR(p.measured_speed(), 3.2f, 0.01f);  // the axis is limited to length 1
  }
  {
    held_keys keys{Qt::Key_Up, Qt::Key_Shift};
    f.run(0.5);
    EXPECT_NEAR(p.measured_speed(), 5.8f, 0.01f);
  }
  f.run(0.1);
  EXPECT_LT(p.measured_speed(), 1e-3f);
}

TEST(ExplorerMotion, DisabledPlayerIsFrozenWithoutGravity) {
  people_fixture f;
  explorer& p = f.start_player({0.0f, 3.0f, 0.0f});
  p.enabled = false;
  p.touch_axis = QVector2D(0.0f, -1.0f);
  f.run(1.0);
  EXPECT_EQ(p.position_now(), QVector3D(0.0f, 3.0f, 0.0f));
}

TEST(ExplorerMotion, FallsWithGravityCappedAt20) {
  people_fixture f;
  explorer& p = f.start_player({100.0f, 200.0f, 0.0f});  // beyond the floor's edge
  f.step();
  EXPECT_NEAR(p.body().velocity().y(), -9.81f / 60.0f, 1e-4f);
  f.run(1.0);
  EXPECT_NEAR(p.body().velocity().y(), -9.81f * 61.0f / 60.0f, 1e-3f);
  f.run(2.0);
  EXPECT_FLOAT_EQ(p.body().velocity().y(), -20.0f);
}

TEST(ExplorerMotion, LandsAndKeepsToTheFloor) {
  people_fixture f;
  explorer& p = f.start_player({0.0f, 1.0f, 0.0f});
  f.run(1.0);
  EXPECT_NEAR(p.position_now().y(), 0.0f, 0.01f);
  EXPECT_TRUE(p.body().is_on_floor());
}

TEST(ExplorerMotion, WalksUpTheStairRampOntoTheRoof) {
  people_fixture f;
  explorer& p = f.start_player({12.75f, 0.0f, 28.0f}, 0.0f);
  p.capture(true);
  held_keys w{Qt::Key_W};
  float worst = 0.0f;
  for (int i = 0; i < 60 * 7; ++i) {
    f.step();
    const QVector3D at = p.position_now();
    if (at.z() < 25.0f && at.z() > 10.5f)
      worst = std::max(worst, std::abs(at.y() - stair_safety::surface_height(at.z())));
  }
  EXPECT_LT(worst, 0.05f);  // follows the ramp's surface
  EXPECT_LT(p.position_now().z(), 9.0f);
  EXPECT_NEAR(p.position_now().y(), 5.25f, 0.02f);  // on the roof
}

TEST(ExplorerMotion, StairRecoveryLiftsAnEmbeddedPlayer) {
  people_fixture f;
  explorer& p = f.start_player({12.75f, 1.0f, 14.0f});  // inside the ramp
  f.step();
  EXPECT_NEAR(p.position_now().y(), 3.9f, 0.05f);
  f.run(0.5);
  EXPECT_NEAR(p.position_now().y(), 3.9f, 0.02f);
  EXPECT_TRUE(p.body().is_on_floor());
}

TEST(ExplorerMotion, LookTurnsBodyAndClampsPitch) {
  people_fixture f;
  explorer& p = f.start_player();
  p.look(QVector2D(-400.0f, 0.0f));
  EXPECT_NEAR(p.yaw(), 1.0f, 1e-5f);
  p.look(QVector2D(0.0f, -1000.0f));
  EXPECT_FLOAT_EQ(p.look_pitch, 1.2f);
  EXPECT_FLOAT_EQ(p.boom->pitch(), 1.2f);
  p.look(QVector2D(0.0f, 2000.0f));
  EXPECT_FLOAT_EQ(p.look_pitch, -1.2f);
  // Walking forward follows the turned body.
  p.look(QVector2D(0.0f, -480.0f));
  p.capture(true);
  held_keys w{Qt::Key_W};
  f.run(1.0);
  EXPECT_LT(p.position_now().x(), -2.0f);  // yaw 1 rad: forward is (-sin 1, 0, -cos 1)
}

TEST(ExplorerMotion, BoomIsPulledInOnlyBySightLayer) {
  people_fixture f;
  // Back to the sight-only wall, 2 m away: the camera 4.5 m behind would be inside it.
  explorer& p = f.start_player({0.0f, 0.0f, people_fixture::SIGHT_WALL_Z - 2.0f}, 0.0f);
  p.set_third_person(true);
  EXPECT_FLOAT_EQ(p.look_pitch, -0.22f);
  p.frame_process(1.0);
  EXPECT_LT(p.boom->current_length(), 2.0f);
  EXPECT_GT(p.boom->current_length(), 1.0f);
  // Walking toward the wall is not blocked: it is not on the player's mask.
  p.set_yaw(float(M_PI));
  p.touch_axis = QVector2D(0.0f, -1.0f);
  f.run(1.5);
  EXPECT_GT(p.position_now().z(), people_fixture::SIGHT_WALL_Z);
  // In the open the boom has its full length, and first person has none.
  p.place_at({0.0f, 0.0f, 0.0f});
  p.frame_process(1.0);
  EXPECT_FLOAT_EQ(p.boom->current_length(), 4.5f);
  p.set_third_person(false);
  EXPECT_FLOAT_EQ(p.boom->current_length(), 0.0f);
  EXPECT_EQ(p.boom->position(), QVector3D(0.0f, 1.62f, 0.0f));
  EXPECT_FALSE(p.avatar->is_visible());
}

TEST(ExplorerMotion, SitsOnABenchAndStandsUp) {
  people_fixture f;
  explorer& p = f.start_player({3.0f, 0.0f, 3.0f});
  int seated = 0;
  QObject::connect(&p, &explorer::seated, [&seated] { ++seated; });
  p.capture(true);
  held_keys w{Qt::Key_W};  // held while clicking the bench
  f.step();
  p.sit_at({2.0f, 0.0f, 1.0f}, 0.5f);
  EXPECT_EQ(seated, 1);
  EXPECT_TRUE(p.sitting);
  EXPECT_FALSE(p.captured);
  EXPECT_EQ(p.position_now(), QVector3D(2.0f, 0.0f, 1.0f));
  EXPECT_FLOAT_EQ(p.yaw(), 0.5f);
  EXPECT_TRUE(p.third_person);
  EXPECT_TRUE(p.avatar->is_visible());
  EXPECT_FLOAT_EQ(p.look_pitch, -0.22f);
  EXPECT_EQ(p.boom->position(), QVector3D(0.0f, 1.1f, -1.1f));
  EXPECT_TRUE((p.avatar->visual->position() - p.seated_offset).length() < 1e-4f);
  EXPECT_TRUE(p.avatar->seated_pose);

  // Movement held from before stands nobody up; the pad must drop first.
  p.touch_axis = QVector2D(0.0f, -1.0f);
  f.run(0.5);
  EXPECT_TRUE(p.sitting);
  EXPECT_EQ(p.position_now(), QVector3D(2.0f, 0.0f, 1.0f));
  // Turning the seated camera turns the boom, not the body.
  p.look(QVector2D(-400.0f, 0.0f));
  EXPECT_FLOAT_EQ(p.yaw(), 0.5f);
  EXPECT_NEAR(p.boom->yaw(), 1.0f, 1e-5f);
  p.touch_axis = QVector2D();
  f.step();
  EXPECT_TRUE(p.seat_move_armed());
  p.touch_axis = QVector2D(0.0f, -1.0f);
  f.step();
  EXPECT_FALSE(p.sitting);
  EXPECT_NEAR(p.yaw(), 1.5f, 1e-5f);  // stands facing where the seated camera looked
  EXPECT_FLOAT_EQ(p.boom->yaw(), 0.0f);
  EXPECT_GT((p.position_now() - QVector3D(2.0f, 0.0f, 1.0f)).length(), 0.02f);
  EXPECT_EQ(p.avatar->visual->position().z(), 0.0f);
  EXPECT_TRUE(p.third_person);  // stays in third person until the view changes it
  EXPECT_FLOAT_EQ(p.look_pitch, -0.22f);
}

TEST(ExplorerMotion, StandUpWhenNotSeatedKeepsThePlace) {
  people_fixture f;
  explorer& p = f.start_player({1.0f, 0.0f, 1.0f}, 0.3f);
  p.stand_up();
  EXPECT_FALSE(p.sitting);
  EXPECT_EQ(p.position_now(), QVector3D(1.0f, 0.0f, 1.0f));
  EXPECT_FLOAT_EQ(p.yaw(), 0.3f);
}

namespace {
struct fake_xr : xr_walk_host {
  node3d head{QStringLiteral("XRCamera")};
  node3d origin{QStringLiteral("XROrigin")};
  QVector2D stick;
  bool is_immersive_xr() const override { return true; }
  node3d* xr_camera() const override { return const_cast<node3d*>(&head); }
  node3d* xr_origin() const override { return const_cast<node3d*>(&origin); }
  QVector2D xr_move_axis() const override { return stick; }
};
}  // namespace

TEST(ExplorerMotion, ImmersiveStickWalksAlongTheHeadAtFullSpeed) {
  people_fixture f;
  explorer& p = f.start_player();
  fake_xr xr;
  // The head looks along +x (turned -90° about y) and is tilted down: only its heading counts.
  xr.head.set_rotation_euler(QVector3D(-0.5f, float(-M_PI / 2), 0.0f));
  xr.stick = QVector2D(0.0f, -0.2f);
  p.xr_host = &xr;
  f.run(0.5);
  const QVector3D start = p.position_now();
  const QVector3D origin_start = xr.origin.position();
  f.run(1.0);
  const QVector3D moved = p.position_now() - start;
  EXPECT_NEAR(moved.x(), 3.2f, 0.05f);
  EXPECT_NEAR(moved.z(), 0.0f, 0.01f);
  EXPECT_TRUE(((xr.origin.position() - origin_start) - moved).length() < 1e-3f);
  p.xr_host = nullptr;
}

TEST(ExplorerMotion, KeyHeldWhileSittingDownMustBeReleasedFirst) {
  people_fixture f;
  explorer& p = f.start_player();
  p.capture(true);
  input_actions& keys = input_actions::shared();
  keys.key_changed(Qt::Key_W, 0, true);
  f.step();
  p.sit_at({0.0f, 0.0f, 2.0f}, 0.0f);
  p.capture(true);  // the view captures the mouse again after seating (desktop)
  f.run(0.5);
  EXPECT_TRUE(p.sitting);
  keys.key_changed(Qt::Key_W, 0, false);
  f.step();
  EXPECT_TRUE(p.sitting);
  keys.key_changed(Qt::Key_W, 0, true);
  f.step();
  EXPECT_FALSE(p.sitting);
  keys.release_all();
}

TEST(ExplorerMotion, DrawnTransformBlendsBetweenStepsAndJumpsAfterTeleports) {
  people_fixture f;
  explorer& p = f.start_player();
  p.touch_axis = QVector2D(0.0f, -1.0f);
  f.run(0.5);
  const QVector3D before = p.position_now();
  p.physics_process(people_fixture::STEP);  // no begin_step: the player keeps its own start
  const QVector3D after = p.position_now();
  ASSERT_GT((after - before).length(), 0.04f);
  p.frame_process(0.5);
  EXPECT_TRUE((p.position() - (before + after) / 2).length() < 1e-4f);
  // Sitting down is a jump: drawn at the seat at once.
  p.sit_at({4.0f, 0.0f, 4.0f}, 0.0f);
  p.frame_process(0.0);
  EXPECT_EQ(p.position(), QVector3D(4.0f, 0.0f, 4.0f));
}
