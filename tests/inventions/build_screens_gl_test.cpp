// The solar playground and the 3D build screen in the real game window under a real display:
// entered from the hall's pedestal, the car completed, the LED board lit, the playground wired
// and powered inside the build screen and on its own, on the desktop and the touch layout. Each
// picture is checked for what a player must see and kept in $VANTOREL_SHOT_DIR for a look.
#include <gtest/gtest.h>

#include <QImage>

#include "engine/render/render_surface.h"
#include "inventions/bench_surface.h"
#include "inventions/build_bench_scene.h"
#include "inventions/build_workshop.h"
#include "inventions/solar_bench_scene.h"
#include "inventions/solar_build_playground.h"
#include "support/window_pictures.h"

#include "window_game.h"

using window_pictures::colour_variety;
using window_pictures::run_for;
using window_pictures::run_until;
using window_pictures::shoot;

namespace {

struct game : window_game {
  using window_game::window_game;
  build_workshop& build() const {
    return *qobject_cast<build_workshop*>(app->build_workshop.data());
  }
  solar_build_playground& solar() const {
    return *qobject_cast<solar_build_playground*>(app->solar_build.data());
  }
};

QRect area_of(const QWidget& w, const QWidget& top) {
  return QRect(w.mapTo(&top, QPoint()), w.size());
}

// Pixels in `area` near `rgb` (per channel sum of differences below `tolerance`).
int pixels_near(const QImage& image, const QRect& area, QRgb rgb, int tolerance = 60) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); y += 2)
    for (int x = area.left(); x <= area.right(); x += 2) {
      const QRgb p = image.pixel(x, y);
      if (std::abs(qRed(p) - qRed(rgb)) + std::abs(qGreen(p) - qGreen(rgb)) +
              std::abs(qBlue(p) - qBlue(rgb)) <
          tolerance)
        ++count;
    }
  return count;
}

void wire_everything(solar_build_playground& p) {
  p.connect_ports("panel_out", "pv_in");
  p.connect_ports("battery_out", "battery_in");
  p.connect_ports("load_out", "load_in");
}

}  // namespace

TEST(build_screens_gl, the_car_the_led_and_the_wired_playground_on_the_desktop) {
  game g;
  // The hall's 3D build pedestal opens the screen.
  g.app->enter_activity("build_workshop");
  build_workshop& b = g.build();
  ASSERT_TRUE(b.isVisible());
  g.frames(4);
  shoot(*g.window, "build_car_start.png");

  for (const build_kit::piece& p : b.kit.pieces())
    b.move_piece(p.id, p.target + QVector3D(0.2f, 0, -0.1f));
  ASSERT_TRUE(b.complete());
  g.frames(20);
  const QImage car = shoot(*g.window, "build_car_done.png");
  EXPECT_GT(colour_variety(car, area_of(*b.surface, *g.window)), 12);

  b.choose("coding");
  ASSERT_TRUE(run_until([&] {
    g.frames(1);
    return b.scene->led && b.scene->led->is_visible();
  }));
  g.frames(2);
  const QImage led = shoot(*g.window, "build_led_on.png");
  EXPECT_GT(pixels_near(led, area_of(*b.surface, *g.window), qRgb(255, 228, 92), 90), 40)
      << "the lit LED is drawn";

  b.choose("formulas");
  {
    // The screen covers the hall, which is not drawn meanwhile; the bench is.
    auto* hall = g.app->findChild<render_surface*>("WorldViewSurface");
    ASSERT_NE(hall, nullptr);
    int hall_frames = 0, bench_frames = 0;
    const auto a = QObject::connect(hall, &render_surface::frame_drawn, [&] { ++hall_frames; });
    const auto c = QObject::connect(b.surface->findChild<render_surface*>(),
                                    &render_surface::frame_drawn, [&] { ++bench_frames; });
    g.frames(60);
    EXPECT_LE(hall_frames, 2);
    EXPECT_GE(bench_frames, 30);
    QObject::disconnect(a);
    QObject::disconnect(c);
  }
  g.frames(200);
  shoot(*g.window, "build_formula_car.png");

  b.choose("solar");
  solar_build_playground& p = g.solar();
  ASSERT_TRUE(b.holds_solar());
  ASSERT_TRUE(p.isVisible());
  wire_everything(p);
  g.frames(20);
  ASSERT_TRUE(p.build_celebrated);
  const QImage solar = shoot(*g.window, "build_solar_powered.png");
  EXPECT_GT(pixels_near(solar, area_of(*p.surface, *g.window), qRgb(255, 215, 94), 70), 20)
      << "the lit bulb is drawn";
  EXPECT_EQ(b.greeting->text(), p.greeting->text());

  b.close();
  EXPECT_FALSE(b.isVisible());
  EXPECT_FALSE(p.isVisible());
  p.open();
  g.frames(10);
  shoot(*g.window, "solar_playground.png");
  p.save_controls->show();
  g.frames(4);
  shoot(*g.window, "solar_playground_saved_row.png");
}

TEST(build_screens_gl, touch_layout) {
  game g(true);
  g.app->enter_activity("build_workshop");
  build_workshop& b = g.build();
  g.frames(4);
  shoot(*g.window, "build_touch_car.png");
  b.choose("formulas");
  g.frames(4);
  shoot(*g.window, "build_touch_formulas.png");
  b.choose("solar");
  wire_everything(g.solar());
  g.frames(10);
  shoot(*g.window, "build_touch_solar.png");
  b.close();
  g.solar().open();
  g.frames(10);
  shoot(*g.window, "solar_touch.png");
}
