// The headset build end to end, as its program starts it, against the project's stand-in
// OpenXR runtime (loaded by the system's loader through a runtime manifest): the interface
// starts before the first scene, the immersive start makes the controller, the game window
// shows it, the headset session starts on the window's GL context, and every frame both eyes
// reach the runtime's swapchains. The stand-in's head, hands, buttons and sticks are scripted:
// they drive the beams, the lab's controls, walking and the home button.
//
// Each eye's picture is compared with the view's own world drawn here from that eye, so what
// reaches the headset is the scene (the lab, then the hub), seen from where the head is. With
// VANTOREL_SHOT_DIR set the eyes and the desktop mirror are kept as pictures.
#include <gtest/gtest.h>

#include <QDir>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>

#include "app/game_window.h"
#include "app/header_bar.h"
#include "app/immersive_startup.h"
#include "app/world_app.h"
#include "app/xr_mode_manager.h"
#include "engine/core/launch_options.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/world3d.h"
#include "engine/xr/openxr_interface.h"
#include "engine/xr/xr_registry.h"
#include "models/simulation.h"
#include "scenes/game_scenes.h"
#include "support/fake_xr_runtime.h"
#include "support/window_pictures.h"
#include "world/player_body.h"
#include "world/world_view.h"
#include "world/world_view_surface.h"
#include "world/xr_headset_output.h"
#include "world/xr_layer.h"

using window_pictures::run_until;

namespace {

using fake_xr::script_aim;
using fake_xr::script_button;
using fake_xr::script_head;
using fake_xr::script_stick;

int frames_ended() { return fake_xr::stats().ended; }

constexpr int RIGHT = 1, LEFT = 0;
const QVector3D HEAD(0, 1.7f, 0);
const QVector3D RIGHT_AIM(0.2f, 1.2f, -0.3f);

// Lets `count` more frames reach the runtime.
bool run_frames(int count) {
  const int target = frames_ended() + count;
  return run_until([&] { return frames_ended() >= target; });
}

// A picture shrunk to `size` by averaging (the eyes and the reference are compared this way).
QImage thumbnail(const QImage& image, QSize size = QSize(48, 48)) {
  return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_RGB32);
}

double mean_difference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * a.width() * a.height());
}

void keep(const QImage& image, const QString& name) {
  const QByteArray dir = qgetenv("VANTOREL_SHOT_DIR");
  if (!dir.isEmpty()) image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
}

// What the headset was given and what the view's world looks like from the same eyes, read in
// the window's GL context (where the session's swapchains live).
struct eye_pictures {
  QImage eye[2];
  QImage reference[2];
};

eye_pictures read_eyes(world_view_surface& surface, world_view& view, openxr_interface& xr) {
  eye_pictures out;
  surface.makeCurrent();
  QOpenGLExtraFunctions* f = QOpenGLContext::currentContext()->extraFunctions();
  const QSize size = xr.recommended_render_size();
  GLuint fbo = 0;
  f->glGenFramebuffers(1, &fbo);
  for (int i = 0; i < 2; ++i) {
    QImage image(size, QImage::Format_RGBA8888);
    f->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fake_xr::last_image(i), 0);
    f->glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    out.eye[i] = image.mirrored();
  }
  f->glBindFramebuffer(GL_FRAMEBUFFER, 0);
  f->glDeleteFramebuffers(1, &fbo);

  // The reference: the same world from each eye of this frame, drawn by a renderer of its own.
  gl_renderer renderer;
  const bool ready = renderer.initialize();
  const QList<xr_view> views = xr.views();
  const QSize small(size.width() / 4, size.height() / 4);
  QOpenGLFramebufferObjectFormat format;
  format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
  for (int i = 0; ready && i < views.size() && i < 2; ++i) {
    QOpenGLFramebufferObject target(small, format);
    camera3d eye;
    eye.near_plane = view.xr->xr_camera->near_plane;
    eye.far_plane = view.xr->xr_camera->far_plane;
    eye.projection_override = views[i].projection(eye.near_plane, eye.far_plane);
    eye.set_local_transform(view.xr->xr_origin->world_transform() * views[i].eye.matrix());
    camera3d* own = view.viewport->chosen_camera();
    view.viewport->set_camera(&eye);
    renderer.render(*view.viewport, small, target.handle());
    view.viewport->set_camera(own);
    out.reference[i] = target.toImage().convertToFormat(QImage::Format_RGBA8888);
  }
  renderer.release();
  surface.doneCurrent();
  return out;
}

