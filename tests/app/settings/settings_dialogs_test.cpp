// The Settings dialog through the real controller and studio director: what it holds, how it
// sizes itself, and where each of its twelve buttons leads, with the way back to Settings for
// child pages (the Back chain) and for pages that are not dialogs (their own "Back", shown only
// when they were opened from Settings).
#include <QKeyEvent>
#include <QToolButton>

#include "app/background_music.h"
#include "app/input_router.h"
#include "app/notes_pages.h"
#include "app/release_info.h"
#include "app/update_service.h"
#include "app/vr_status_overlay.h"
#include "app/xr_mode_manager.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/markup_label.h"
#include "engine/ui/toggle_switch.h"
#include "engine/xr/simulated_xr_interface.h"
#include "engine/xr/xr_registry.h"
#include "professionals/professional_voice.h"
#include "inventions/solar_build_playground.h"
#include "settings_fixture.h"
#include "app/header_bar.h"
#include "world/player_body.h"
#include "world/world_view.h"

using namespace settings_test;

namespace {

QWidget* settings_column(const world_app& app) {
  return settings_dialog(app).findChild<QWidget*>("ScrollColumn");
}

// Qt ignores click() on a disabled button without a word, so the button is checked first. A failed
// ASSERT returns from this helper only, and the calling test carries on.
void click(QAbstractButton* b) {
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->isEnabled()) << b->text().toStdString();
  b->click();
  controller_test::fixture::settle();
}

// Opens Settings afresh on each call, so the dialog reads its values and button states again
// before the click. As in click(), a failure here does not stop the calling test.
void open_settings_and_click(world_app& app, const QString& label) {
  app.show_app_settings();
  ASSERT_TRUE(settings_dialog(app).isVisible());
  click(settings_button(app, label));
}

TEST(settings_dialog, holds_the_voice_the_mode_and_twelve_buttons_in_order) {
  auto f = game();
  world_app& app = *f.app;
  EXPECT_EQ(app.settings_dialog.data(), &settings_dialog(app));
  EXPECT_EQ(settings_dialog(app).title(), "Settings");
  EXPECT_FALSE(settings_dialog(app).isVisible()) << "built at start, shown on demand";
  QStringList expected = {"Application",
                          "(Spoken professional greetings)",
                          "Greeting voice volume",
                          "<slider>",
                          settings_pages::VOICE_NOTE,
                          "Current mode: Desktop",
                          settings_pages::MODE_NOTE};
  for (const QString& b : settings_pages::BUTTONS) expected << "[" + b + "]";
  EXPECT_EQ(column_of(settings_column(app)), expected);
  // The column above is compared with BUTTONS itself, so a wrong entry or order in that list would
  // match on both sides. Spelling the labels out here pins the list too.
  EXPECT_EQ(settings_pages::BUTTONS,
            QStringList({"Guide [G]", "Account", "Free experiments / Invention workshop",
                         "Science Knowledge Journal", "Failed missions / retry", "Background music",
                         "About & licenses", "Request VR mode", "VR status / recheck",
                         "Check for updates", "Reset game…", "Exit game"}));
  // Qt takes a single & in a button's text as the mark of a shortcut key and does not draw it, so
  // the text has to double it. The lookup still goes by the plain label.
  EXPECT_EQ(settings_button(app, "About & licenses")->text(), "About && licenses") << "a literal ampersand";
  // pixelSize() is -1 for a font sized in points, so a label that was not given a pixel size fails
  // here as well as one that is too small.
  for (QLabel* label : settings_column(app)->findChildren<QLabel*>())
    EXPECT_GE(label->font().pixelSize(), world_app::MIN_TEXT_SIZE) << label->text().toStdString();
  // The header's Settings opens it, freeing the mouse first.
  app.view->explorer->capture(true);
  click(app.mobile_top->findChild<QPushButton*>("HeaderSettings"));
  EXPECT_TRUE(settings_dialog(app).isVisible());
  EXPECT_FALSE(app.view->explorer->is_captured());
}

