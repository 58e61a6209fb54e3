// The "Your character" dialog through the real controller (with its studio director and world
// view, offscreen): the draft and its dirty logic, the trimmed save, a blank name, the gallery's
// cards, a failing write that keeps the draft, the way out by discarding, and the new character
// carried into the session record and the return location.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "app/account_pages.h"
#include "app/character_settings.h"
#include "app/session_autosave.h"
#include "app/world_app.h"
#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"
#include "engine/core/scene_registry.h"
#include "engine/ui/modal_dialog.h"
#include "scenes/game_scenes.h"
#include "world/character_gallery.h"
#include "world/character_profile.h"
#include "world/player_body.h"
#include "world/portrait_card.h"
#include "world/world_view.h"

namespace {

// Builds the main scene over a temporary data folder and steps it by hand through frames(). The
// player starts as Sam, a female teacher with look 8, and the tests compare against these values,
// so a change here moves their expected names and indexes.
struct game_fixture {
  QTemporaryDir data;
  // Read by the member initialiser, which runs before the constructor body changes the variable,
  // so the destructor can put the outer value back.
  QByteArray previous = qgetenv("VANTOREL_DATA_DIR");
  // The scene is given a plain pointer to this loop. It is declared before app, and app is reset
  // first in the destructor, so the loop outlives the scene that uses it.
  frame_loop loop;
  std::unique_ptr<world_app> app;
  character_settings* dialog = nullptr;

  explicit game_fixture(QSize size = {1280, 720}) {
    qputenv("VANTOREL_DATA_DIR", data.path().toUtf8());
    game_scenes::register_all();
    launch_options o;
    o.test_mode = true;  // no session file; the dialog writes the character file all the same
    launch_options::set_current(o);
    app.reset(qobject_cast<world_app*>(scene_registry::create("scenes/main")));
    app->set_frame_loop(&loop);
    app->resize(size);
    app->start();
    // set_current is static, so the options would outlast this fixture; they go back to the
    // defaults before the next test begins.
    launch_options::set_current(launch_options());
    app->show();
    frames(2);
    dialog = app->character_settings;
    // Set on the player alone and not through a file, so the character file does not exist until
    // the dialog saves. Look 8 is the teacher's row in the profession list.
    player()->apply_character_profile(
        {{"name", "Sam"}, {"variant", "female"}, {"profession", "teacher"}, {"appearance", 8}});
  }
  ~game_fixture() {
    app.reset();
    qputenv("VANTOREL_DATA_DIR", previous);
  }
  player_body* player() const { return app->view->explorer; }
  // Moves the loop on by n steps of 1/60 s and lets Qt handle its pending events after each, so
  // layouts and posted work settle between frames.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      loop.advance(1.0 / 60.0);
      QApplication::processEvents();
    }
  }
  QString file() const { return data.filePath(character_profile::file_name()); }
  bool dirty() const { return dialog->character_has_unsaved_changes(); }
  QPushButton* ok() const { return dialog->character_dialog->ok_button(); }
};

}  // namespace

