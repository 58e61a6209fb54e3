// The map dialog over the hub on a real display, at 1280 x 720 and 1280 x 560 and on the touch
// layout: the map is drawn with its dots where the places are and the player's dot where the
// player stands, and the dialog sits whole inside the window. With VANTOREL_SHOT_DIR set the
// pictures are kept there (travel_map*.png) for a look by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "app/button_presentation.h"
#include "app/game_window.h"
#include "engine/ui/modal_dialog.h"
#include "scenes/game_scenes.h"
#include "support/test_window.h"
#include "support/window_pictures.h"
#include "world/campus_map.h"
#include "world/world_navigation.h"
#include "world/world_view.h"
#include "world/world_view_surface.h"

using window_pictures::colour_variety;
using window_pictures::colour_distance;
using window_pictures::run_frames;
using window_pictures::run_until;
using window_pictures::shoot;

namespace {


// Opens the map over the hub with the player on the campus grounds, and checks the picture.
void check_map(game_window& window, const QString& picture) {
  world_app* app = window.controller();
  ASSERT_NE(app, nullptr);
  auto* surface = app->findChild<world_view_surface*>();
  ASSERT_TRUE(run_until([&] { return surface && surface->is_ready() && window.loop()->frames() > 6; }));
  world_navigation* travel = world_navigation::of(*app);
  ASSERT_NE(travel, nullptr);
  travel->teleport_to("campus");
  run_frames(window, 20);
  travel->open_map();
  run_frames(window, 10);
  const QImage image = shoot(window, picture);

  // The dialog and every button of it lie whole inside the window.
  const QRect window_area = app->rect();
  EXPECT_TRUE(window_area.contains(travel->map_dialog->geometry()));
  for (QPushButton* b : travel->map_dialog->findChildren<QPushButton*>()) {
    if (!b->isVisible()) continue;
    const QRect r(b->mapTo(app, QPoint()), b->size());
    EXPECT_TRUE(travel->map_dialog->geometry().contains(r)) << b->text().toStdString();
    EXPECT_GE(b->height(), world_navigation::BUTTON_MIN_HEIGHT);
  }
  // The map is drawn: its panel colour, each place's yellow ring, the player's blue dot.
  campus_map* map = travel->map_view;
  const QPoint origin = map->mapTo(app, QPoint());
  const QRect map_area(origin, map->size());
  EXPECT_TRUE(travel->map_dialog->geometry().contains(map_area));
  const QRgb panel = image.pixel(origin + QPoint(map->width() - 8, map->height() / 2));
  EXPECT_LT(colour_distance(panel, 0x102532), 30) << std::hex << panel << std::dec << " map " << map->width() << "x" << map->height() << " at " << origin.x() << "," << origin.y() << " vp " << map->parentWidget()->width();
  for (const travel_place& place : map->places) {
    const QPoint ring = (map->dot_of(place) + QPointF(6.5, 0)).toPoint() + origin;
    EXPECT_LT(colour_distance(image.pixel(ring), 0xefc477), 60) << place.id.toStdString();
  }
  const QPointF me = campus_map::project(
      {map->player_position.x(), map->player_position.z()}, QSizeF(map->size()));
  EXPECT_LT(colour_distance(image.pixel(me.toPoint() + origin), 0x63e4ff), 60);
  // Outside the dialog the hub is still drawn (dimmed by the backdrop).
  EXPECT_GT(colour_variety(image, QRect(0, 0, 200, app->height())), 4);
}

}  // namespace

TEST(travel_gl, the_map_dialog_over_the_hub) {
  game_scenes::register_all();
  // As the program runs: every button and dialog gets its icon and wording.
  button_presentation presentation;
  // Test mode: no session record, so each window starts afresh in the hub.
  launch_options desktop;
  desktop.test_mode = true;
  launch_options::set_current(desktop);
  {
    game_window window(desktop);
    window.show();
    check_map(window, "travel_map.png");
    window.close();
  }
  game_window low(desktop);
  low.resize(1280, 560);
  low.show();
  check_map(low, "travel_map_1280x560.png");
  EXPECT_EQ(world_navigation::of(*low.controller())->map_view->height(), 168);
  low.close();
}

TEST(travel_gl, the_map_dialog_on_the_touch_layout) {
  // As the program runs: every button and dialog gets its icon and wording.
  button_presentation presentation;
  const auto made = make_test_window(true);
  game_window& window = *made;
  window.show();
  check_map(window, "travel_map_touch.png");
  window.close();
}
