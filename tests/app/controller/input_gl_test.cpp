// The real game under a real display, driven the way a player drives it: keys and touches go
// through the window system into the game window, and the player walks. With VANTOREL_SHOT_DIR
// set, the touch layout's pictures at several window sizes are kept there for a look by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointingDevice>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "app/game_window.h"
#include "app/touch_layer.h"
#include "app/touch_pad.h"
#include "app/world_app.h"
#include "world/explorer.h"
#include "world/explorer_player_link.h"
#include "world/world_view.h"
#include "world/world_view_surface.h"
#include "support/test_window.h"
#include "support/window_pictures.h"

using window_pictures::run_for;
using window_pictures::run_until;
using window_pictures::shoot;

namespace {

struct game {
  std::unique_ptr<game_window> window;
  world_app* app = nullptr;
  explorer* player = nullptr;

  explicit game(bool mobile, QSize size = {}) {
    window = make_test_window(mobile);
    if (!size.isEmpty()) window->resize(size);
    window->show();
    app = window->controller();
    if (!app || !app->view) return;
    player = explorer_player_link::explorer_of(app->view->explorer);
    auto* surface = app->findChild<world_view_surface*>();
    run_until([&] { return window->loop()->frames() >= 6 && surface && surface->is_ready(); });
  }
  ~game() {
    if (window) window->close();
  }

  QWindow* handle() const { return window->windowHandle(); }
  // How far the player went along the direction it faced at the start.
  static float forward_distance(const QVector3D& from, const QVector3D& to, float yaw) {
    const QVector3D forward(-std::sin(yaw), 0.0f, -std::cos(yaw));
    return QVector3D::dotProduct(to - from, forward);
  }
};

}  // namespace

TEST(input_gl, w_walks_the_player_forward_once_the_mouse_is_captured) {
  game g(false);
  ASSERT_NE(g.player, nullptr);
  ASSERT_EQ(g.app->activity, "hub");
  // Without the capture the walking keys do nothing; Tab captures the mouse in hub walk mode.
  const QVector3D start = g.player->position_now();
  QTest::keyPress(g.handle(), Qt::Key_W);
  run_for(300);
  QTest::keyRelease(g.handle(), Qt::Key_W);
  EXPECT_LT((g.player->position_now() - start).length(), 0.05f);

  QTest::keyClick(g.handle(), Qt::Key_Tab);
  ASSERT_TRUE(g.player->captured);
  const float yaw = g.player->yaw();
  const QVector3D from = g.player->position_now();
  QTest::keyPress(g.handle(), Qt::Key_W);
  run_until([&] { return game::forward_distance(from, g.player->position_now(), yaw) > 1.0f; });
  QTest::keyRelease(g.handle(), Qt::Key_W);
  EXPECT_GT(game::forward_distance(from, g.player->position_now(), yaw), 1.0f);
  // Escape lets go of the mouse and the keys stop walking.
  QTest::keyClick(g.handle(), Qt::Key_Escape);
  EXPECT_FALSE(g.player->captured);
  // A number key enters its studio; Escape there returns to the hub.
  QTest::keyClick(g.handle(), Qt::Key_2);
  EXPECT_EQ(g.app->activity, "gravity");
  QTest::keyClick(g.handle(), Qt::Key_Escape);
  EXPECT_EQ(g.app->activity, "hub");
}

TEST(input_gl, the_move_pad_walks_the_player_and_the_touch_layout_holds_at_every_size) {
  game g(true);
  ASSERT_NE(g.player, nullptr);
  auto* layer = qobject_cast<touch_layer*>(g.app->touch_controls.data());
  ASSERT_NE(layer, nullptr);
  run_until([&] { return layer->pad->isVisible(); });
  ASSERT_TRUE(layer->pad->isVisible());
  shoot(*g.window, "touch_hub_960x540.png");

  // A finger pushes the pad straight up (full deflection): the player walks forward.
  QPointingDevice* finger = QTest::createTouchDevice();
  const QPoint centre = layer->pad->mapTo(g.window.get(), layer->pad->rect().center());
  const QPoint pushed = centre - QPoint(0, int(std::lround(70 * layer->pad->unit())));
  const float yaw = g.player->yaw();
  const QVector3D from = g.player->position_now();
  QTest::touchEvent(g.handle(), finger).press(1, centre);
  QTest::touchEvent(g.handle(), finger).move(1, pushed);
  EXPECT_NEAR(layer->pad->axis.y(), -1.0f, 1e-4f);
  EXPECT_NEAR(g.player->touch_axis.y(), -1.0f, 1e-4f);
  run_until([&] { return game::forward_distance(from, g.player->position_now(), yaw) > 1.0f; });
  EXPECT_GT(game::forward_distance(from, g.player->position_now(), yaw), 1.0f);
  QTest::touchEvent(g.handle(), finger).release(1, pushed);
  EXPECT_EQ(g.player->touch_axis, QVector2D());
  EXPECT_EQ(layer->pad->finger, -1);

  // Run and Camera answer a tap.
  const QPoint run = layer->mobile_sprint->mapTo(g.window.get(), layer->mobile_sprint->rect().center());
  QTest::touchEvent(g.handle(), finger).press(2, run);
  QTest::touchEvent(g.handle(), finger).release(2, run);
  run_until([&] { return g.player->touch_running; });
  EXPECT_TRUE(g.player->touch_running);
  const bool third = g.player->third_person;
  const QPoint camera = layer->mobile_camera->mapTo(g.window.get(), layer->mobile_camera->rect().center());
  QTest::touchEvent(g.handle(), finger).press(3, camera);
  QTest::touchEvent(g.handle(), finger).release(3, camera);
  run_until([&] { return g.player->third_person != third; });
  EXPECT_NE(g.player->third_person, third);
  run_for(200);
  shoot(*g.window, "touch_hub_third_person.png");

  // Seated, Stand up takes Run's place; a tap on it stands the player up.
  g.player->sit_at(g.player->position_now(), g.player->yaw());
  run_until([&] { return layer->mobile_open->isVisible(); });
  ASSERT_TRUE(layer->mobile_open->isVisible());
  EXPECT_FALSE(layer->mobile_sprint->isVisible());
  run_for(200);
  shoot(*g.window, "touch_hub_seated.png");
  const QPoint stand = layer->mobile_open->mapTo(g.window.get(), layer->mobile_open->rect().center());
  QTest::touchEvent(g.handle(), finger).press(4, stand);
  QTest::touchEvent(g.handle(), finger).release(4, stand);
  run_until([&] { return !g.player->sitting; });
  EXPECT_FALSE(g.player->sitting);

  // The layout at other sizes, landscape and portrait, in the hub and in a studio.
  const QSize sizes[] = {{800, 480}, {480, 800}, {2560, 1440}, {1440, 2560}, {960, 540}};
  for (const QSize& size : sizes) {
    SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
    g.window->resize(size);
    run_until([&] { return g.app->size() == size; });
    run_for(300);
    ASSERT_EQ(g.app->size(), size);
    const QString tag = QString("%1x%2").arg(size.width()).arg(size.height());
    shoot(*g.window, "touch_hub_" + tag + ".png");
    g.app->enter_activity("solar");
    run_for(400);
    shoot(*g.window, "touch_solar_" + tag + ".png");
    g.app->enter_activity("hub");
    run_for(200);
  }
}