// The dialog wants 460 x 620 and otherwise stays 32 pixels short of the window: 500 - 32 = 468
// high, 420 - 32 = 388 wide. In the last row 300 - 32 would leave 268, and the full 300 is taken
// instead. The minimum width follows the dialog down, from 400 to 388, since a minimum above the
// size could not be kept.
TEST(settings_dialog, opens_at_the_size_the_window_leaves_it) {
  struct row {
    QSize window, dialog, minimum;
  };
  // A window too small for what the dialog must show gets the whole window instead.
  const row rows[] = {
      {{1280, 720}, {460, 620}, {400, 260}},
      {{900, 500}, {460, 468}, {400, 260}},
      {{420, 300}, {388, 300}, {388, 260}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.window.width());
    // The window size is given when the game is built, so each row needs a game of its own.
    auto f = game(false, r.window);
    f.app->show_app_settings();
    EXPECT_EQ(settings_dialog(*f.app).size(), r.dialog);
    EXPECT_EQ(settings_dialog(*f.app).minimumSize(), r.minimum);
    EXPECT_TRUE(f.app->rect().contains(settings_dialog(*f.app).geometry()));
  }
}

// Checks the controls twice: first against the game's own voice object, then against hooks over
// two local variables, where each write can be counted.
TEST(settings_dialog, the_greeting_voice_is_shown_as_it_is_and_set_through_it) {
  auto f = game();
  world_app& app = *f.app;
  auto* toggle = settings_dialog(app).findChild<toggle_switch*>("GreetingVoice");
  auto* volume = settings_dialog(app).findChild<QSlider*>("GreetingVolume");
  ASSERT_TRUE(toggle && volume);
  EXPECT_EQ(volume->minimum(), 0);
  EXPECT_EQ(volume->maximum(), 100);
  EXPECT_EQ(volume->singleStep(), 1);
  // The game's own spoken greeting.
  auto* real = qobject_cast<professional_voice*>(app.professional_voice.data());
  ASSERT_TRUE(real);
  app.show_app_settings();
  EXPECT_TRUE(toggle->isEnabled() && volume->isEnabled());
  EXPECT_EQ(toggle->isChecked(), real->enabled);
  EXPECT_EQ(volume->value(), real->volume);
  volume->setValue(42);
  EXPECT_EQ(real->volume, 42);
  toggle->click();
  EXPECT_EQ(real->enabled, toggle->isChecked());

  // From here these two variables play the voice. The set hooks change them as well as noting the
  // write, so a later opening reads back what the controls have set.
  bool on = true;
  int level = 35;
  QStringList writes;
  settings_services& voice = pages(app).services;
  voice.voice_enabled = [&] { return on; };
  voice.voice_volume = [&] { return level; };
  voice.set_voice_enabled = [&](bool v) {
    writes << QString("enabled=%1").arg(v);
    on = v;
  };
  voice.set_voice_volume = [&](int v) {
    writes << QString("volume=%1").arg(v);
    level = v;
  };
  app.show_app_settings();
  EXPECT_TRUE(toggle->isEnabled() && volume->isEnabled());
  EXPECT_TRUE(toggle->isChecked());
  EXPECT_EQ(volume->value(), 35);
  // The slider stood at 42 from the first half and was just moved to 35 by the opening. Qt signals
  // such a change like one made by the player, so without a guard it would come back here as
  // "volume=35".
  EXPECT_TRUE(writes.isEmpty()) << "showing the voice's values writes nothing back";
  toggle->click();
  volume->setValue(70);
  // A bool passed to arg() is written as a number, hence "enabled=0" for off.
  EXPECT_EQ(writes, QStringList({"enabled=0", "volume=70"}));
  // Changed elsewhere meanwhile: the next opening shows it.
  on = true;
  level = 5;
  // The controls stood at off and 70 after the last writes, so showing on and 5 proves that
  // opening reads the hooks again and does not trust what the widgets held.
  app.show_app_settings();
  EXPECT_TRUE(toggle->isChecked());
  EXPECT_EQ(volume->value(), 5);
}