TEST(character_dialog, opens_on_the_players_character_and_is_clean) {
  game_fixture f;
  ASSERT_NE(f.dialog, nullptr);
  EXPECT_EQ(f.app->character_dialog, f.dialog->character_dialog.data());
  EXPECT_FALSE(f.dialog->character_dialog->isVisible());
  f.player()->capture(true);
  f.app->show_character_settings();
  EXPECT_FALSE(f.player()->is_captured()) << "the mouse is let go";
  EXPECT_TRUE(f.dialog->character_dialog->isVisible());
  EXPECT_EQ(f.dialog->character_dialog->title(), "Your character");
  EXPECT_EQ(f.dialog->character_name_input->text(), "Sam");
  EXPECT_EQ(f.dialog->character_choice->currentText(), "Female");
  EXPECT_EQ(f.dialog->character_profession_choice->currentIndex(), 8);
  EXPECT_FALSE(f.dialog->character_identity_description->text().isEmpty());
  EXPECT_EQ(f.dialog->character_settings_preview->caption->text(), "Sam · Teacher");
  EXPECT_FALSE(f.dirty());
  EXPECT_TRUE(f.ok()->isEnabled());
  EXPECT_FALSE(f.dialog->character_save_button->isEnabled());
  EXPECT_EQ(f.dialog->character_save_status->text(), character_settings::CLEAN);
  EXPECT_EQ(f.dialog->character_dialog->size(), QSize(1000, 656));
  EXPECT_FALSE(f.dialog->compact());
  f.frames(3);  // the size is set again two frames later, centred
  // Centred in 1280 x 720: (1280 - 1000) / 2 = 140 from the left and (720 - 656) / 2 = 32 from the
  // top.
  EXPECT_EQ(f.dialog->character_dialog->geometry(), QRect(140, 32, 1000, 656));
  // Clean: OK closes it.
  f.ok()->click();
  EXPECT_FALSE(f.dialog->character_dialog->isVisible());
}

TEST(character_dialog, every_edit_counts_and_undoing_it_makes_the_dialog_clean_again) {
  game_fixture f;
  f.app->show_character_settings();
  // One edit and its exact reverse. The rows share one open dialog, so an undo that missed the
  // starting value would leave the next row dirty before its change.
  struct row {
    const char* what;
    std::function<void(character_settings&)> change;
    std::function<void(character_settings&)> undo;
  };
  // A single leading blank already counts as a change, although a save would trim it off: the
  // draft is compared as typed. In the variant list 1 is Female, the starting value, and in the
  // profession list 8 is Teacher.
  const row rows[] = {
      {"name", [](character_settings& d) { d.character_name_input->setText("Samantha"); },
       [](character_settings& d) { d.character_name_input->setText("Sam"); }},
      {"blank around the name", [](character_settings& d) { d.character_name_input->setText(" Sam"); },
       [](character_settings& d) { d.character_name_input->setText("Sam"); }},
      {"variant", [](character_settings& d) { d.character_choice->setCurrentIndex(0); },
       [](character_settings& d) { d.character_choice->setCurrentIndex(1); }},
      {"profession", [](character_settings& d) { d.character_profession_choice->setCurrentIndex(2); },
       [](character_settings& d) { d.character_profession_choice->setCurrentIndex(8); }},
  };
  for (const row& r : rows) {
    r.change(*f.dialog);
    EXPECT_TRUE(f.dirty()) << r.what;
    EXPECT_FALSE(f.ok()->isEnabled()) << r.what;
    EXPECT_TRUE(f.dialog->character_save_button->isEnabled()) << r.what;
    EXPECT_EQ(f.dialog->character_save_status->text(), character_settings::UNSAVED) << r.what;
    r.undo(*f.dialog);
    EXPECT_FALSE(f.dirty()) << r.what;
    EXPECT_TRUE(f.ok()->isEnabled()) << r.what;
  }
  // The profession is also the look.
  f.dialog->character_profession_choice->setCurrentIndex(5);
  EXPECT_EQ(f.dialog->character_draft.value("appearance"), 5);
  EXPECT_EQ(f.dialog->character_draft.value("profession"), "astronomer");
  EXPECT_EQ(f.dialog->character_settings_preview->shown_appearance(), 5) << "the live preview";
}

TEST(character_dialog, a_card_changes_variant_look_and_profession_at_once) {
  game_fixture f;
  f.app->show_character_settings();
  // The male cards come first, so card 3 is row 3 of the male section; the same profession for a
  // female character is card 13.
  f.dialog->character_settings_preview->cards[3]->click();  // male, botanist
  EXPECT_EQ(f.dialog->character_draft.value("variant"), "male");
  EXPECT_EQ(f.dialog->character_draft.value("appearance"), 3);
  EXPECT_EQ(f.dialog->character_draft.value("profession"), "botanist");
  EXPECT_EQ(f.dialog->character_choice->currentText(), "Male");
  EXPECT_EQ(f.dialog->character_profession_choice->currentIndex(), 3);
  EXPECT_TRUE(f.dirty());
  EXPECT_EQ(f.player()->character_profession(), "teacher") << "nothing reaches the player unsaved";
  // The click also opened the enlarged preview; confirming closes it before the fixture is torn
  // down.
  f.dialog->character_settings_preview->enlarged->confirm();
}