// The right hand's aim (position in the play space, turned to point at `target`, a world point).
void aim_right_at(world_view& view, const QVector3D& target) {
  const QVector3D in_play = view.xr->xr_origin->world_transform().inverted().map(target);
  const QQuaternion turn = QQuaternion::rotationTo(QVector3D(0, 0, -1), (in_play - RIGHT_AIM).normalized());
  script_aim(RIGHT, RIGHT_AIM, turn);
}

node3d* lab_button(world_view& view, const QString& id) {
  for (const pickable_entry& e : view.pickables)
    if (e.id == id) return e.node;
  return nullptr;
}

TEST(immersive_start_gl, the_headset_build_sends_both_eyes_to_the_runtime_and_takes_its_input) {
  fake_xr::runtime_manifest manifest;
  launch_options options;
  options.test_mode = true;  // no session record of another run
  launch_options::set_current(options);

  // As the headset program begins: the runtime before any scene.
  openxr_interface openxr;
  xr_registry::add(&openxr);
  ASSERT_TRUE(openxr.initialize()) << openxr.unavailable_reason().toStdString();
  xr_mode_manager modes;
  modes.start();
  EXPECT_EQ(modes.mode_name(), "VR");
  script_head(HEAD);
  script_aim(LEFT, QVector3D(-0.2f, 1.2f, -0.3f), QQuaternion());
  script_aim(RIGHT, RIGHT_AIM, QQuaternion());

  game_scenes::register_all();
  world_app* made = immersive_startup(modes).start();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->objectName(), "VantorelVR");
  EXPECT_TRUE(made->launch_immersive_vr);
  EXPECT_TRUE(made->startup_mode_notice.isEmpty());
  game_window window(options, made);
  world_app* app = window.controller();
  ASSERT_EQ(app, made);
  world_view* view = app->view;
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->is_immersive_xr());
  ASSERT_NE(view->xr, nullptr);
  auto* surface = app->findChild<world_view_surface*>();
  ASSERT_NE(surface, nullptr);
  auto* output = surface->findChild<xr_headset_output*>();
  ASSERT_NE(output, nullptr);
  output->set_render_scale(0.25f);  // software GL: a quarter of each side is plenty here
  window.show();

  // The session starts on the window's context and frames flow, two eyes each.
  ASSERT_TRUE(run_until([&] { return openxr.session_running(); })) << openxr.unavailable_reason().toStdString();
  ASSERT_TRUE(run_frames(4));
  EXPECT_GT(output->frames_submitted(), 0);
  EXPECT_EQ(fake_xr::stats().views, 2);
  EXPECT_EQ(window.loop()->max_fps(), 0) << "uncapped: the runtime paces the frames";
  EXPECT_EQ(app->activity, "biology_lab");
  EXPECT_FALSE(app->mobile_top->isVisible());

  // The head camera follows the runtime's head: the origin plus (0, 1.7, 0).
  const QVector3D origin = view->xr->xr_origin->world_position();
  EXPECT_LT((view->xr->xr_camera->world_position() - (origin + HEAD)).length(), 1e-3f);
  EXPECT_LT((origin - xr_layer::BIOLOGY_LAB_SPAWN).length(), 0.05f) << "the lab's entrance";

  // Both eyes show the lab as seen from where the eyes are.
  eye_pictures lab = read_eyes(*surface, *view, openxr);
  for (int i = 0; i < 2; ++i) {
    keep(thumbnail(lab.eye[i], lab.eye[i].size() / 4), QString("xr_lab_eye_%1.png").arg(i));
    EXPECT_LT(mean_difference(thumbnail(lab.eye[i]), thumbnail(lab.reference[i])), 6.0) << "eye " << i;
    EXPECT_GT(window_pictures::colour_variety(thumbnail(lab.eye[i], QSize(160, 160)), QRect(0, 0, 160, 160)), 20);
  }
  EXPECT_GT(mean_difference(thumbnail(lab.eye[0]), thumbnail(lab.eye[1])), 0.0) << "two eyes, two pictures";
  keep(window.grab().toImage(), "xr_lab_mirror.png");

  // The right beam points ahead, at nothing near: 4 m long.
  ASSERT_TRUE(run_frames(2));
  ASSERT_TRUE(view->xr->xr_right_pointer->is_visible());

  // Aim at the lab's WATER LIMIT button and pull the trigger: the controller sets the trial up.
  node3d* water_limit = lab_button(*view, "lab_water_challenge");
  ASSERT_NE(water_limit, nullptr);
  aim_right_at(*view, water_limit->world_position());
  ASSERT_TRUE(run_frames(2));
  const float beam = view->xr->xr_right_pointer->scale().y();
  EXPECT_NEAR(beam, (water_limit->world_position() - view->xr->xr_right->world_position()).length(), 0.05f)
      << "the beam ends at the button";
  script_button(RIGHT, "select", true);
  ASSERT_TRUE(run_frames(2));
  script_button(RIGHT, "select", false);
  ASSERT_TRUE(run_frames(2));
  EXPECT_DOUBLE_EQ(app->model->parameters.value("water").toDouble(), 0.25);
  EXPECT_TRUE(app->model->paused);

  // The left stick walks the player toward the back wall (the head looks along -z); the origin
  // comes along.
  const QVector3D before = view->explorer->global_position();
  script_stick(LEFT, "move", 0.0f, -1.0f);
  ASSERT_TRUE(run_until([&] { return view->explorer->global_position().z() < before.z() - 0.5f; }));
  script_stick(LEFT, "move", 0.0f, 0.0f);
  ASSERT_TRUE(run_frames(2));
  const QVector3D walked = view->explorer->global_position() - before;
  EXPECT_LT(std::fabs(walked.x()), 0.05f);
  EXPECT_LT((view->xr->xr_origin->world_position() - (origin + walked)).length(), 0.05f);
  keep(window.grab().toImage(), "xr_lab_walked_mirror.png");

  // The home button leaves the lab for the hub; the eyes show the hub.
  script_button(RIGHT, "home", true);
  ASSERT_TRUE(run_frames(2));
  script_button(RIGHT, "home", false);
  ASSERT_TRUE(run_until([&] { return app->activity == "hub" && view->activity == "hub"; }));
  ASSERT_TRUE(run_frames(4));
  EXPECT_LT((view->xr->xr_origin->world_position() - view->explorer->global_position()).length(), 0.05f)
      << "the origin came back with the player";
  eye_pictures hub = read_eyes(*surface, *view, openxr);
  for (int i = 0; i < 2; ++i) {
    keep(thumbnail(hub.eye[i], hub.eye[i].size() / 4), QString("xr_hub_eye_%1.png").arg(i));
    EXPECT_LT(mean_difference(thumbnail(hub.eye[i]), thumbnail(hub.reference[i])), 6.0) << "eye " << i;
    EXPECT_GT(mean_difference(thumbnail(hub.eye[i]), thumbnail(lab.eye[i])), 10.0)
        << "the hub is not the lab";
  }
  keep(window.grab().toImage(), "xr_hub_mirror.png");

  // The galaxy studio is a window of its own on the desktop: the headset sees its galaxy, with
  // the galaxy panel in front.
  app->enter_activity("galaxy");
  ASSERT_TRUE(run_frames(4));
  ASSERT_NE(view->xr->external_world(), nullptr);
  eye_pictures galaxy = read_eyes(*surface, *view, openxr);
  const QImage sky = thumbnail(galaxy.eye[0], QSize(160, 160));
  keep(thumbnail(galaxy.eye[0], galaxy.eye[0].size() / 4), "xr_galaxy_eye_0.png");
  EXPECT_GT(window_pictures::colour_variety(sky, QRect(0, 0, 160, 60)), 6) << "stars and glow above the panel";
  EXPECT_GT(mean_difference(thumbnail(galaxy.eye[0]), thumbnail(hub.eye[0])), 10.0);
  window.close();
  xr_registry::remove(&openxr);
}

}  // namespace
