// A running studio on a real display: the gravity drop with its panel, readings and plot,
// drawn over the game surface, grabbed and checked, and kept as an image for review.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollArea>
#include <QThread>

#include "app/metric_plot.h"
#include "app/side_panel.h"
#include "host_fixture.h"
#include "scenes/game_scenes.h"

namespace {

int distance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
         std::abs(qBlue(a) - qBlue(b));
}

// How many pixels of `image` inside `area` are nearer to `rgb` than to `other` (the panel
// composes the plot slightly translucent over the 3D view, and lines are antialiased).
int pixels_nearer(const QImage& image, const QRect& area, QRgb rgb, QRgb other) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (distance(p, rgb) < distance(p, other) && distance(p, rgb) < 120) ++count;
    }
  return count;
}

TEST(studio_screenshot_gl_test, running_gravity_studio_shows_panel_readings_and_plot) {
  game_scenes::register_all();  // the real world view behind the panels
  host_test::fixture f(false, false);
  ASSERT_TRUE(f.app->view);
  f.director->enter_activity("gravity");
  f.director->toggle_run();
  f.frames(90);  // 1.5 s of fall from 10 m
  ASSERT_GT(f.app->samples.size(), 20);

  metric_plot* plot = f.director->controls().plot;
  ASSERT_TRUE(plot);
  // Scroll the plot into view, then let everything paint.
  if (auto* scroll = f.app->sidebar->scroller()) scroll->ensureWidgetVisible(plot);
  // Let the entry's cover fade (a quarter second of real time) finish.
  QElapsedTimer fade;
  fade.start();
  while (fade.elapsed() < 400) {
    f.frames(1);
    QThread::msleep(10);
  }
  const QImage shot = f.app->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(shot.isNull());
  // Look at the picture: VANTOREL_SHOT_DIR=<folder> keeps it.
  const QByteArray dir = qgetenv("VANTOREL_SHOT_DIR");
  if (!dir.isEmpty()) shot.save(QDir(QString::fromLocal8Bit(dir)).filePath("host_running_studio.png"));

  const QRect plot_area(plot->mapTo(f.app.get(), QPoint(0, 0)), plot->size());
  ASSERT_TRUE(shot.rect().contains(plot_area)) << "plot outside the window";
  EXPECT_GT(pixels_nearer(shot, plot_area, metric_plot::BACKGROUND, metric_plot::LINE),
            plot_area.width() * 40);
  // The falling curve crosses the plot from left to right.
  EXPECT_GT(pixels_nearer(shot, plot_area, metric_plot::LINE, metric_plot::BACKGROUND),
            plot_area.width() / 2);
  EXPECT_TRUE(f.app->readings->isVisible());
  EXPECT_TRUE(f.app->readings->text().contains("FALLING") ||
              f.app->readings->text().contains("AT FIRST CONTACT"));
}

}  // namespace