TEST(character_dialog, a_save_is_trimmed_reaches_the_player_and_the_session_record) {
  game_fixture f;
  // In a studio: the return location holds the hub as it was when the player left it.
  f.app->enter_activity("gravity");
  ASSERT_FALSE(f.app->return_location.isEmpty());
  f.app->show_character_settings();
  f.dialog->character_name_input->setText("  Sam Lee  ");
  f.dialog->character_profession_choice->setCurrentIndex(1);
  f.dialog->character_save_button->click();
  EXPECT_EQ(f.dialog->character_save_status->text(), character_settings::SAVED);
  // The field takes over the trimmed name as well. With the blanks left in, the draft would differ
  // from the saved character and the dialog would still be dirty.
  EXPECT_EQ(f.dialog->character_name_input->text(), "Sam Lee");
  EXPECT_FALSE(f.dirty());
  EXPECT_TRUE(f.ok()->isEnabled());
  EXPECT_EQ(f.player()->character_name(), "Sam Lee");
  EXPECT_EQ(f.player()->character_appearance(), 1);
  // Read back from disk, so this checks what was written and not what the dialog holds. The
  // variant was not touched and stays female.
  const character_profile saved = character_profile::load(f.file());
  EXPECT_EQ(saved.name, "Sam Lee");
  EXPECT_EQ(saved.variant, "female");
  EXPECT_EQ(saved.appearance, 1);
  EXPECT_EQ(saved.profession, f.player()->character_profession());
  // Leaving the studio must not bring the old character back.
  const QVariantMap back = f.app->return_location.value("hub").toMap();
  EXPECT_EQ(back.value("character_name"), "Sam Lee");
  EXPECT_EQ(back.value("profession"), saved.profession);
  // Test mode writes no session file, so the record is checked in memory.
  EXPECT_EQ(session_autosave::of(*f.app)->hub.value("character_name"), "Sam Lee");
  f.ok()->click();
  // The way back restores the hub from the return location; with the old name in it, the player
  // would turn into Sam again here.
  f.app->return_to_saved_location();
  f.frames(3);
  EXPECT_EQ(f.player()->character_name(), "Sam Lee");
  EXPECT_EQ(f.player()->character_profession(), saved.profession);
}

TEST(character_dialog, a_blank_name_is_not_saved) {
  game_fixture f;
  f.app->show_character_settings();
  f.dialog->character_name_input->setText("    ");
  // Four blanks trim to nothing, and the save stops before the file and the player are touched.
  // The draft stays dirty, so the typed text is not taken for a saved one.
  f.dialog->character_save_button->click();
  EXPECT_EQ(f.dialog->character_save_status->text(), character_settings::NAME_NEEDED);
  EXPECT_FALSE(QFile::exists(f.file()));
  EXPECT_EQ(f.player()->character_name(), "Sam");
  EXPECT_TRUE(f.dirty());
}

