// The renderer on a screen with two device pixels per widget pixel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include "engine/render/render.h"

namespace {
// Set before the test main creates the application.
const bool scale_set = [] {
  qputenv("QT_SCALE_FACTOR", "2");
  return true;
}();

void show_and_wait(QWidget& w) {
  w.show();
  QElapsedTimer t;
  t.start();
  while (!(w.windowHandle() && w.windowHandle()->isExposed()) && t.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
}

int bright_width(const QImage& img) {
  int min_x = img.width(), max_x = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y).red() > 128) {
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
      }
  return max_x - min_x;
}
} // namespace

TEST(gl_hidpi, framebuffers_and_fixed_labels_follow_the_pixel_ratio) {
  ASSERT_TRUE(scale_set);
  viewport_widget view;
  view.resize(200, 100);
  show_and_wait(view);
  ASSERT_DOUBLE_EQ(view.devicePixelRatioF(), 2.0);
  world3d& w = *view.world();
  w.env.background_colour = Qt::black;
  auto* cam = new camera3d("cam", w.root());
  cam->set_position({0, 0, 4});
  auto* label = new label3d("MMMM", w.root());
  label->set_font_size(20);
  label->set_outline_size(0);
  label->fixed_size = true;

  // Stretched viewport: device pixels, divided by the shrink factor.
  EXPECT_EQ(view.viewport_size(), QSize(400, 200));
  view.set_shrink(2);
  EXPECT_EQ(view.viewport_size(), QSize(200, 100));
  view.set_shrink(1);

  const QImage img = view.grabFramebuffer();
  EXPECT_EQ(img.size(), QSize(400, 200));
  // A fixed-size label keeps its image pixels in widget pixels: twice as many device pixels.
  // (Anti-aliased glyph edges and side bearings make the lit span a little narrower.)
  const int image_width = label->image_size().width();
  EXPECT_GT(bright_width(img), 1.6 * image_width);
  EXPECT_LT(bright_width(img), 2.0 * image_width);
}
