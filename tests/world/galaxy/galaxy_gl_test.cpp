// The galaxy studio drawn for real (Mesa llvmpipe under Xvfb): all seven galaxies from the
// overview, the core viewpoint and the touch HUD. VANTOREL_SHOT_DIR=<folder> keeps the pictures.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QWindow>

#include "app/host/host_fixture.h"
#include "app/session/session_fixture.h"
#include "engine/render/viewport_widget.h"
#include "scenes/game_scenes.h"
#include "engine/ui/modal_dialog.h"
#include "world/galaxy_hud.h"
#include "world/galaxy_studio.h"

namespace {

void wait_exposed(QWidget& w) {
  QElapsedTimer t;
  t.start();
  while (!(w.windowHandle() && w.windowHandle()->isExposed()) && t.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
}

QImage shot(galaxy_studio& studio, const QString& name) {
  studio.process(1.0 / 60.0);
  QApplication::processEvents();
  const QImage img = studio.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QByteArray dir = qgetenv("VANTOREL_SHOT_DIR");
  if (!dir.isEmpty()) img.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + ".png"));
  return img;
}

// Mean brightness of a rectangle given in fractions of the image.
double brightness(const QImage& img, QRectF area) {
  double sum = 0;
  int n = 0;
  for (int y = int(area.top() * img.height()); y < int(area.bottom() * img.height()); ++y)
    for (int x = int(area.left() * img.width()); x < int(area.right() * img.width()); ++x) {
      const QRgb p = img.pixel(x, y);
      sum += (qRed(p) + qGreen(p) + qBlue(p)) / 3.0;
      ++n;
    }
  return n ? sum / n : 0;
}

TEST(galaxy_gl, every_galaxy_glows_from_the_overview) {
  galaxy_studio studio(false, nullptr);
  studio.resize(1280, 720);
  studio.show();
  wait_exposed(studio);
  ASSERT_TRUE(studio.windowHandle() && studio.windowHandle()->isExposed());
  QList<QImage> pictures;
  for (int i = 0; i < galaxy_generator::GALAXY_COUNT; ++i) {
    SCOPED_TRACE(i);
    studio.select_galaxy(i);
    const QImage img = shot(studio, QStringLiteral("galaxy_%1").arg(i));
    ASSERT_TRUE(studio.surface()->is_ready()) << studio.surface()->renderer_error().toStdString();
    // The galaxy lights the middle of the picture; the corners stay dark sky.
    EXPECT_GT(brightness(img, QRectF(0.4, 0.35, 0.2, 0.3)), 12.0);
    EXPECT_LT(brightness(img, QRectF(0.0, 0.3, 0.05, 0.3)), 40.0);
    pictures << img;
  }
  // Seven different pictures.
  for (int a = 0; a < pictures.size(); ++a)
    for (int b = a + 1; b < pictures.size(); ++b) EXPECT_NE(pictures[a], pictures[b]) << a << b;
  studio.select_galaxy(0);
  studio.set_destination("Core");
  shot(studio, "galaxy_0_core");
  studio.toggle_tour();
  studio.process(2.0);
  shot(studio, "galaxy_0_touring");
  studio.show_help();
  shot(studio, "galaxy_help");
}

TEST(galaxy_gl, touch_hud_over_the_galaxy) {
  galaxy_studio studio(true, nullptr);
  studio.resize(1280, 720);
  studio.show();
  wait_exposed(studio);
  studio.select_galaxy(6);
  const QImage img = shot(studio, "galaxy_touch_hud");
  EXPECT_TRUE(studio.hud().back_button()->isVisible());
  EXPECT_TRUE(studio.hud().galaxy_choice()->isVisible());
  studio.toggle_controls();
  shot(studio, "galaxy_touch_hud_hidden");
  EXPECT_TRUE(studio.hud().show_button()->isVisible());
  studio.toggle_controls();
  studio.show_help();
  shot(studio, "galaxy_touch_help");
  studio.hud().help()->hide_dialog();
  studio.resize(720, 1280);
  QApplication::processEvents();
  shot(studio, "galaxy_touch_portrait");
}

TEST(galaxy_gl, opens_over_the_game_window) {
  game_scenes::register_all();
  for (bool mobile : {false, true}) {
    SCOPED_TRACE(mobile ? "touch layout" : "desktop");
    session_test::data_folder folder;  // no session of the other layout comes back
    host_test::fixture f(mobile, false);
    // The game keeps its switches for the whole run; the fixture resets them after its start.
    launch_options switches;
    switches.mobile_ui = mobile;
    launch_options::set_current(switches);
    f.director->enter_activity("galaxy");
    launch_options::set_current(launch_options());
    auto* studio = qobject_cast<galaxy_studio*>(f.app->external_studio.data());
    ASSERT_TRUE(studio);
    EXPECT_EQ(studio->mobile_mode, mobile);
    wait_exposed(*f.app);
    f.frames(3);
    ASSERT_EQ(f.app->external_studio.data(), studio);
    const QImage img = f.app->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QByteArray dir = qgetenv("VANTOREL_SHOT_DIR");
    if (!dir.isEmpty())
      img.save(QDir(QString::fromLocal8Bit(dir))
                   .filePath(mobile ? "galaxy_in_game_touch.png" : "galaxy_in_game.png"));
    // The galaxy glows in the middle of the game's window, over the hidden world.
    EXPECT_GT(brightness(img, QRectF(0.4, 0.35, 0.2, 0.3)), 12.0);
    EXPECT_TRUE(studio->hud().top_panel()->isVisible());
  }
}

}  // namespace
