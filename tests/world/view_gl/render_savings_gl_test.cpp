// The renderer's software savings (culling behind occluders and in groups, the cheaper
// triplanar sampling, the opaque pass handed over in pieces) leave the picture as it was: the
// hub with its walkers at three standpoints and two studios (the solar playground and the galaxy
// studio with its tone-mapping pass and low-resolution layer) are drawn with the savings off and
// on, frame for frame, and compared (Mesa llvmpipe under Xvfb). VANTOREL_SHOT_DIR keeps both
// pictures of each.
#include <cstdio>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/frame_loop.h"
#include "engine/render/camera3d.h"
#include "engine/render/viewport_widget.h"
#include "models/model_factory.h"
#include "tests/support/still_player.h"
#include "tests/support/window_pictures.h"
#include "tests/world/walkers/hub_with_walkers.h"
#include "world/galaxy_studio.h"
#include "world/world_view_surface.h"

namespace {

bool wait_exposed(QWidget& w) {
  return window_pictures::run_until([&] { return w.windowHandle() && w.windowHandle()->isExposed(); });
}

void keep(const QImage& img, const QString& name) {
  const QByteArray dir = qgetenv("VANTOREL_SHOT_DIR");
  if (!dir.isEmpty()) img.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + ".png"));
}

struct difference {
  double mean = 0;        // mean of the largest channel difference per pixel (levels)
  double clear = 0;       // share of pixels off by more than 24 levels
  int largest = 0;
};

