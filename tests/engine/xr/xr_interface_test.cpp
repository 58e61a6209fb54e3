/*
 * Checks the XR interfaces that need no headset: openxr_interface where no runtime is found, the
 * simulated interface, and the registry that finds interfaces by name. In the simulated one, sim_
 * calls only stage poses and inputs; process_frame() makes them current and emits the button
 * signals for what changed. The registry holds pointers it does not own and keeps one interface
 * per name, the one added last.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "engine/xr/openxr_interface.h"
#include "engine/xr/simulated_xr_interface.h"
#include "engine/xr/xr_registry.h"

namespace {

TEST(openxr_interface, reports_unavailability_with_a_reason) {
  // No OpenXR runtime is installed on the build machines, so this is the path players
  // without a headset runtime take.
  openxr_interface xr;
  EXPECT_EQ(xr.interface_name(), "OpenXR");
  EXPECT_FALSE(xr.initialize());
  EXPECT_FALSE(xr.is_initialized());
  EXPECT_EQ(xr.state(), xr_interface::xr_state::unavailable);
  EXPECT_TRUE(xr.unavailable_reason().contains("XR_ERROR_RUNTIME_UNAVAILABLE"))
      << xr.unavailable_reason().toStdString();
  EXPECT_TRUE(xr.unavailable_reason().contains("No OpenXR runtime"));
  EXPECT_EQ(xr.view_count(), 0);
  EXPECT_EQ(xr.capabilities(), 0u);
  EXPECT_FALSE(xr.set_main_view_output(true));
  EXPECT_FALSE(xr.main_view_output());
  EXPECT_TRUE(xr.views().isEmpty());
  // The texture numbers are made up; with no session the call has to refuse before they matter.
  EXPECT_FALSE(xr.submit_frame({1, 2}));
  EXPECT_FALSE(xr.initialize());  // again: same answer, nothing left behind
  // uninitialize() must also be harmless when initialize() never succeeded.
  xr.uninitialize();
}

TEST(openxr_interface, names_result_codes) {
  EXPECT_EQ(openxr_interface::result_name(-51), "XR_ERROR_RUNTIME_UNAVAILABLE");
  EXPECT_EQ(openxr_interface::result_name(-35), "XR_ERROR_FORM_FACTOR_UNAVAILABLE");
  EXPECT_EQ(openxr_interface::result_name(0), "XR_SUCCESS");
  // A code without a known name keeps its number, so a message still tells which result came back.
  EXPECT_EQ(openxr_interface::result_name(-99999), "XrResult -99999");
}

TEST(simulated_xr_interface, initialises_like_a_runtime) {
  simulated_xr_interface xr;
  xr.sim_runtime(false, "Headset asleep.");
  EXPECT_FALSE(xr.initialize());
  EXPECT_EQ(xr.unavailable_reason(), "Headset asleep.");

  xr.sim_runtime(true);
  // The simulated system is described before initialize(), after which its view count, name and
  // version can be read.
  xr.sim_system(xr_interface::CAP_MONO | xr_interface::CAP_VR, 1, "Sim", "2.1.0");
  ASSERT_TRUE(xr.initialize());
  EXPECT_EQ(xr.view_count(), 1);
  EXPECT_EQ(xr.runtime_name(), "Sim");
  EXPECT_EQ(xr.runtime_version(), "2.1.0");
  EXPECT_TRUE(xr.unavailable_reason().isEmpty());
  EXPECT_FALSE(xr.submit_frame({7}));  // output not switched on
  EXPECT_TRUE(xr.set_main_view_output(true));
  EXPECT_TRUE(xr.submit_frame({7}));
  EXPECT_FALSE(xr.submit_frame({7, 8}));  // one texture per view
  // Of the three calls one is counted: the first came before output was on, the last had two
  // textures for a single view.
  EXPECT_EQ(xr.frames_submitted(), 1);
  xr.uninitialize();
  // Shutting down also switches the output off, so it has to be requested again after the next
  // initialize().
  EXPECT_FALSE(xr.main_view_output());
}

TEST(simulated_xr_interface, poses_and_inputs_follow_the_frames) {
  simulated_xr_interface xr;
  ASSERT_TRUE(xr.initialize());
  EXPECT_EQ(xr.view_count(), 2);
  QSignalSpy pressed(&xr, &xr_interface::button_pressed);
  QSignalSpy released(&xr, &xr_interface::button_released);

  QMatrix4x4 origin;
  origin.translate(10, 0, -5);
  xr.set_origin_transform(origin);
  xr_pose aim;
  aim.valid = true;
  aim.position = QVector3D(0.2f, 1.2f, -0.3f);
  aim.orientation = QQuaternion::fromAxisAndAngle(0, 1, 0, 90);
  xr.sim_aim(xr_interface::RIGHT, aim);
  xr.sim_button(xr_interface::RIGHT, xr_interface::SELECT, true);
  xr.sim_vector2(xr_interface::LEFT, xr_interface::MOVE, QVector2D(0.5f, 3.0f));

  // The button is staged but not current yet, so code reading inputs sees one consistent state for
  // a whole frame.
  EXPECT_FALSE(xr.is_button_pressed("right", "select"));  // nothing before the frame
  xr.process_frame();
  EXPECT_TRUE(xr.is_button_pressed("right", "select"));
  ASSERT_EQ(pressed.count(), 1);
  EXPECT_EQ(pressed[0][0].toString(), "select");
  EXPECT_EQ(pressed[0][1].toString(), "right");
  // Each axis is clamped by itself: y goes from 3.0 to 1.0 and x stays 0.5. Scaling the vector to
  // fit would have changed x too.
  EXPECT_EQ(xr.vector2("left", "move"), QVector2D(0.5f, 1.0f));  // clamped to the stick range
  EXPECT_EQ(xr.vector2("right", "turn"), QVector2D());
  EXPECT_TRUE(xr.aim_pose("right").valid);
  EXPECT_FALSE(xr.aim_pose("left").valid);
  // Origin plus aim position: 10 + 0.2, 0 + 1.2, -5 - 0.3. The 90 degree turn does not show,
  // because the mapped point is the pose's own origin.
  EXPECT_TRUE(qFuzzyCompare(xr.aim_transform("right").map(QVector3D()), QVector3D(10.2f, 1.2f, -5.3f)));
  // No head pose was set, so this is the default one, 1.6 above the tracking origin.
  EXPECT_TRUE(qFuzzyCompare(xr.head_camera_transform().map(QVector3D()), QVector3D(10, 1.6f, -5)));

  xr.process_frame();  // same state: no new notices
  EXPECT_EQ(pressed.count(), 1);
  xr.sim_button("right", "select", false);
  xr.sim_button("left", "home", true);
  xr.process_frame();
  EXPECT_EQ(released.count(), 1);
  // Select and home make two presses, select alone one release. Home stays held for the shutdown
  // check below.
  EXPECT_EQ(pressed.count(), 2);

  // Two eyes 64 mm apart; the projection is a proper frustum.
  const auto views = xr.views();
  ASSERT_EQ(views.size(), 2);
  EXPECT_NEAR(views[1].eye.position.x() - views[0].eye.position.x(), 0.064f, 1e-5);
  // The view looks along -z, so this point is 1 unit ahead, between the near plane at 0.1 and the
  // far plane at 100. map() divides by w, which puts its depth inside OpenGL's range of -1 to 1.
  const QVector3D ahead = views[0].projection(0.1f, 100.0f).map(QVector3D(0, 0, -1));
  EXPECT_NEAR(ahead.x(), 0.0f, 1e-5);
  EXPECT_GT(ahead.z(), -1.0f);
  EXPECT_LT(ahead.z(), 1.0f);

  // Shutting down releases what was held.
  xr.uninitialize();
  EXPECT_EQ(released.count(), 2);
  EXPECT_FALSE(xr.is_button_pressed("left", "home"));
}

TEST(xr_registry, finds_live_interfaces_by_name) {
  EXPECT_EQ(xr_registry::find("OpenXR"), nullptr);
  // Created on the heap without a parent because the test deletes it itself while it is
  // registered.
  auto* stand_in = new simulated_xr_interface(nullptr, "OpenXR");
  simulated_xr_interface sim;
  xr_registry::add(stand_in);
  xr_registry::add(&sim);
  EXPECT_EQ(xr_registry::find("OpenXR"), stand_in);
  EXPECT_EQ(xr_registry::find("Simulated"), &sim);
  EXPECT_EQ(xr_registry::all().size(), 2);

  openxr_interface real;  // same name: replaces the stand-in
  xr_registry::add(&real);
  EXPECT_EQ(xr_registry::find("OpenXR"), &real);
  // Adding it again displaces the real interface, which is not remembered: after the delete the
  // name finds nothing instead of falling back to &real.
  xr_registry::add(stand_in);
  delete stand_in;  // freed interfaces drop out
  EXPECT_EQ(xr_registry::find("OpenXR"), nullptr);
  // The registry is shared by the process, so sim is taken out before it goes out of scope and the
  // list ends empty, as it began.
  xr_registry::remove(&sim);
  EXPECT_TRUE(xr_registry::all().isEmpty());
}

}  // namespace
