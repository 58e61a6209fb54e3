/*
 * Drives openxr_interface against a fake runtime that is steered by environment variables and
 * reports statistics on the frames it received. One test covers the refusals, the other a whole
 * session from initialize() to uninitialize(). A session needs three things in turn: a successful
 * initialize(), output switched on and a current OpenGL context when process_frame() runs. After
 * that process_frame() opens a frame and submit_frame() ends it, and a frame left open is ended
 * empty by the next process_frame().
 */
#include <gtest/gtest.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QSignalSpy>

#include "engine/xr/openxr_interface.h"
#include "support/fake_xr_runtime.h"

namespace {

using fake_xr::frame_stats;
using fake_xr::last_image;
using fake_xr::stats;

struct runtime_fixture : testing::Test {
  // As a fixture member it is built before SetUp() and outlives the openxr_interface local to each
  // test body.
  fake_xr::runtime_manifest manifest;
  // Environment variables persist between tests of one process; the first test leaves
  // FAKE_XR_NO_GL at 1, which would make the session test fail without this.
  void SetUp() override {
    qputenv("FAKE_XR_HEADSET", "1");
    qputenv("FAKE_XR_NO_GL", "0");
  }
};

TEST_F(runtime_fixture, reports_what_the_runtime_lacks) {
  openxr_interface xr;
  qputenv("FAKE_XR_HEADSET", "0");  // the runtime is there, the headset is not
  EXPECT_FALSE(xr.initialize());
  // The runtime's name and version are known even though initialize() failed, so a message can
  // tell a missing headset from a missing runtime.
  EXPECT_EQ(xr.found_runtime(), "Test Runtime 3.1.4");
  EXPECT_TRUE(xr.unavailable_reason().contains("no connected headset"));
  EXPECT_TRUE(xr.unavailable_reason().contains("XR_ERROR_FORM_FACTOR_UNAVAILABLE"))
      << xr.unavailable_reason().toStdString();

  qputenv("FAKE_XR_HEADSET", "1");
  qputenv("FAKE_XR_NO_GL", "1");
  // The same object tries again after a failure, and the new reason replaces the old one.
  EXPECT_FALSE(xr.initialize());
  EXPECT_EQ(xr.unavailable_reason(), "Test Runtime 3.1.4 offers no OpenGL output (XR_KHR_opengl_enable).");
  EXPECT_FALSE(xr.set_main_view_output(true));
}

TEST_F(runtime_fixture, runs_a_headset_session_on_the_games_context) {
  openxr_interface xr;
  ASSERT_TRUE(xr.initialize()) << xr.unavailable_reason().toStdString();
  EXPECT_EQ(xr.runtime_name(), "Test Runtime");
  EXPECT_EQ(xr.runtime_version(), "3.1.4");
  EXPECT_EQ(xr.view_count(), 2);
  EXPECT_EQ(xr.capabilities(), xr_interface::CAP_STEREO | xr_interface::CAP_VR);
  EXPECT_EQ(xr.recommended_render_size(), QSize(1832, 1920));

  xr.process_frame();  // output off: no session yet
  EXPECT_FALSE(xr.session_running());
  ASSERT_TRUE(xr.set_main_view_output(true));
  xr.process_frame();  // no OpenGL context current: still waiting
  EXPECT_FALSE(xr.session_running());
  // A missing context is no failure: the interface stays initialised and tries again on a later
  // process_frame().
  EXPECT_TRUE(xr.is_initialized());

  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  QOffscreenSurface surface;
  surface.setFormat(format);
  surface.create();
  QOpenGLContext gl;
  gl.setFormat(format);
  ASSERT_TRUE(gl.create());
  ASSERT_TRUE(gl.makeCurrent(&surface));
  QOpenGLExtraFunctions* f = gl.extraFunctions();
  // The picture for both eyes: plain red.
  GLuint eye = 0;
  f->glGenTextures(1, &eye);
  f->glBindTexture(GL_TEXTURE_2D, eye);
  std::vector<unsigned char> red(64 * 64 * 4);
  // The vector starts zeroed, so setting bytes 0 and 3 of each four gives red 255, green 0, blue
  // 0, alpha 255.
  for (size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 3] = 255;
  f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, red.data());
  f->glBindTexture(GL_TEXTURE_2D, 0);

