// The game window under a real display: the main scene's controller fills it, the world view's
// surface draws the hub, and the header bar sits over it. When VANTOREL_SHOT_DIR is set the
// window's picture is written there as game_window.png (and game_window_touch.png) for a look by
// eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QSet>

#include "app/game_window.h"
#include "app/header_bar.h"
#include "app/heading_label.h"
#include "app/navigation_menu.h"
#include "app/toast_bar.h"
#include "app/world_app.h"
#include "engine/core/launch_options.h"
#include "scenes/game_scenes.h"
#include "world/world_view.h"
#include "world/world_view_surface.h"
#include "support/window_pictures.h"

using window_pictures::colour_variety;
using window_pictures::colour_distance;
using window_pictures::run_until;
using window_pictures::shoot;

TEST(game_window_gl, desktop_window_shows_the_header_over_the_hub) {
  game_scenes::register_all();
  launch_options::set_current(launch_options());
  game_window window(launch_options::current());
  ASSERT_NE(window.controller(), nullptr);
  window.show();
  world_app* app = window.controller();
  auto* surface = app->findChild<world_view_surface*>();
  ASSERT_NE(surface, nullptr);
  // The frame loop runs while the window is open, and each of its frames redraws the surface.
  EXPECT_TRUE(run_until([&] { return window.loop()->frames() >= 6 && surface->is_ready(); }));
  const quint64 frames = window.loop()->frames();
  EXPECT_TRUE(run_until([&] { return window.loop()->frames() > frames + 2; }));
  EXPECT_EQ(window.loop()->max_fps(), 60);

  const QImage image = shoot(window, "game_window.png");
  ASSERT_EQ(image.size(), QSize(1280, 720));
  // The world view fills the window under the 2D layers, and its surface drew the hub.
  ASSERT_NE(app->view, nullptr);
  EXPECT_TRUE(surface->is_ready()) << surface->renderer_error().toStdString();
  EXPECT_EQ(surface->geometry(), app->rect());
  EXPECT_EQ(app->view->activity, "hub");
  const QRect header = app->mobile_top->geometry();
  const QRect open(0, header.bottom() + 20, 1280, app->mobile_bottom->y() - header.bottom() - 40);
  EXPECT_GT(colour_variety(image, open), 20) << "the hub is drawn, not a cleared screen";
  // The header panel is dark and spans the top.
  ASSERT_GT(header.height(), 40);
  EXPECT_GT(header.width(), 1200);
  const QRgb inside = image.pixel(header.center().x(), header.bottom() - 4);
  EXPECT_LT(qGray(inside), 60);
  // Its heading text is drawn in light letters.
  const QRect heading(app->heading->mapTo(&window, QPoint()), app->heading->size());
  int light = 0;
  for (int y = heading.top(); y <= heading.bottom(); ++y)
    for (int x = heading.left(); x <= heading.right(); ++x)
      if (qGray(image.pixel(x, y)) > 180) ++light;
  EXPECT_GT(light, 40) << "VANTOREL in the header";
  window.close();
}

TEST(game_window_gl, touch_window_shows_the_menu_and_no_header) {
  game_scenes::register_all();
  launch_options touch;
  touch.mobile_ui = true;
  launch_options::set_current(touch);
  game_window window(touch);
  launch_options::set_current(launch_options());
  ASSERT_NE(window.controller(), nullptr);
  window.show();
  EXPECT_TRUE(run_until([&] { return window.loop()->frames() >= 6; }));
  EXPECT_EQ(window.loop()->max_fps(), 30);
  const QImage image = shoot(window, "game_window_touch.png");
  world_app* app = window.controller();
  EXPECT_FALSE(app->mobile_top->isVisible());
  const QRect menu = app->mobile_menu->geometry();
  // The Menu button is drawn: its face has the theme's button fill.
  EXPECT_LT(colour_distance(image.pixel(menu.left() + 5, menu.center().y()), 0x102741), 40);
  window.close();
}
