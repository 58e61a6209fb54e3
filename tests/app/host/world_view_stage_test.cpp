// The host's stage over a real world view, without a display.
#include <gtest/gtest.h>

#include "app/world_view_stage.h"
#include "world/world_view.h"

namespace {

// The view is a local made before the stage, so it outlives it. Each stage call is checked by its
// effect on the view's own public fields.
TEST(world_view_stage_test, forwards_exhibits_cameras_and_gears_to_the_view) {
  world_view view;
  view.start();
  QVariantMap parameters{{"link_1_m", 0.9}};
  // The callback captures `parameters` by reference, so the map has to live as long as the stage
  // and the view can call it.
  world_view_stage stage(&view, nullptr, [&] { return parameters; });
  ASSERT_TRUE(view.current_model_parameters);
  EXPECT_EQ(view.current_model_parameters(), parameters);
  stage.show_activity("gears");
  EXPECT_EQ(view.activity, "gears");
  stage.build_gears(20, 40, true);
  ASSERT_EQ(view.gears.size(), 2);
  // The rotation is copied before `present`, because the gear itself is turned in place.
  const QQuaternion before = view.gears[0]->rotation();
  stage.present({{"driver_angle_rad", 1.0}, {"driven_angle_rad", -0.5}});
  EXPECT_FALSE(qFuzzyCompare(view.gears[0]->rotation(), before));

  // The turn is relative: 0.25 is added to whatever goal the view already had.
  const float yaw = view.goal_yaw;
  stage.turn_goal_yaw(0.25);
  EXPECT_FLOAT_EQ(view.goal_yaw, yaw + 0.25f);
  stage.set_orbit_rotate_drag(false);
  EXPECT_FALSE(view.orbit_rotate_drag);
  EXPECT_FALSE(stage.orbit_rotate_drag());

  // No player handed over: nothing to capture, release or restore.
  EXPECT_FALSE(stage.player_exists());
  stage.release_mouse();
  EXPECT_FALSE(stage.mouse_captured());

  // Outside XR the XR requests are left alone.
  EXPECT_FALSE(stage.is_immersive_xr());
  stage.make_xr_studio_spawn("solar");
  stage.make_biology_lab_spawn();
  stage.set_xr_control_status("RUNNING");
  stage.build_xr_galaxy_controls(nullptr);
  EXPECT_EQ(view.xr, nullptr);
  EXPECT_TRUE(view.xr_pickables.isEmpty());
}

// The view is on the heap here so that it can be deleted while the stage still points to it.
TEST(world_view_stage_test, a_gone_view_is_left_alone) {
  auto* view = new world_view;
  world_view_stage stage(view);
  delete view;
  stage.show_activity("gears");
  stage.present({});
  EXPECT_FALSE(stage.player_exists());
  EXPECT_TRUE(stage.hub_snapshot().isEmpty());
}

}  // namespace