TEST(settings_dialog, child_pages_come_back_to_settings_through_back) {
  auto f = game();
  world_app& app = *f.app;
  auto* music = qobject_cast<background_music*>(app.background_music.data());
  ASSERT_NE(music, nullptr);
  struct row {
    QString button;
    QWidget* page;
    QString title;
  };
  // The guide and the About text share the details dialog, so only the title tells which of them
  // was opened. Having both in the list also checks that the dialog gets its title and its Back
  // anew for each use.
  const row rows[] = {
      {"Guide [G]", app.details, world_app::NOTES_TITLE},
      {"Account", app.account_dialog, "Account"},
      {"Background music", music->panel, background_music::TITLE},
      {"About & licenses", app.details, "About Vantorel"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.button.toStdString());
    open_settings_and_click(app, r.button);
    auto* page = qobject_cast<modal_dialog*>(r.page);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(settings_dialog(app).isVisible());
    EXPECT_EQ(page->title(), r.title);
    ASSERT_TRUE(page->ok_button()->isVisible());
    EXPECT_EQ(page->ok_button()->text(), "Back");
    click(page->ok_button());
    f.frame();
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(settings_dialog(app).isVisible()) << "Back reopens Settings";
    // Each row must begin with Settings closed, or the check that a page has replaced it would
    // start from a leftover of the row before.
    settings_dialog(app).hide_dialog();
  }
  // The About page is the About text, shown as plain text.
  open_settings_and_click(app, "About & licenses");
  auto* about = app.details->findChild<markup_label*>("NotesText");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->source_text(), release_info::notice_text());
  EXPECT_FALSE(about->uses_markup());
  // Closed any other way (its close control), nothing reopens.
  app.details->close_control()->click();
  // A frame is run before looking, so a reopening put off until the next frame would have happened
  // by now and be caught.
  f.frame();
  EXPECT_FALSE(settings_dialog(app).isVisible());
  // Opened on its own (the G key), the guide has no Back.
  app.show_guide();
  EXPECT_FALSE(app.details->ok_button()->isVisible());
}

// Takes three pages through the same course: opened from Settings, each has a Back that closes it
// and reopens Settings; opened another way, settings_back() finds none. The second half matters
// because the pages are kept between visits, so a Back from an earlier visit could linger.
TEST(settings_dialog, pages_outside_the_back_chain_get_a_back_only_from_settings) {
  auto f = game();
  world_app& app = *f.app;
  auto* playground = qobject_cast<solar_build_playground*>(app.solar_build.data());
  auto* checker = qobject_cast<update_service*>(app.update_checker.data());
  ASSERT_TRUE(playground && checker);

  // The solar playground, with its Back in its toolbar.
  open_settings_and_click(app, "Free experiments / Invention workshop");
  EXPECT_FALSE(settings_dialog(app).isVisible());
  EXPECT_TRUE(playground->isVisible());
  click(settings_back(playground->toolbar));
  EXPECT_FALSE(playground->isVisible()) << "Back closes the playground";
  EXPECT_TRUE(settings_dialog(app).isVisible());
  settings_dialog(app).hide_dialog();
  playground->open();
  EXPECT_TRUE(playground->isVisible());
  EXPECT_EQ(settings_back(playground->toolbar), nullptr) << "opened another way: no Back";
  playground->close();
  // A second visit from Settings: one Back, shown again.
  open_settings_and_click(app, "Free experiments / Invention workshop");
  EXPECT_NE(settings_back(playground->toolbar), nullptr);
  // Counts by object name, which includes hidden buttons. More than one would mean that each visit
  // from Settings adds another Back to the toolbar.
  EXPECT_EQ(playground->toolbar->findChildren<QPushButton*>(settings_pages::BACK_NAME).size(), 1);
  playground->close();
  EXPECT_EQ(settings_back(playground->toolbar), nullptr);

  // The VR status overlay, with its Back beside its X.
  open_settings_and_click(app, "VR status / recheck");
  auto* overlay = qobject_cast<vr_status_overlay*>(app.vr_status_overlay.data());
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_FALSE(settings_dialog(app).isVisible());
  QPushButton* back = settings_back(overlay->actions());
  ASSERT_NE(back, nullptr);
  click(back);
  EXPECT_FALSE(overlay->isVisible());
  EXPECT_TRUE(settings_dialog(app).isVisible());
  settings_dialog(app).hide_dialog();
  app.show_vr_status();  // as the B key does
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_EQ(settings_back(overlay->actions()), nullptr);
  // Without a Back the overlay's own close button is the way out, so it has to work on this path
  // too.
  click(overlay->close_button());
  EXPECT_FALSE(overlay->isVisible());

  // The update panel: the player's own check, with Back in its header row.
  open_settings_and_click(app, "Check for updates");
  EXPECT_TRUE(checker->panel_visible());
  // This row is looked up once and used for both openings below, so the two checks for a Back are
  // made on the same widget.
  QWidget* actions = checker->panel->findChild<QWidget*>("UpdateActions");
  click(settings_back(actions));
  EXPECT_FALSE(checker->panel_visible());
  EXPECT_TRUE(settings_dialog(app).isVisible());
  settings_dialog(app).hide_dialog();
  checker->open_updates();  // the update notice's way
  EXPECT_EQ(settings_back(actions), nullptr);
  checker->close_updates();
}

