// The player drawn in third person in a small hall (Mesa llvmpipe under Xvfb). Set
// VANTOREL_SHOT_DIR=<folder> to keep the pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QWindow>

#include "engine/core/frame_loop.h"
#include "engine/render/render.h"
#include "people_fixture.h"
#include "world/animated_human.h"
#include "world/camera_boom.h"
#include "world/input_actions.h"

namespace {

struct hall {
  frame_loop loop;  // drives the player and the character rig, as in the game
  render_surface surface;
  people_fixture physics;
  explorer* player = nullptr;

  hall() {
    surface.resize(640, 400);
    surface.show();
    QElapsedTimer t;
    t.start();
    while (!(surface.windowHandle() && surface.windowHandle()->isExposed()) && t.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    world3d& w = *surface.world();
    w.env.background_colour = QColor(0x10, 0x1e, 0x30);
    w.env.ambient_colour = QColor(255, 255, 255);
    w.env.ambient_energy = 0.65f;
    auto* sun = new directional_light("sun", w.root());
    sun->set_rotation_euler({-0.9f, -0.5f, 0.0f});
    sun->shadow = true;
    // Floor and the back wall of the hall (the physics fixture holds their bodies).
    auto* floor =
        new mesh_instance(primitive_mesh::plane(40, 40),
                          standard_material::make(QColor(0xb9, 0xb2, 0xa4), 0, 0.8f), w.root());
    (void)floor;
    auto* wall =
        new mesh_instance(primitive_mesh::box({10, 4, 1}),
                          standard_material::make(QColor(0xd8, 0xd4, 0xc8), 0, 0.9f), w.root());
    wall->set_position({0, 2, people_fixture::WALL_Z - 0.5f});

    player = &physics.start_player({0.0f, 0.0f, -2.0f}, 0.0f);
    physics.root.remove_child(player);
    w.root()->add_child(player);
    player->set_third_person(true);
    player->frame_process(1.0);
    w.set_camera(player->eye);
  }
  QImage grab(const char* name) {
    for (int i = 0; i < 3; ++i) loop.advance(1.0 / 60.0);
    QImage img = surface.grabFramebuffer();
    EXPECT_TRUE(surface.is_ready()) << surface.renderer_error().toStdString();
    const QByteArray dir = qgetenv("VANTOREL_SHOT_DIR");
    if (!dir.isEmpty())
      img.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name) + ".png"));
    return img;
  }
  QPoint on_screen(const QVector3D& world_point, const QImage& img) const {
    return player->eye->unproject_position(world_point, QSizeF(img.size())).toPoint();
  }
};

bool is_jacket(const QColor& c) {
  // The doctor's navy jacket, lit: blue above red, and dark.
  return c.blue() > c.red() + 8 && c.value() < 160;
}

}  // namespace

TEST(ExplorerPicture, ThirdPersonShowsTheDressedPlayerInFrontOfTheCamera) {
  hall h;
  ASSERT_TRUE(h.player->avatar->is_visible());
  const QImage third = h.grab("explorer_third_person");
  // The chest, the face and the shoes of the avatar, as the eye sees them.
  const QVector3D feet = h.player->position_now();
  const QPoint chest = h.on_screen(feet + QVector3D(0, 1.2f, 0), third);
  ASSERT_TRUE(third.rect().contains(chest));
  EXPECT_TRUE(is_jacket(third.pixelColor(chest))) << third.pixelColor(chest).name().toStdString();
  const QPoint head = h.on_screen(feet + QVector3D(0, 1.72f, 0), third);
  ASSERT_TRUE(third.rect().contains(head));
  // The camera sits behind, right of and above the body, so the body stands left of centre.
  EXPECT_LT(chest.x(), third.width() / 2);
  // Background colour only above the wall; none at the body.
  EXPECT_NE(third.pixelColor(chest), QColor(0x10, 0x1e, 0x30));

  // First person: no body in view.
  h.player->set_third_person(false);
  h.player->frame_process(1.0);
  const QImage first = h.grab("explorer_first_person");
  EXPECT_FALSE(is_jacket(first.pixelColor(first.width() / 2, first.height() * 3 / 4)));
}

TEST(ExplorerPicture, SeatedPlayerFacesTheCameraFromTheBench) {
  hall h;
  // A bench 1.1 m beyond the approach point, seat top at 0.45 m.
  auto* bench = new mesh_instance(primitive_mesh::box({1.6f, 0.45f, 0.5f}),
                                  standard_material::make(QColor(0x7a, 0x52, 0x30), 0, 0.7f),
                                  h.surface.world()->root());
  bench->set_position({0.0f, 0.225f, -2.2f});
  auto* back = new mesh_instance(primitive_mesh::box({1.6f, 0.5f, 0.08f}),
                                 standard_material::make(QColor(0x7a, 0x52, 0x30), 0, 0.7f),
                                 h.surface.world()->root());
  back->set_position({0.0f, 0.75f, -2.45f});
  h.player->sit_at({0.0f, 0.0f, -1.0f}, 0.0f);
  h.player->frame_process(1.0);
  const QImage img = h.grab("explorer_seated");
  const QVector3D seat = h.player->avatar->visual->world_position();
  const QPoint chest = h.on_screen(seat + QVector3D(0, 1.05f, 0), img);
  ASSERT_TRUE(img.rect().contains(chest));
  EXPECT_TRUE(is_jacket(img.pixelColor(chest))) << img.pixelColor(chest).name().toStdString();
}

TEST(ExplorerKeys, BindingsFollowKeyPositionsOnX11) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  people_fixture f;
  f.start_player();
  input_actions& actions = input_actions::shared();
  // On an AZERTY keyboard the key in W's place types Z: it still walks forward.
  actions.key_changed(Qt::Key_Z, input_actions::x11_scan_code(Qt::Key_W), true);
  EXPECT_TRUE(actions.is_pressed(QStringLiteral("walk_forward")));
  actions.key_changed(Qt::Key_Z, input_actions::x11_scan_code(Qt::Key_W), false);
  EXPECT_FALSE(actions.is_pressed(QStringLiteral("walk_forward")));
  // The key that types W there (in Z's place) does not.
  actions.key_changed(Qt::Key_W, 52, true);
  EXPECT_FALSE(actions.is_pressed(QStringLiteral("walk_forward")));
  actions.release_all();
  // Either Shift is "sprint".
  actions.key_changed(Qt::Key_Shift, 62, true);
  EXPECT_TRUE(actions.is_pressed(QStringLiteral("sprint")));
  actions.release_all();
  EXPECT_FALSE(actions.is_pressed(QStringLiteral("sprint")));
}