  QSignalSpy pressed(&xr, &xr_interface::button_pressed);
  QSignalSpy released(&xr, &xr_interface::button_released);
  xr.process_frame();  // session created, READY, begun, first frame
  ASSERT_TRUE(xr.session_running()) << xr.unavailable_reason().toStdString();
  const auto views = xr.views();
  ASSERT_EQ(views.size(), 2);
  EXPECT_NEAR(views[1].eye.position.x() - views[0].eye.position.x(), 0.064f, 1e-6);
  EXPECT_FLOAT_EQ(views[0].angle_up, 0.8f);
  EXPECT_TRUE(xr.head_pose().valid);
  EXPECT_FLOAT_EQ(xr.head_pose().position.y(), 1.7f);
  EXPECT_TRUE(xr.aim_pose("right").valid);
  EXPECT_EQ(xr.aim_pose("right").position, QVector3D(0.2f, 1.2f, -0.3f));
  EXPECT_EQ(xr.aim_pose("left").position, QVector3D(-0.2f, 1.2f, -0.3f));
  EXPECT_EQ(xr.vector2("left", "move"), QVector2D(0.5f, -0.25f));
  EXPECT_EQ(xr.vector2("right", "turn"), QVector2D());
  // Nothing is down in frame 1, so the press counted in frame 2 is a real change of state.
  EXPECT_EQ(pressed.count(), 0);

  // One texture per view in the order of views(); both eyes may share the same one.
  ASSERT_TRUE(xr.submit_frame({eye, eye}));
  frame_stats s = stats();
  EXPECT_EQ(s.ended, 1);
  EXPECT_EQ(s.layers, 1);
  EXPECT_EQ(s.views, 2);
  // The eye's picture arrived in the runtime's image.
  GLuint fbo = 0;
  f->glGenFramebuffers(1, &fbo);
  f->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, last_image(1), 0);
  unsigned char px[4] = {};
  // Pixel (900, 900) lies far outside the 64 x 64 source but within the recommended 1832 x 1920,
  // so red here means the picture was scaled to the runtime's image and not copied pixel for
  // pixel.
  f->glReadPixels(900, 900, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  f->glBindFramebuffer(GL_FRAMEBUFFER, 0);
  f->glDeleteFramebuffers(1, &fbo);
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[1], 0);
  EXPECT_EQ(px[2], 0);

  xr.process_frame();  // frame 2: the right trigger is down
  ASSERT_EQ(pressed.count(), 1);
  EXPECT_EQ(pressed[0][0].toString(), "select");
  EXPECT_EQ(pressed[0][1].toString(), "right");
  EXPECT_TRUE(xr.is_button_pressed("right", "select"));

  xr.process_frame();  // frame 2 was not submitted: it is ended empty
  s = stats();
  EXPECT_EQ(s.ended, 2);
  // The layer count describes the frame ended last: 1 after the submitted frame, 0 after the
  // skipped one.
  EXPECT_EQ(s.layers, 0);
  // A wrong number of textures is refused, yet the open frame is still ended, as the count going
  // from 2 to 3 shows. A begun frame must not stay open.
  EXPECT_FALSE(xr.submit_frame({eye}));  // one texture per eye
  EXPECT_EQ(stats().ended, 3);

  // Shut down while the context the session was created on is still current. The eye texture
  // belongs to the test, which deletes it afterwards.
  xr.uninitialize();
  EXPECT_FALSE(xr.is_initialized());
  EXPECT_FALSE(xr.session_running());
  EXPECT_EQ(released.count(), 1);
  f->glDeleteTextures(1, &eye);
  gl.doneCurrent();
}

}  // namespace
