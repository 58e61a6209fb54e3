// The walking professionals drawn for real (Mesa llvmpipe under Xvfb): walkers on the campus and
// a walker seated on the rooftop bench. Each picture is compared with the same frame drawn with
// the walkers hidden, so the test sees that the bodies and labels are drawn where they stand.
// VANTOREL_SHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QWindow>

#include "engine/core/frame_loop.h"
#include "engine/render/camera3d.h"
#include "engine/render/label3d.h"
#include "hub_with_walkers.h"
#include "tests/support/still_player.h"
#include "world/animated_human.h"
#include "world/world_view_surface.h"

namespace {

class walkers_gl : public ::testing::Test {
protected:
  walkers_gl()
      : hub([this](world_view&) {
          player = new still_player(QStringLiteral("Explorer"));
          player->eye()->fov = 70.0f;
          return player;
        }),
        view(hub.view),
        walkers(hub.walkers) {
    QObject::connect(&loop, &frame_loop::frame_step, &view, &world_view::process);
    view.viewport->env.msaa_samples = 0;
    surface = std::make_unique<world_view_surface>(&view);
    surface->resize(1280, 720);
    surface->show();
    QElapsedTimer t;
    t.start();
    while (!(surface->windowHandle() && surface->windowHandle()->isExposed()) &&
           t.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  void run(double seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) loop.advance(1.0 / 60.0);
  }
  QImage draw(bool walkers_visible) {
    for (campus_walker* w : walkers) w->set_visible(walkers_visible);
    loop.advance(0.0);
    return surface->grabFramebuffer();
  }
  void keep(const QImage& img, const char* name) {
    const QByteArray dir = qgetenv("VANTOREL_SHOT_DIR");
    if (!dir.isEmpty()) img.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
  }
  // Pixels that differ clearly between the two pictures inside a box around a screen point.
  static int changed_near(const QImage& a, const QImage& b, QPointF at, int half) {
    int n = 0;
    for (int y = std::max(0, int(at.y()) - half); y < std::min(a.height(), int(at.y()) + half); ++y)
      for (int x = std::max(0, int(at.x()) - half); x < std::min(a.width(), int(at.x()) + half);
           ++x) {
        const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
        if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                std::abs(p.blue() - q.blue()) > 30)
          ++n;
      }
    return n;
  }
  QPointF screen_of(const QVector3D& world) const {
    const QPointF p = player->eye()->unproject_position(world, QSizeF(view.viewport_size));
    return QPointF(p.x() * 1280.0 / view.viewport_size.width(),
                   p.y() * 720.0 / view.viewport_size.height());
  }

  frame_loop loop;  // first: the walkers join it
  still_player* player = nullptr;
  hub_with_walkers hub;
  world_view& view;
  QList<campus_walker*>& walkers;
  std::unique_ptr<world_view_surface> surface;
};

TEST_F(walkers_gl, walkers_on_the_campus_with_their_labels) {
  ASSERT_EQ(walkers.size(), 10);
  // Maya leaves the junction for the mountain, Daniel crosses the west lawn's loop, Nina jogs
  // the east lawn.
  run(3.0);
  player->stand(QVector3D(3.5f, 1.5f, 41.0f), QVector3D(-1.0f, 1.0f, 30.0f));
  view.viewport->set_camera(player->eye());
  const QImage with = draw(true);
  ASSERT_TRUE(surface->is_ready()) << surface->renderer_error().toStdString();
  const QImage without = draw(false);
  keep(with, "walkers_campus.png");
  int seen = 0;
  for (campus_walker* w : walkers) {
    const QVector3D chest = w->position_now() + QVector3D(0, 1.2f, 0);
    const QVector3D rel = chest - player->eye()->world_position();
    if (rel.length() > 13.0f || QVector3D::dotProduct(rel, player->eye()->world_transform().mapVector({0, 0, -1})) < 1.0f)
      continue;
    const QPointF at = screen_of(chest);
    if (at.x() < 20 || at.x() > 1260 || at.y() < 20 || at.y() > 700) continue;
    EXPECT_GT(changed_near(with, without, at, 12), 40) << w->visitor_name.toStdString();
    // The label over its head.
    const QPointF top = screen_of(w->position_now() + QVector3D(0, campus_walker::LABEL_HEIGHT, 0));
    EXPECT_GT(changed_near(with, without, top, 18), 20) << w->visitor_name.toStdString();
    ++seen;
  }
  EXPECT_GE(seen, 2);
}

TEST_F(walkers_gl, a_walker_seated_on_the_rooftop_bench) {
  campus_walker* leo = walkers.value(1);
  ASSERT_TRUE(leo);
  for (int i = 0; i < 40 * 60 && !leo->sitting; ++i) loop.advance(1.0 / 60.0);
  ASSERT_TRUE(leo->sitting);
  run(1.5);  // settles into the seated pose
  // In front of the rooftop bench at x 7.8, looking at its seat.
  player->stand(QVector3D(6.6f, 6.6f, 5.4f), QVector3D(7.8f, 5.75f, 1.6f));
  view.viewport->set_camera(player->eye());
  const QImage with = draw(true);
  ASSERT_TRUE(surface->is_ready()) << surface->renderer_error().toStdString();
  const QImage without = draw(false);
  keep(with, "walker_seated.png");
  // The body on the seat: 1.1 m behind the stop marker, 0.39 m down.
  ASSERT_TRUE(leo->human && leo->human->visual);
  const QVector3D seat = leo->human->visual->world_position();
  EXPECT_NEAR(seat.z(), 1.5f, 0.2f);
  EXPECT_NEAR(seat.x(), 7.8f, 0.1f);
  EXPECT_GT(changed_near(with, without, screen_of(seat + QVector3D(0, 0.9f, 0)), 20), 150);
}

}  // namespace
