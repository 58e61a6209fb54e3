// Every studio's exhibit drawn by the real world view under Xvfb, with its model's measurements
// presented on it. VANTOREL_SHOT_DIR=<folder> keeps every picture as <studio>.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QWindow>

#include "models/model_factory.h"
#include "world/world_view.h"
#include "world/world_view_surface.h"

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

void save(const QImage& img, const QString& name) {
  const QByteArray dir = qgetenv("VANTOREL_SHOT_DIR");
  if (!dir.isEmpty()) img.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + ".png"));
}
}  // namespace

TEST(exhibit_gl, every_studio_draws_its_exhibit) {
  world_view view;
  view.start();
  world_view_surface surface(&view);
  surface.resize(640, 420);
  surface.show();
  QElapsedTimer t;
  t.start();
  while (!(surface.windowHandle() && surface.windowHandle()->isExposed()) && t.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(surface.windowHandle() && surface.windowHandle()->isExposed());

  const QStringList ids = {"aeronautics", "earth_science", "gears", "gravity", "orbits", "heart",
                           "molecules", "plants", "solar", "circuit", "robotics"};
  const QColor background("#101e30");
  for (const QString& id : ids) {
    SCOPED_TRACE(id.toStdString());
    simulation_ptr model = model_factory::make_model(id);
    ASSERT_TRUE(model);
    view.current_model_parameters = [model] { return model->parameters; };
    view.show_activity(id);
    if (id == "gravity") {
      view.fit_gravity(model->parameters.value("height_m").toDouble(),
                       model->parameters.value("velocity_m_s").toDouble(),
                       model->parameters.value("gravity_m_s2").toDouble());
    }
    // A little way into a run, so the moving parts stand somewhere telling.
    model->resume();
    model->step(id == "orbits" ? 120 * 86400.0 : (id == "earth_science" ? 1200.0 : 0.8));
    view.present(model->measurements());
    view.process(0.5);  // the solar clock runs; the camera is already at its goals
    view.present(model->measurements());
    const QImage img = surface.grabFramebuffer();
    ASSERT_TRUE(surface.is_ready()) << surface.renderer_error().toStdString();
    save(img, id);
    EXPECT_GT(share_not_background(img, background), 0.01);

    if (id == "orbits") {
      // A close look at the Earth and the Moon, to see the generated surfaces.
      node3d* earth = world_view::node_of(view.moving.value("planets").toMap().value("earth"));
      ASSERT_TRUE(earth);
      view.target = view.goal_target = earth->world_position();
      view.distance = view.goal_distance = 2.2f;
      view.pitch = view.goal_pitch = -0.35f;
      view._update_camera();
      const QImage close = surface.grabFramebuffer();
      save(close, "orbits_earth");
      EXPECT_GT(share_not_background(close, background), 0.05);
    }
  }
  EXPECT_TRUE(surface.renderer_error().isEmpty()) << surface.renderer_error().toStdString();
}