TEST(settings_dialog, the_vr_request_says_why_it_was_refused_or_enters_the_headset) {
  {
    // Declared before the game, the manager is there when the game starts and is destroyed after
    // it. Keep that order in both blocks.
    xr_mode_manager modes(nullptr, "debian");  // no OpenXR interface in this build
    modes.start();
    auto f = game();
    world_app& app = *f.app;
    open_settings_and_click(app, "Request VR mode");
    auto* overlay = qobject_cast<vr_status_overlay*>(app.vr_status_overlay.data());
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    // The message is filled with the reason for the refusal first and the current mode second, so
    // the player reads why it failed and what the game is running as.
    EXPECT_EQ(app.vr_status_message->text(),
              vr_status_overlay::INACTIVE.arg(xr_mode_manager::NO_INTERFACE_REQUEST, "Desktop"));
    EXPECT_FALSE(app.view->is_immersive_xr()) << "a refused request leaves the game as it is";
    EXPECT_EQ(app.activity, "hub");
    EXPECT_TRUE(app.mobile_top->isVisible());
    EXPECT_NE(settings_back(overlay->actions()), nullptr);
  }
  // Lives outside the block below, so it outlasts the manager and the game that use it.
  simulated_xr_interface headset(nullptr, "OpenXR");
  headset.sim_system(xr_interface::CAP_STEREO | xr_interface::CAP_VR, 2, "Simulated runtime", "1.0.0");
  // The registry is given the address of a local object, so the remove() at the end must be
  // reached before the headset goes out of scope. The block between uses EXPECT for that reason to
  // hold: an ASSERT there would return from the test and skip the removal.
  xr_registry::add(&headset);
  headset.initialize();
  {
    xr_mode_manager modes(nullptr, "debian");
    auto f = game();
    world_app& app = *f.app;
    open_settings_and_click(app, "Request VR mode");
    // Unlike the refusal above, entering changes the game around the player: the activity moves
    // from the hub to the biology lab, the header goes away and the frame limit becomes 0.
    EXPECT_TRUE(app.view->is_immersive_xr());
    EXPECT_EQ(app.activity, "biology_lab");
    EXPECT_FALSE(app.mobile_top->isVisible());
    EXPECT_EQ(f.loop->max_fps(), 0);
    EXPECT_TRUE(app.vr_status_overlay->isVisible());
    // The text joins the runtime name and version given to sim_system, "Simulated runtime" and
    // "1.0.0", with a space.
    EXPECT_EQ(app.vr_status_message->text(), vr_status_overlay::ACTIVE.arg("Simulated runtime 1.0.0"));
  }
  xr_registry::remove(&headset);
}

TEST(settings_dialog, screens_that_do_not_exist_yet_leave_their_buttons_disabled) {
  auto f = game();
  world_app& app = *f.app;
  // The workshop and the missions fill these hooks at the start; without them the buttons wait.
  pages(app).services.show_journal = nullptr;
  // The hooks are cleared before Settings is opened, because opening is when the buttons take
  // their state. The later openings in this test find the same buttons enabled once the hooks are
  // filled.
  pages(app).services.missions_panel = nullptr;
  pages(app).services.show_failed_missions = nullptr;
  app.show_app_settings();
  for (const QString& label : settings_pages::BUTTONS) {
    const bool missing = label == "Science Knowledge Journal" || label == "Failed missions / retry";
    EXPECT_EQ(settings_button(app, label)->isEnabled(), !missing) << label.toStdString();
  }
  // Once they exist they open as child pages.
  modal_dialog* workshop = stand_in(app, "Workshop");
  modal_dialog* missions = stand_in(app, "Missions");
  // The journal hook only shows its page and returns nothing, so the page itself is set on the
  // controller. The missions page is handed over by missions_panel instead.
  app.invention_workshop = workshop;
  QStringList calls;
  settings_services& s = pages(app).services;
  s.show_journal = [&] {
    calls << "journal";
    workshop->popup_centered(QSize(600, 400));
  };
  s.missions_panel = [&]() -> QWidget* { return missions; };
  s.show_failed_missions = [&] {
    calls << "failed";
    missions->popup_centered(QSize(600, 400));
  };
  settings_dialog(app).hide_dialog();
  for (const auto& [label, page] : {std::pair<QString, modal_dialog*>{"Science Knowledge Journal", workshop},
                                    {"Failed missions / retry", missions}}) {
    open_settings_and_click(app, label);
    EXPECT_TRUE(page->isVisible()) << label.toStdString();
    EXPECT_EQ(page->ok_button()->text(), "Back");
    click(page->ok_button());
    f.frame();
    EXPECT_TRUE(settings_dialog(app).isVisible()) << label.toStdString();
    settings_dialog(app).hide_dialog();
  }
  EXPECT_EQ(calls, QStringList({"journal", "failed"}));
}

