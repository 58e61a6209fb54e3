// The hub with the gear pair and a caption, drawn for real (Mesa llvmpipe under Xvfb).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QWindow>

#include "world/world_view.h"
#include "world/world_view_surface.h"

namespace {

bool near_hue(const QColor& got, const QColor& want, int tolerance) {
  const int dr = got.red() - want.red(), dg = got.green() - want.green(),
            db = got.blue() - want.blue();
  return std::abs(dr) <= tolerance && std::abs(dg) <= tolerance && std::abs(db) <= tolerance;
}

// Counts pixels in a rectangle (fractions of the image) that pass `test`.
template <typename F>
int count(const QImage& img, QRectF area, F test) {
  int n = 0;
  for (int y = int(area.top() * img.height()); y < int(area.bottom() * img.height()); ++y)
    for (int x = int(area.left() * img.width()); x < int(area.right() * img.width()); ++x)
      if (test(img.pixelColor(x, y))) ++n;
  return n;
}

TEST(world_view_gl, hub_shows_the_gear_pair_and_a_caption) {
  world_view view;
  // The view's own bare hub stage, unlit by the hub's lighting.
  view.set_activity_builder("hub", nullptr);
  view.configure_lighting = nullptr;
  view.start();
  ASSERT_EQ(view.activity, "hub");
  view.build(20, 40, true);
  view.caption(view.exhibit, "Gear pair", QVector3D(0, 2.4f, 0), "ffffff", 48);
  // Frame the pair from the front, a little above.
  view.target = view.goal_target = QVector3D(0, 0.6f, 0);
  view.distance = view.goal_distance = 7.5f;
  view.pitch = view.goal_pitch = -0.35f;
  view.yaw = view.goal_yaw = 0.0f;
  view._update_camera();

  world_view_surface surface(&view);
  surface.resize(640, 480);
  surface.show();
  QElapsedTimer t;
  t.start();
  while (!(surface.windowHandle() && surface.windowHandle()->isExposed()) && t.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(surface.windowHandle() && surface.windowHandle()->isExposed());
  EXPECT_EQ(view.control_size, QSize(640, 480));
  view.process(1.0 / 60.0);

  const QImage img = surface.grabFramebuffer();
  ASSERT_TRUE(surface.is_ready()) << surface.renderer_error().toStdString();
  const QByteArray dir = qgetenv("VANTOREL_SHOT_DIR");
  if (!dir.isEmpty()) img.save(QDir(QString::fromLocal8Bit(dir)).filePath("world_view_hub.png"));

  // The driver gear (cyan) on the left half, the driven gear (amber) on the right half.
  const int cyan = count(img, {0.0, 0.3, 0.5, 0.5}, [](const QColor& c) {
    return c.blue() > c.red() + 40 && c.green() > c.red() + 40;
  });
  const int amber = count(img, {0.5, 0.3, 0.5, 0.5}, [](const QColor& c) {
    return c.red() > c.blue() + 60 && c.green() > c.blue() + 20;
  });
  EXPECT_GT(cyan, 500);
  EXPECT_GT(amber, 500);
  // The caption: near-white text above the pair.
  const int text = count(img, {0.3, 0.0, 0.4, 0.35},
                         [](const QColor& c) { return near_hue(c, QColor(255, 255, 255), 40); });
  EXPECT_GT(text, 40);
  // The background is the base's flat "101e30" in the top corners.
  EXPECT_TRUE(near_hue(img.pixelColor(2, 2), QColor(0x10, 0x1e, 0x30), 6))
      << img.pixelColor(2, 2).name().toStdString();
}

} // namespace
