// Every studio's exhibit rendered under Xvfb, with its model's measurements presented on it.
// VANTOREL_SHOT_DIR=<folder> keeps every picture as <studio>.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QWindow>

#include "models/model_factory.h"
#include "test_stage_host.h"
#include "world/exhibit_presenter.h"
#include "world/mechanics_stages.h"

namespace {
// Share of pixels that differ clearly from the background colour.
double share_not_background(const QImage& img, const QColor& bg) {
  int count = 0;
  for (int y = 0; y < img.height(); y += 2) {
    for (int x = 0; x < img.width(); x += 2) {
      const QColor c = img.pixelColor(x, y);
      if (std::abs(c.red() - bg.red()) + std::abs(c.green() - bg.green()) +
              std::abs(c.blue() - bg.blue()) > 30)
        ++count;
    }
  }
  return count / double((img.width() / 2) * (img.height() / 2));
}
}  // namespace

TEST(exhibit_gl, every_studio_draws_its_exhibit) {
  render_surface surface;
  surface.resize(640, 420);
  surface.show();
  QElapsedTimer t;
  t.start();
  while (!(surface.windowHandle() && surface.windowHandle()->isExposed()) && t.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(surface.windowHandle() && surface.windowHandle()->isExposed());

  const QStringList ids = {"aeronautics", "earth_science", "gears", "gravity", "orbits", "heart",
                           "molecules", "plants", "solar", "circuit", "robotics"};
  const QByteArray shots = qgetenv("VANTOREL_SHOT_DIR");
  for (const QString& id : ids) {
    SCOPED_TRACE(id.toStdString());
    auto host = std::make_unique<test_stage_host>();
    host->show(id);
    simulation_ptr model = model_factory::make_model(id);
    ASSERT_TRUE(model);
    host->model_parameters = model->parameters;
    if (id == "gravity") {
      mechanics_stages::fit_gravity(*host, model->parameters.value("height_m").toDouble(),
                                    model->parameters.value("velocity_m_s").toDouble(),
                                    model->parameters.value("gravity_m_s2").toDouble());
    }
    // A little way into a run, so the moving parts stand somewhere telling.
    model->resume();
    const double seconds = id == "orbits" ? 120 * 86400.0 : (id == "earth_science" ? 1200 : 0.8);
    model->step(seconds);
    QVariantMap values = model->measurements();
    host->moving.insert("solar_clock", 0.8);
    exhibit_presenter::present(*host, values);
    surface.set_world(host->world);
    const QImage img = surface.grabFramebuffer();
    ASSERT_TRUE(surface.is_ready()) << surface.renderer_error().toStdString();
    if (!shots.isEmpty()) img.save(QDir(QString::fromLocal8Bit(shots)).filePath(id + ".png"));
    EXPECT_GT(share_not_background(img, QColor("#101e30")), 0.01);
    if (id == "orbits") {
      // A close look at the Earth and Moon, to see the generated surfaces.
      node3d* earth = host->node_of(host->moving.value("planets").toMap().value("earth"));
      ASSERT_TRUE(earth);
      host->goal_target = earth->world_position();
      host->goal_distance = 2.2f;
      host->goal_pitch = -0.35f;
      host->apply_camera();
      const QImage close = surface.grabFramebuffer();
      if (!shots.isEmpty()) close.save(QDir(QString::fromLocal8Bit(shots)).filePath("orbits_earth.png"));
      EXPECT_GT(share_not_background(close, QColor("#101e30")), 0.05);
    }
    surface.set_world(std::make_shared<world3d>());
  }
  EXPECT_TRUE(surface.renderer_error().isEmpty()) << surface.renderer_error().toStdString();
}
