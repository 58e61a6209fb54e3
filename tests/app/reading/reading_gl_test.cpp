// The library and the notes dialog over the hub on a real display: the library after a search
// ("solar"), the guide with its library button, the scope page, and the library on the touch
// layout. Every dialog lies whole inside the window, its buttons inside the dialog, and its
// text is light on the dark panel. With VANTOREL_SHOT_DIR set the pictures are kept there
// (reading_*.png) for a look by eye.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

#include "app/button_presentation.h"
#include "app/game_window.h"
#include "app/notes_pages.h"
#include "app/studio_library.h"
#include "engine/ui/modal_dialog.h"
#include "scenes/game_scenes.h"
#include "support/test_window.h"
#include "support/window_pictures.h"
#include "world/world_view.h"
#include "world/world_view_surface.h"

using window_pictures::run_frames;
using window_pictures::run_until;
using window_pictures::shoot;
using window_pictures::check_dialog;

namespace {

void wait_for_hub(game_window& window) {
  world_app* app = window.controller();
  ASSERT_NE(app, nullptr);
  auto* surface = app->findChild<world_view_surface*>();
  ASSERT_TRUE(run_until([&] { return surface && surface->is_ready() && window.loop()->frames() > 6; }));
}

QLabel* first_label(QWidget* list) {
  for (QLabel* l : list->findChildren<QLabel*>())
    if (l->isVisible()) return l;
  return nullptr;
}

}  // namespace

TEST(reading_gl, library_guide_and_scope_over_the_hub) {
  game_scenes::register_all();
  // As the program runs: every button and dialog gets its icon and wording.
  button_presentation presentation;
  // Test mode: no session record, so each window starts afresh in the hub.
  launch_options desktop;
  desktop.test_mode = true;
  launch_options::set_current(desktop);
  game_window window(desktop);
  window.show();
  wait_for_hub(window);
  world_app& app = *window.controller();
  auto* library = app.findChild<studio_library*>();
  ASSERT_NE(library, nullptr);

  app.show_library();
  library->library_search->setText("solar");
  run_frames(window, 10);
  QImage image = shoot(window, "reading_library_solar.png");
  check_dialog(app, image, app.library_dialog, first_label(library->library_results));

  app.library_dialog->hide();
  app.show_guide();
  run_frames(window, 10);
  image = shoot(window, "reading_guide.png");
  check_dialog(app, image, app.details, app.details->findChild<QLabel*>("NotesText"));
  QWidget* open_library = app.details->findChild<QWidget*>(notes_pages::LIBRARY_BUTTON_NAME);
  ASSERT_NE(open_library, nullptr);
  EXPECT_TRUE(open_library->isVisible());

  app.show_scope();
  run_frames(window, 10);
  image = shoot(window, "reading_scope.png");
  check_dialog(app, image, app.details, app.details->findChild<QLabel*>("NotesText"));

  app.enter_activity("solar");
  app.show_science();
  run_frames(window, 10);
  image = shoot(window, "reading_solar_notes.png");
  check_dialog(app, image, app.details, app.details->findChild<QLabel*>("NotesText"));
  window.close();
}

TEST(reading_gl, the_library_on_the_touch_layout) {
  // As the program runs: every button and dialog gets its icon and wording.
  button_presentation presentation;
  const auto made = make_test_window(true);
  game_window& window = *made;
  window.show();
  wait_for_hub(window);
  world_app& app = *window.controller();
  auto* library = app.findChild<studio_library*>();
  app.show_library();
  library->library_search->setText("kirchhoff");
  run_frames(window, 10);
  const QImage image = shoot(window, "reading_library_touch.png");
  check_dialog(app, image, app.library_dialog, first_label(library->library_results));
  window.close();
}
