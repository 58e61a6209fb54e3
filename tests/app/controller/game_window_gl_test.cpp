// The game window under a real display: the main scene's controller fills it, the 3D surface
// draws, and the header bar sits over it. When VANTOREL_SCREENSHOT_DIR is set the window's
// picture is written there as game_window.png (and game_window_touch.png) for a look by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>

#include "app/game_surface.h"
#include "app/game_window.h"
#include "app/header_bar.h"
#include "app/heading_label.h"
#include "app/navigation_menu.h"
#include "app/world_app.h"
#include "engine/core/launch_options.h"
#include "scenes/game_scenes.h"

namespace {

void run_for(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

QImage shoot(game_window& window, const QString& name) {
  const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QByteArray dir = qgetenv("VANTOREL_SCREENSHOT_DIR");
  if (!dir.isEmpty()) image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
  return image;
}

int colour_distance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
         std::abs(qBlue(a) - qBlue(b));
}

}  // namespace

TEST(game_window_gl, desktop_window_shows_the_header_over_the_3d_surface) {
  game_scenes::register_all();
  launch_options::set_current(launch_options());
  game_window window(launch_options::current());
  ASSERT_NE(window.controller(), nullptr);
  window.show();
  run_for(600);
  world_app* app = window.controller();
  EXPECT_EQ(window.loop()->max_fps(), 60);
  EXPECT_GT(window.loop()->frames(), 3u) << "the frame loop runs while the window is open";

  const QImage image = shoot(window, "game_window.png");
  ASSERT_EQ(image.size(), QSize(1280, 720));
  // Open 3D surface between the header and the side panel.
  const QRgb sky = game_surface::CLEAR_COLOUR;
  EXPECT_LT(colour_distance(image.pixel(300, 400), sky), 12);
  // The header panel is dark and spans the top.
  const QRect header = app->mobile_top->geometry();
  ASSERT_GT(header.height(), 40);
  const QRgb inside = image.pixel(header.center().x(), header.bottom() - 4);
  EXPECT_GT(colour_distance(inside, sky), 150);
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
  run_for(400);
  EXPECT_EQ(window.loop()->max_fps(), 30);
  const QImage image = shoot(window, "game_window_touch.png");
  world_app* app = window.controller();
  EXPECT_FALSE(app->mobile_top->isVisible());
  const QRect menu = app->mobile_menu->geometry();
  EXPECT_GT(colour_distance(image.pixel(menu.left() + 5, menu.center().y()), game_surface::CLEAR_COLOUR), 100)
      << "the Menu button is drawn";
  window.close();
}
