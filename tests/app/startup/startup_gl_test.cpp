// The start-up screen in the real game window under a display: the trailer playing over its
// poster, the picker with the portrait gallery, the enlarged preview, the hand-over to the hub
// with the chosen character, and the "Your character" dialog with its live preview; the touch
// layout's picker too. With VANTOREL_SHOT_DIR set, each step's picture is kept there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QProgressBar>

#include "app/character_settings.h"
#include "app/game_window.h"
#include "app/startup.h"
#include "app/startup_opening.h"
#include "engine/core/launch_options.h"
#include "engine/media/video_player.h"
#include "engine/render/render_surface.h"
#include "engine/ui/modal_dialog.h"
#include "scenes/game_scenes.h"
#include "support/window_pictures.h"
#include "world/character_gallery.h"
#include "world/character_profile.h"
#include "world/player_body.h"
#include "world/portrait_card.h"
#include "world/world_view.h"

using window_pictures::colour_variety;
using window_pictures::run_until;
using window_pictures::shoot;

namespace {

void press(QWidget* target, int key) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &up);
}

// Light lettering on the dark screen inside `area`: the share of bright pixels.
int bright_pixels(const QImage& image, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) > 170) ++n;
  return n;
}

QRect in_window(QWidget* w, QWidget* window) {
  return QRect(w->mapTo(window, QPoint()), w->size());
}

}  // namespace

TEST(startup_gl, a_new_player_goes_from_the_trailer_through_the_picker_into_the_hub) {
  game_scenes::register_all();
  QFile::remove(character_profile::default_path());  // a new player
  launch_options::set_current(launch_options());
  game_window window(launch_options::current(), game_window::opening::startup_screen);
  window.show();
  startup* screen = window.startup_screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(window.controller(), nullptr) << "the game is built only after the picker";

  // The trailer plays: its pictures reach the screen, over the poster.
  video_player* video = screen->opening->video();
  ASSERT_TRUE(run_until([&] { return video->frames_shown() > 12 && video->isVisible(); }))
      << "the generated trailer plays";
  const QImage trailer = shoot(window, "startup_trailer.png");
  EXPECT_GT(colour_variety(trailer, QRect(0, 150, 1280, 400)), 30) << "a picture, not black";
  const QRect skip = in_window(screen->opening->skip_button(), &window);
  EXPECT_GE(skip.width(), 150);
  EXPECT_EQ(window.focusWidget(), screen->opening->skip_button()) << "the skip button has the focus";

  // Space skips it; the picker comes, with no gender chosen.
  press(screen->opening->skip_button(), Qt::Key_Space);
  ASSERT_FALSE(screen->opening_active);
  ASSERT_TRUE(run_until([&] {
    return screen->gallery->cards.front()->portrait_loaded() && screen->picker->isVisible();
  }));
  run_until([] { return false; }, 300);
  const QImage picker = shoot(window, "startup_picker.png");
  EXPECT_FALSE(screen->save_button->isEnabled());
  EXPECT_TRUE(screen->picker_hint->isVisible());
  // The shown section's portraits are decoded (the other section's wait until it is shown).
  for (int i = 0; i < 10; ++i)
    EXPECT_FALSE(screen->gallery->cards[i]->portrait().isNull())
        << screen->gallery->cards[i]->portrait_path().toStdString();
  // Cards and labels are readable: the first card's title has light letters on the dark card.
  portrait_card* first = screen->gallery->cards.front();
  EXPECT_GT(bright_pixels(picker, in_window(first->title_label(), &window)), 20);
  EXPECT_GE(first->width(), 100);
  EXPECT_GE(first->height(), 120);
  const QRect controls = in_window(screen->controls_scroll, &window);
  EXPECT_LE(controls.right(), 1280);
  EXPECT_GT(bright_pixels(picker, in_window(screen->save_button, &window)), 20);

  // The sixth female card: the enlarged preview opens over the screen.
  screen->female_button->click();
  screen->name_field->setText("  Maya  ");
  screen->gallery->cards[15]->click();
  modal_dialog* enlarged = screen->gallery->enlarged;
  ASSERT_NE(enlarged, nullptr);
  ASSERT_TRUE(run_until([&] { return window.loop()->frames() > 0 && enlarged->isVisible(); }));
  const quint64 later = window.loop()->frames() + 8;
  run_until([&] { return window.loop()->frames() >= later; });
  const QImage big = shoot(window, "startup_enlarged.png");
  const QRect stage = in_window(screen->gallery->enlarged_preview->surface, &window);
  EXPECT_GT(colour_variety(big, stage), 12) << "the enlarged character is drawn";
  EXPECT_EQ(screen->gallery->enlarged_preview->caption->text(), "Maya · Astronomer");
  enlarged->confirm();

  // Save & play: the game loads, takes the window, and the player is the chosen character.
  ASSERT_TRUE(screen->save_button->isEnabled());
  QPointer<startup> watch(screen);
  screen->save_button->click();
  // Part way through the fade the game already shows through the fading screen.
  ASSERT_TRUE(run_until([&] { return watch.isNull() || !screen->root->isVisible(); }, 30000));
  if (watch) shoot(window, "startup_fade.png");
  ASSERT_TRUE(run_until([&] { return watch.isNull() && window.controller(); }, 30000));
  world_app* app = window.controller();
  ASSERT_NE(app->view, nullptr);
  ASSERT_NE(app->view->explorer, nullptr);
  EXPECT_EQ(app->view->explorer->character_variant(), "female");
  EXPECT_EQ(app->view->explorer->character_profession(), "astronomer");
  EXPECT_EQ(app->view->explorer->character_name(), "Maya");
  auto* surface = app->findChild<render_surface*>("WorldViewSurface");
  ASSERT_NE(surface, nullptr);
  ASSERT_TRUE(run_until([&] { return surface->is_ready(); }));
  const quint64 hub_frames = window.loop()->frames() + 4;
  run_until([&] { return window.loop()->frames() >= hub_frames; });
  const QImage hub = shoot(window, "startup_hub.png");
  EXPECT_GT(colour_variety(hub, QRect(0, 200, 1280, 300)), 20) << "the hub is drawn";

  // The character dialog with its live preview.
  app->show_character_settings();
  character_settings* dialog = app->character_settings;
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->character_dialog->isVisible());
  EXPECT_EQ(dialog->character_name_input->text(), "Maya");
  dialog->character_settings_preview->set_typing(true);  // the 3D stage instead of the cards
  const quint64 dialog_frames = window.loop()->frames() + 6;
  run_until([&] { return window.loop()->frames() >= dialog_frames; });
  const QImage character = shoot(window, "character_dialog.png");
  const QRect preview = in_window(dialog->character_settings_preview->surface, &window);
  EXPECT_GT(colour_variety(character, preview), 12) << "the preview draws the character";
  dialog->character_settings_preview->set_typing(false);
  dialog->character_name_input->setText("Maya Lopez");
  run_until([] { return false; }, 300);
  shoot(window, "character_dialog_cards.png");
  EXPECT_FALSE(dialog->character_dialog->ok_button()->isEnabled()) << "unsaved";
  window.close();
}

