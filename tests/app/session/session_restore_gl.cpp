// The restored game on a real display: the window closed in the orbits studio (focused on a
// planet, zoomed out) and in the touch layout's gravity studio opens again on the same
// picture, and a save that fails says so on the toast line. With VANTOREL_SHOT_DIR set the
// pictures are kept there for a look by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "app/game_window.h"
#include "app/side_panel.h"
#include "app/toast_bar.h"
#include "session_fixture.h"
#include "support/window_pictures.h"
#include "world/world_view.h"
#include "world/world_view_surface.h"

using session_test::data_folder;
using window_pictures::colour_variety;
using window_pictures::run_frames;
using window_pictures::run_until;
using window_pictures::shoot;

TEST(session_restore_gl, the_orbits_studio_opens_again_on_the_same_view) {
  data_folder folder;
  game_scenes::register_all();
  launch_options::set_current(launch_options());
  QString focus;
  float distance = 0;
  {
    game_window window(launch_options::current());
    window.show();
    world_app* app = window.controller();
    run_frames(window, 3);
    app->enter_activity("orbits");
    app->view->inspect_orbital_body(4);
    app->view->goal_distance = 12.0f;
    run_frames(window, 40);
    focus = app->view->orbit_focus_id;
    distance = app->view->goal_distance;
    ASSERT_FALSE(focus.isEmpty());
    shoot(window, "session_before_orbits.png");
    window.close();
  }
  game_window window(launch_options::current());
  window.show();
  world_app* app = window.controller();
  ASSERT_TRUE(run_until([&] { return session_autosave::of(*app)->restore_done(); }));
  run_frames(window, 40);
  auto* surface = app->findChild<world_view_surface*>();
  ASSERT_TRUE(surface && surface->is_ready());
  EXPECT_EQ(app->activity, "orbits");
  EXPECT_EQ(app->view->orbit_focus_id, focus);
  EXPECT_FLOAT_EQ(app->view->goal_distance, distance);
  const QImage image = shoot(window, "session_restored_orbits.png");
  EXPECT_TRUE(app->sidebar->isVisible());
  const QRect view(0, 120, app->sidebar->x() - 20, 400);
  EXPECT_GT(colour_variety(image, view), 12) << "the solar system is drawn";

  // A save that cannot be written: the toast says so.
  QDir().mkpath(folder.file() + ".tmp/x");
  EXPECT_FALSE(session_autosave::of(*app)->save_session());
  run_frames(window, 2);
  shoot(window, "session_save_failed.png");
  EXPECT_EQ(app->toast->text(), session_autosave::SAVE_FAILED_TOAST);
  window.close();
}

TEST(session_restore_gl, the_touch_layout_opens_again_in_its_studio) {
  data_folder folder;
  game_scenes::register_all();
  launch_options touch;
  touch.mobile_ui = true;
  for (int run = 0; run < 2; ++run) {
    launch_options::set_current(touch);
    game_window window(touch);
    launch_options::set_current(launch_options());
    window.show();
    world_app* app = window.controller();
    ASSERT_TRUE(run_until([&] { return session_autosave::of(*app)->restore_done(); }));
    run_frames(window, 20);
    if (run == 0) {
      app->enter_activity("gravity");
      run_frames(window, 10);
    } else {
      EXPECT_EQ(app->activity, "gravity");
      EXPECT_TRUE(app->mobile_back->isVisible()) << "the way back to the hub";
      shoot(window, "session_restored_touch.png");
    }
    window.close();
  }
}