difference compare(const QImage& a_in, const QImage& b_in) {
  const QImage a = a_in.convertToFormat(QImage::Format_RGB32);
  const QImage b = b_in.convertToFormat(QImage::Format_RGB32);
  difference d;
  if (a.size() != b.size() || a.isNull()) {
    d.mean = d.clear = 1e9;
    return d;
  }
  long long sum = 0, clear = 0;
  for (int y = 0; y < a.height(); ++y) {
    const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      const int m = std::max({std::abs(qRed(pa[x]) - qRed(pb[x])),
                              std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                              std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
      sum += m;
      if (m > 24) ++clear;
      d.largest = std::max(d.largest, m);
    }
  }
  const double n = double(a.width()) * a.height();
  d.mean = double(sum) / n;
  d.clear = double(clear) / n;
  return d;
}

// The tolerance: antialiased edges and highlights may move by a level or so, nothing may
// appear or go missing (a missing walker, wall or exhibit is thousands of pixels).
void expect_same_picture(const QImage& plain, const QImage& saved, const QString& name) {
  keep(plain, name + "_plain");
  keep(saved, name + "_savings");
  const difference d = compare(plain, saved);
  std::printf("%s: mean difference %.4f levels, %.4f %% of pixels off by more than 24 (largest %d)\n",
              qPrintable(name), d.mean, d.clear * 100.0, d.largest);
  EXPECT_LT(d.mean, 0.25) << name.toStdString();
  EXPECT_LT(d.clear, 0.0005) << name.toStdString() << " largest " << d.largest;
}

// One frame of a still world with the savings off, then on.
std::pair<QImage, QImage> both(render_surface& s) {
  s.set_fixed_time(12.5);
  s.set_savings(render_surface::savings_mode::off);
  const QImage plain = s.grabFramebuffer();
  EXPECT_FALSE(s.savings_active());
  s.set_savings(render_surface::savings_mode::on);
  const QImage saved = s.grabFramebuffer();
  EXPECT_TRUE(s.savings_active());
  return {plain, saved};
}

TEST(render_savings_gl, the_hub_with_its_walkers_looks_the_same) {
  frame_loop loop;
  still_player* player = nullptr;
  hub_with_walkers hub([&player](world_view&) {
    player = new still_player(QStringLiteral("Explorer"));
    player->eye()->fov = 70.0f;
    return player;
  });
  QObject::connect(&loop, &frame_loop::frame_step, &hub.view, &world_view::process);
  world_view_surface surface(&hub.view);
  surface.resize(960, 540);
  surface.show();
  ASSERT_TRUE(wait_exposed(surface));
  ASSERT_TRUE(player);
  hub.view.viewport->set_camera(player->eye());
  // Two seconds of walking, so the walkers stand somewhere along their routes.
  for (int i = 0; i < 120; ++i) loop.advance(1.0 / 60.0);

  struct standpoint {
    const char* name;
    QVector3D eye, look;
  };
  const standpoint views[] = {
      {"hub_spawn", {-2.3f, 1.45f, 8.6f}, {-0.8f, 1.2f, -1.3f}},    // in the hall, by the door
      {"hub_campus", {1.5f, 1.45f, 36.0f}, {0.0f, 2.0f, 12.0f}},  // the entrance from the lawn
      {"hub_roof", {8.5f, 6.85f, 8.5f}, {-2.0f, 6.0f, -6.0f}},    // over the roof terrace
      {"hub_summit", {0.0f, 16.1f, 106.0f}, {0.0f, 4.0f, 30.0f}},  // back over the campus
  };
  int occluded = 0, coarse = 0;
  long long plain_triangles = 0, saved_triangles = 0;
  for (const standpoint& v : views) {
    SCOPED_TRACE(v.name);
    player->stand(v.eye, v.look);
    loop.advance(0.0);  // the view's frame step at the new place, no time passing
    auto [plain, saved] = both(surface);
    ASSERT_TRUE(surface.is_ready()) << surface.renderer_error().toStdString();
    const auto& st = surface.last_stats();
    occluded += st.occluded;
    coarse += st.coarse;
    saved_triangles += st.triangles;
    surface.set_savings(render_surface::savings_mode::off);
    surface.grabFramebuffer();
    plain_triangles += surface.last_stats().triangles;
    EXPECT_EQ(surface.last_stats().occluded, 0);
    EXPECT_EQ(surface.last_stats().coarse, 0);
    expect_same_picture(plain, saved, QString::fromLatin1(v.name));
  }
  // The savings did leave things out (the hall behind its walls, the campus from inside), and
  // drew the stars and far trims with their coarse shapes.
  EXPECT_GT(occluded, 20);
  EXPECT_GT(coarse, 50);
  EXPECT_LT(saved_triangles, plain_triangles * 9 / 10);
}

TEST(render_savings_gl, the_solar_playground_looks_the_same) {
  world_view view;
  view.start();
  world_view_surface surface(&view);
  surface.resize(960, 540);
  surface.show();
  ASSERT_TRUE(wait_exposed(surface));
  simulation_ptr model = model_factory::make_model("solar");
  ASSERT_TRUE(model);
  view.current_model_parameters = [model] { return model->parameters; };
  view.show_activity("solar");
  model->resume();
  model->step(0.8);
  view.present(model->measurements());
  view.process(0.5);
  auto [plain, saved] = both(surface);
  ASSERT_TRUE(surface.is_ready()) << surface.renderer_error().toStdString();
  expect_same_picture(plain, saved, "solar");
}

TEST(render_savings_gl, the_galaxy_studio_looks_the_same) {
  galaxy_studio studio(false, nullptr);
  studio.resize(960, 540);
  studio.show();
  ASSERT_TRUE(wait_exposed(studio));
  studio.select_galaxy(2);
  studio.process(1.0 / 60.0);
  render_surface& s = *studio.surface();
  s.set_fixed_time(3.0);
  s.set_savings(render_surface::savings_mode::off);
  const QImage plain = studio.grab().toImage();
  s.set_savings(render_surface::savings_mode::on);
  const QImage saved = studio.grab().toImage();
  ASSERT_TRUE(s.is_ready()) << s.renderer_error().toStdString();
  EXPECT_TRUE(s.savings_active());
  expect_same_picture(plain, saved, "galaxy");
}

}  // namespace