TEST(startup_gl, the_touch_layout_shows_the_picker_on_its_canvas) {
  game_scenes::register_all();
  launch_options touch;
  touch.mobile_ui = true;
  touch.test_mode = true;  // the character file the other test saved is not read: a new player
  launch_options::set_current(touch);
  game_window window(touch, game_window::opening::startup_screen);
  window.show();
  startup* screen = window.startup_screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->opening->skip_button()->text(), "Skip");
  ASSERT_TRUE(run_until([&] { return window.loop()->frames() > 4; }));
  shoot(window, "startup_trailer_touch.png");
  screen->skip_introduction();
  ASSERT_TRUE(run_until([&] { return screen->gallery->cards.front()->portrait_loaded(); }));
  run_until([] { return false; }, 300);
  shoot(window, "startup_picker_touch.png");
  EXPECT_TRUE(screen->male_button->isVisible());
  EXPECT_LE(in_window(screen->save_button, &window).bottom(), window.height());
  // Held upright: the canvas turns to 540 x 960 and the picker stacks the cards over the form.
  window.resize(540, 960);
  run_until([] { return false; }, 400);
  const QImage upright = shoot(window, "startup_picker_touch_portrait.png");
  EXPECT_LT(in_window(screen->gallery, &window).bottom(),
            in_window(screen->controls_scroll, &window).top());
  EXPECT_LE(in_window(screen->save_button, &window).bottom(), window.height());
  EXPECT_GT(bright_pixels(upright, in_window(screen->male_button, &window)), 20);
  launch_options::set_current(launch_options());
  window.close();
}