TEST(character_dialog, a_failing_write_keeps_the_draft_and_discarding_lets_the_player_out) {
  game_fixture f;
  // A folder that cannot be written into, even by root: its "folder" is a file.
  QFile blocker(f.data.filePath("not_a_folder"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  f.dialog->character_save_path = f.data.filePath("not_a_folder/player_character.cfg");
  f.app->show_character_settings();
  f.dialog->character_name_input->setText("Robin");
  f.dialog->character_save_button->click();
  EXPECT_EQ(f.dialog->character_save_status->text(), character_settings::SAVE_FAILED);
  EXPECT_EQ(f.dialog->character_name_input->text(), "Robin") << "the draft is kept";
  EXPECT_TRUE(f.dirty());
  EXPECT_EQ(f.player()->character_name(), "Sam") << "the character is untouched";

  // It does not close while the change is unsaved: OK is off, and Escape keeps it open.
  EXPECT_FALSE(f.ok()->isEnabled());
  // With false, a changed draft holds the dialog open and the status line says why; the same call
  // further down closes it once the draft is clean.
  f.dialog->request_character_close(false);
  EXPECT_EQ(f.dialog->character_save_status->text(), character_settings::SAVE_FIRST);
  f.frames(2);
  EXPECT_TRUE(f.dialog->character_dialog->isVisible());

  // Discarding puts the saved character back; the dialog may close.
  ASSERT_TRUE(f.dialog->character_discard_button->isEnabled());
  // The failed write did not reach the player, who still holds the name "Sam" for the draft to go
  // back to.
  f.dialog->character_discard_button->click();
  EXPECT_EQ(f.dialog->character_name_input->text(), "Sam");
  EXPECT_FALSE(f.dirty());
  EXPECT_FALSE(f.dialog->character_discard_button->isEnabled());
  f.dialog->request_character_close(false);
  EXPECT_FALSE(f.dialog->character_dialog->isVisible());
}

TEST(character_dialog, a_narrow_window_stacks_the_preview_over_the_form) {
  game_fixture f({640, 900});
  f.app->show_character_settings();
  EXPECT_TRUE(f.dialog->compact());
  EXPECT_EQ(f.dialog->character_settings_layout->direction(), QBoxLayout::TopToBottom);
  EXPECT_EQ(f.dialog->character_settings_preview->gallery->minimumHeight(), 240);
  // The width is 640 less 32 and the height 900 less 64. The wide window's 656 is likewise 720
  // less 64, while its width stops at 1000.
  EXPECT_EQ(f.dialog->character_dialog->size(), QSize(608, 836));
}

TEST(character_dialog, the_account_dialog_opens_it_as_a_child_page) {
  game_fixture f;
  auto* account = f.app->findChild<QPushButton*>("HeaderAccount");
  ASSERT_NE(account, nullptr);
  account->click();
  ASSERT_TRUE(f.app->account_dialog->isVisible());
  QAbstractButton* character = account_pages::of(*f.app)->button("Customize / change character");
  ASSERT_NE(character, nullptr);
  ASSERT_TRUE(character->isEnabled());
  character->click();
  EXPECT_TRUE(f.dialog->character_dialog->isVisible());
  EXPECT_FALSE(f.app->account_dialog->isVisible());
  // Its Back returns to Account.
  ASSERT_TRUE(f.dialog->character_dialog->ok_button()->isVisible());
  // The same button closes the dialog when it is opened straight from the game; opened from
  // Account, it also brings that dialog back.
  EXPECT_EQ(f.dialog->character_dialog->ok_button()->text(), "Back");
  f.dialog->character_dialog->ok_button()->click();
  f.frames(2);
  EXPECT_FALSE(f.dialog->character_dialog->isVisible());
  EXPECT_TRUE(f.app->account_dialog->isVisible());
}

TEST(character_dialog, while_it_is_open_the_game_keys_do_nothing) {
  game_fixture f;
  // Goes to the game widget itself and not to the focused field, so a key that does nothing was
  // held back by the game's own key map and not by the focus. The text fits digits: Key_1 has the
  // code of the character "1".
  auto press = [&](int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(key)));
    QApplication::sendEvent(f.app.get(), &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(key)));
    QApplication::sendEvent(f.app.get(), &up);
    f.frames(2);
  };
  f.app->show_character_settings();
  press(Qt::Key_1);
  EXPECT_EQ(f.app->activity, "hub") << "the key map is blocked by the open dialog";
  f.dialog->request_character_close(true);
  ASSERT_FALSE(f.dialog->character_dialog->isVisible());
  press(Qt::Key_1);
  EXPECT_EQ(f.app->activity, "gears") << "and free again once it is closed";
}
