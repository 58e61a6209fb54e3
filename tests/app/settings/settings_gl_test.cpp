// Settings, Account, the reset confirmation and the VR status over the hub on a real display,
// on the desktop and on the touch layout. Each lies whole inside the window, its buttons inside
// it, its text light on the dark panel. With VANTOREL_SHOT_DIR set the pictures are kept there
// (settings_*.png) for a look by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "app/account_pages.h"
#include "app/button_presentation.h"
#include "app/game_window.h"
#include "app/settings_pages.h"
#include "app/vr_status_overlay.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/modal_dialog.h"
#include "support/test_window.h"
#include "support/window_pictures.h"
#include "world/world_view.h"
#include "world/world_view_surface.h"

using window_pictures::check_dialog;
using window_pictures::run_frames;
using window_pictures::run_until;
using window_pictures::shoot;

namespace {

QLabel* label_with(QWidget* root, const QString& text) {
  for (QLabel* l : root->findChildren<QLabel*>())
    if (l->text() == text) return l;
  return nullptr;
}

void shoot_the_pages(bool touch) {
  // As the program runs: every button and dialog gets its icon and wording.
  button_presentation presentation;
  const auto made = make_test_window(touch);
  game_window& window = *made;
  window.resize(1280, 720);
  window.show();
  world_app* controller = window.controller();
  ASSERT_NE(controller, nullptr);
  auto* surface = controller->findChild<world_view_surface*>();
  ASSERT_TRUE(run_until([&] { return surface && surface->is_ready() && window.loop()->frames() > 6; }));
  world_app& app = *controller;
  const QString layout = touch ? "touch" : "desktop";

  app.show_app_settings();
  run_frames(window, 12);
  QImage image = shoot(window, "settings_" + layout + ".png");
  check_dialog(app, image, app.settings_dialog, app.settings_dialog->findChild<QLabel*>("CurrentMode"));

  // The rest of its buttons, scrolled to the end.
  auto* scroll = app.settings_dialog->findChild<QScrollArea*>("SettingsScroll");
  ASSERT_NE(scroll, nullptr);
  scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  run_frames(window, 6);
  shoot(window, "settings_end_" + layout + ".png");
  EXPECT_FALSE(settings_pages::of(app)->button("Exit game")->visibleRegion().isEmpty()) << "the last button in view";
  scroll->verticalScrollBar()->setValue(0);

  settings_pages::of(app)->button("Account")->click();
  run_frames(window, 12);
  image = shoot(window, "settings_account_" + layout + ".png");

  account_pages::of(app)->dialog()->hide_dialog();
  app.show_app_settings();
  settings_pages::of(app)->button("Reset game…")->click();
  run_frames(window, 12);
  image = shoot(window, "settings_reset_" + layout + ".png");
  check_dialog(app, image, app.reset_game_dialog, label_with(app.reset_game_dialog, settings_pages::RESET_TEXT));
  qobject_cast<confirmation_dialog*>(app.reset_game_dialog.data())->cancel_button()->click();
  run_frames(window, 4);
  EXPECT_TRUE(app.settings_dialog->isVisible()) << "Cancel returns to Settings";

  settings_pages::of(app)->button("VR status / recheck")->click();
  run_frames(window, 12);
  image = shoot(window, "settings_vr_status_" + layout + ".png");
  auto* overlay = qobject_cast<vr_status_overlay*>(app.vr_status_overlay.data());
  ASSERT_NE(overlay, nullptr);
  check_dialog(app, image, overlay->panel(), overlay->message());
  window.close();
}

TEST(settings_gl, settings_account_reset_and_vr_status_on_the_desktop) { shoot_the_pages(false); }

TEST(settings_gl, settings_account_reset_and_vr_status_on_the_touch_layout) { shoot_the_pages(true); }

}  // namespace