// Checks the wording and layout of the warning, then both ways of declining it, neither of which
// may touch the progress.
TEST(settings_dialog, the_reset_confirmation_warns_and_cancel_comes_back_to_settings) {
  auto f = game();
  world_app& app = *f.app;
  auto* reset = pages(app).reset_dialog();
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(app.reset_game_dialog.data(), reset);
  open_settings_and_click(app, "Reset game…");
  EXPECT_FALSE(settings_dialog(app).isVisible());
  ASSERT_TRUE(reset->isVisible());
  EXPECT_EQ(reset->title(), "Warning: delete game progress?");
  // The text is one string with blank lines between its paragraphs; splitting on them compares
  // three parts, so a failure points at the paragraph that changed.
  EXPECT_EQ(reset->text().split("\n\n"),
            QStringList({"WARNING: This action permanently deletes all current game progress and "
                         "experiment settings, and resets your position to the museum entrance. "
                         "This cannot be undone.",
                         "Your character, manually saved experiments, inventions and Science "
                         "Journal, Quorvane account and AI credits are NOT deleted.",
                         "Select Cancel to keep your progress, or Delete progress and reset to "
                         "continue."}));
  EXPECT_EQ(reset->ok_button()->text(), "Delete progress and reset");
  // 460 x 300 or more: the warning and both buttons are never cut.
  EXPECT_GE(reset->width(), 460);
  EXPECT_GE(reset->height(), 300);
  for (QPushButton* b : reset->own_buttons())
    EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
  for (QLabel* l : reset->findChildren<QLabel*>()) {
    if (l->text() == settings_pages::RESET_TEXT) {
      // heightForWidth() gives the height the wrapped text needs at the width it really has, so a
      // shorter label would cut off its last lines.
      EXPECT_GE(l->height(), l->heightForWidth(l->width()));
    }
  }
  // Serves as a marker: a reset empties the progress, so finding this key at the end shows that
  // neither way out ran one.
  app.progress.insert("gears_opened", true);
  for (const bool by_escape : {false, true}) {
    // In the first round the dialog is still open from the checks above, so it is cancelled as it
    // stands. For the Escape round it has been closed and is opened again from Settings.
    if (!reset->isVisible()) open_settings_and_click(app, "Reset game…");
    if (by_escape) {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      // Sent straight to the dialog, so the result does not depend on which widget has the
      // keyboard focus. sendEvent() returns once the event is handled and does not take it over,
      // so a local event is fine.
      QCoreApplication::sendEvent(reset, &escape);
    } else {
      click(reset->cancel_button());
    }
    f.frame();
    EXPECT_FALSE(reset->isVisible());
    EXPECT_TRUE(settings_dialog(app).isVisible()) << (by_escape ? "Escape" : "Cancel");
    settings_dialog(app).hide_dialog();
  }
  EXPECT_TRUE(app.progress.value("gears_opened").toBool()) << "nothing was reset";
}

// Asks for the input state anew after each change. Settings is cancelled and the state seen to
// clear before Account opens, so the second block is Account's own doing; the reset confirmation
// is then opened directly, without Settings behind it.
TEST(settings_dialog, while_it_is_open_the_key_map_stands_back) {
  auto f = game();
  world_app& app = *f.app;
  app.show_app_settings();
  EXPECT_TRUE(app.input->state().blocking);
  settings_dialog(app).cancel();
  EXPECT_FALSE(app.input->state().blocking);
  app.show_account_settings();
  EXPECT_TRUE(app.input->state().blocking);
  account_dialog(app).cancel();
  pages(app).show_reset_confirmation();
  EXPECT_TRUE(app.input->state().blocking);
}

}  // namespace
