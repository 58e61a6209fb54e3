// The start-up screen's state machine with a fake loader and the real main scene: the trailer
// and its keys, new and returning players, the load's outcomes, the bar, the hand-over to the
// game (player, character file, session record) and the touch layout's keyboard.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>

#include "app/session/session_fixture.h"
#include "app/startup_opening.h"
#include "engine/core/config_file.h"
#include "engine/media/video_player.h"
#include "startup_fixture.h"
#include "world/character_gallery.h"
#include "world/character_identities.h"
#include "world/player_body.h"
#include "world/portrait_card.h"
#include "world/world_view.h"

using startup_test::fixture;
using startup_test::options;
using status = resource_loader::status;

namespace {

// Sends one press, without a release, straight to the target and tells whether it was taken. A
// widget's default handler ignores a key, so false means that neither the target nor a parent
// wanted it.
bool send_key(QWidget* target, int key, bool repeat = false) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
  QApplication::sendEvent(target, &event);
  return event.isAccepted();
}

// Past the trailer (skipped) with a gender chosen: the picker, ready for "Save & play".
startup& at_picker(fixture& f, const QString& gender = "male") {
  // The screen belongs to the fixture and goes at the hand-over, so the returned reference is good
  // only while f.screen is set.
  startup& s = f.start();
  // Leads to the picker only without a usable saved character; with one, skipping would start the
  // load at once. The default name "Alex" is already in, so the gender click is all that is
  // missing.
  s.skip_introduction();
  (gender == "female" ? s.female_button : s.male_button)->click();
  return s;
}

}  // namespace

TEST(startup, a_new_player_sees_the_picker_after_the_trailer_with_nothing_chosen) {
  fixture f;
  startup& s = f.start();
  EXPECT_TRUE(s.opening_active);
  EXPECT_FALSE(s.returning_player);
  EXPECT_EQ(f.loader.requests, 1) << "the main scene is asked for at once";
  f.run(1.0);
  EXPECT_TRUE(s.opening->isVisible());
  EXPECT_FALSE(s.picker->isVisible());
  // After one second of a 22-second trailer the bar is at 1 / 22 × 100, about 4.5; the margin
  // covers the rounding to whole frames.
  EXPECT_NEAR(s.progress(), 1.0 / 22.0 * 100.0, 0.5) << "the bar shows the trailer's progress";

  s.skip_introduction();
  EXPECT_FALSE(s.opening->isVisible());
  EXPECT_TRUE(s.picker->isVisible());
  EXPECT_FALSE(s.loading_panel->isVisible());
  EXPECT_EQ(s.name_field->text(), "Alex");
  EXPECT_EQ(s.profession_choice->currentText(), "Doctor");
  EXPECT_EQ(s.selected_character, "");
  EXPECT_EQ(s.gender_group->checkedButton(), nullptr);
  EXPECT_FALSE(s.save_button->isEnabled());
  EXPECT_EQ(s.picker_hint->text(), startup::GENDER_NEEDED);
  // focusWidget() gives the child that last asked for the focus, even when the window itself is
  // not active.
  EXPECT_EQ(f.window.focusWidget(), s.male_button);
  s.male_button->click();
  EXPECT_TRUE(s.save_button->isEnabled());
  EXPECT_TRUE(s.male_button->isChecked());
  EXPECT_FALSE(s.picker_hint->isVisible());
}

TEST(startup, the_name_is_trimmed_and_cut_to_24_code_points_and_a_blank_one_is_refused) {
  struct row {
    QString typed;
    QString selected;
    bool can_play;
  };
  const QString face = QString::fromUcs4(U"\U0001F600");
  const row rows[] = {
      {"  Maya  ", "Maya", true},
      {"     ", "", false},
      {"", "", false},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "ABCDEFGHIJKLMNOPQRSTUVWX", true},
  };
  fixture f;
  startup& s = at_picker(f);
  for (const row& r : rows) {
    s.name_field->setText(r.typed);
    // The screen must cut a name as cut_name does. The last row has 30 characters and ends at X,
    // the 24th letter.
    EXPECT_EQ(s.selected_name, character_profile::cut_name(r.typed));
    EXPECT_EQ(s.selected_name, r.selected);
    EXPECT_LE(s.selected_name.toUcs4().size(), 24);
    EXPECT_EQ(s.save_button->isEnabled(), r.can_play) << r.typed.toStdString();
    EXPECT_EQ(s.picker_hint->isVisible(), !r.can_play);
    if (!r.can_play) {
      EXPECT_EQ(s.picker_hint->text(), startup::NAME_NEEDED);
    }
  }
  // Characters outside the basic plane: the field's limit counts UTF-16 units and may cut one
  // in two; the name keeps only whole characters, at most 24 of them.
  s.name_field->setText("Ada" + face.repeated(30));
  // The field holds 24 units: "Ada" takes 3 and ten faces 20, which leaves room for half a face,
  // and that half is dropped. cut_name alone counts code points, so 3 + 21 = 24 of them stay.
  EXPECT_EQ(s.selected_name, "Ada" + face.repeated(10));
  EXPECT_EQ(character_profile::cut_name("Ada" + face.repeated(30)), "Ada" + face.repeated(21));
  // A blank name does not start the load.
  s.name_field->setText("   ");
  // Called directly, since the button is off: the method itself has to refuse too.
  s.begin_loading();
  EXPECT_FALSE(s.loading_requested);
  EXPECT_TRUE(s.picker->isVisible());
}

TEST(startup, only_escape_space_and_enter_skip_the_trailer_and_only_while_it_plays) {
  {
    fixture f;
    startup& s = f.start();
    EXPECT_FALSE(send_key(&s, Qt::Key_A));
    EXPECT_FALSE(send_key(&s, Qt::Key_Escape, true)) << "a repeat does not count";
    EXPECT_TRUE(s.opening_active);
    EXPECT_TRUE(send_key(&s, Qt::Key_Return));
    EXPECT_FALSE(s.opening_active);
    // Afterwards the same keys are not the screen's.
    for (int key : {Qt::Key_Escape, Qt::Key_Space, Qt::Key_Enter}) EXPECT_FALSE(send_key(&s, key));
    EXPECT_TRUE(s.picker->isVisible());
  }
  for (int key : {Qt::Key_Escape, Qt::Key_Space, Qt::Key_Enter}) {
    fixture f;
    startup& s = f.start();
    EXPECT_TRUE(send_key(&s, key));
    EXPECT_FALSE(s.opening_active) << key;
  }
}

TEST(startup, the_trailer_ends_at_its_own_end_or_is_cut_at_22_seconds) {
  {
    fixture f;
    startup& s = f.start();
    f.run(3.0);
    // No trailer file is set in the fixture, so the player's end signal is sent by hand, well
    // before the 22-second limit.
    emit s.opening->video()->finished();  // a short trailer
    EXPECT_FALSE(s.opening_active);
    EXPECT_TRUE(s.picker->isVisible());
  }
  {
    fixture f;
    startup& s = f.start();
    // Steps of 0.1 s keep the frame count low. 21.8 s stays under the limit even with one extra
    // step from rounding, and the 0.3 s that follow carry the time past 22.
    f.run(21.8, 0.1);
    EXPECT_TRUE(s.opening_active);
    f.run(0.3, 0.1);
    EXPECT_FALSE(s.opening_active) << "a longer one is cut at 22 s";
    EXPECT_LE(s.progress(), 100.0);
  }
}

TEST(startup, a_load_finished_during_the_trailer_is_picked_up_after_it) {
  fixture f;
  f.save_character("female", "explorer", "  Maya  ");  // a legacy profession id
  // Set before start(), so the load is finished for the whole of the trailer.
  f.loader.state = status::loaded;
  f.loader.fraction = 1.0;
  startup& s = f.start();
  EXPECT_TRUE(s.returning_player);
  EXPECT_EQ(s.selected_profession, "software_developer");
  // The legacy id "explorer" was turned into a current one, and the look follows the row of that
  // new profession.
  EXPECT_EQ(s.selected_appearance, character_identities::profession_index("software_developer"));
  EXPECT_EQ(s.selected_name, "Maya");
  // Copied because s is gone after the hand-over, when the player is compared with it.
  const int s_appearance = s.selected_appearance;
  const int polls = f.loader.polls;
  f.run(2.0);
  EXPECT_EQ(f.loader.polls, polls) << "the loader is not polled while the trailer plays";
  EXPECT_EQ(f.loader.takes, 0);
  EXPECT_EQ(f.scenes_offered, 0);

  // A returning player goes straight on: no picker, the load is picked up at once.
  s.skip_introduction();
  EXPECT_FALSE(s.picker->isVisible());
  EXPECT_TRUE(s.loading_panel->isVisible());
  // One frame is enough: the poll finds the load finished and assembling begins.
  f.frame();
  EXPECT_TRUE(s.assembling);
  ASSERT_TRUE(f.run_until_handed_over());
  ASSERT_TRUE(f.game);
  EXPECT_EQ(f.loader.takes, 1);
  // The player is the chosen character, the file holds it, and so does the session record.
  player_body* player = f.game->view->explorer;
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->character_variant(), "female");
  EXPECT_EQ(player->character_profession(), "software_developer");
  EXPECT_EQ(player->character_name(), "Maya");
  EXPECT_EQ(player->character_appearance(), s_appearance);
  const character_profile saved = character_profile::load(f.character_file());
  EXPECT_EQ(saved.profession, "software_developer");
  EXPECT_EQ(saved.name, "Maya");
  // This fixture runs without test mode, so the session record is on disk and is read from there.
  const QVariantMap record =
      session_test::read_record(session_autosave::of(*f.game)->path);
  const QVariantMap hub = record.value("hub").toMap();
  EXPECT_EQ(hub.value("variant"), "female");
  EXPECT_EQ(hub.value("profession"), "software_developer");
  EXPECT_EQ(hub.value("character_name"), "Maya");
}

TEST(startup, a_new_player_saves_the_character_and_enters_the_game) {
  fixture f;
  f.loader.fraction = 0.5;
  startup& s = at_picker(f, "female");
  s.name_field->setText("  Ada  ");
  s.profession_choice->setCurrentIndex(4);
  const QString chosen = s.selected_profession;
  s.save_button->click();
  EXPECT_TRUE(s.loading_requested);
  EXPECT_EQ(s.status->text(), "Building your world…");
  EXPECT_TRUE(QFile::exists(f.character_file())) << "written when loading begins";
  EXPECT_EQ(character_profile::load(f.character_file()).name, "Ada");
  f.run(0.5);
  EXPECT_FALSE(s.assembling);
  EXPECT_GT(s.progress(), 0.0);
  // Half loaded gives 0.5 × 40 = 20. At 55 points a second the bar could reach 27.5 in this half
  // second, so it is the loader's fraction that holds it.
  EXPECT_LE(s.progress(), 20.0) << "at most fraction × 40 while loading";
  f.loader.state = status::loaded;
  ASSERT_TRUE(f.run_until_handed_over());
  ASSERT_TRUE(f.game);
  EXPECT_EQ(f.game->view->explorer->character_profession(), chosen);
  EXPECT_EQ(f.game->view->explorer->character_appearance(), 4);
  EXPECT_EQ(f.game->view->explorer->character_name(), "Ada");
}

TEST(startup, a_load_that_fails_goes_back_to_the_picker_and_continue_retries) {
  struct row {
    const char* name;
    std::function<void(fixture&)> set_up;
    QString caption;
    int takes;
  };
  // Only a request that the loader still holds is collected. A failed load and a loaded scene that
  // is turned down are taken once; a lost request polls as invalid_resource and a refused one is
  // not held, so those give 0.
  const row rows[] = {
      {"failed", [](fixture& f) { f.loader.state = status::failed; }, startup::LOAD_FAILED, 1},
      {"request lost", [](fixture& f) { f.loader.held = false; f.loader.refuse = false; },
       startup::LOAD_FAILED, 0},
      {"refused", [](fixture& f) { f.loader.held = false; f.loader.refuse = true; },
       startup::START_REFUSED, 0},
      {"not a scene", [](fixture& f) { f.loader.state = status::loaded; f.loader.scene = false; },
       startup::LOAD_FAILED, 1},
      {"not a game", [](fixture& f) { f.loader.state = status::loaded; f.accept_scene = false; },
       startup::LOAD_FAILED, 1},
  };
  for (const row& r : rows) {
    fixture f;
    startup& s = at_picker(f);
    // "request lost" and "refused": the loader no longer holds the request at Save & play.
    r.set_up(f);
    if (QString(r.name) == "request lost") {
      // set_up dropped the first request, so this click makes the screen ask again and the loader
      // holds it; it has to be dropped a second time.
      s.save_button->click();
      f.loader.held = false;  // lost while loading
    } else {
      s.save_button->click();
    }
    f.run(1.0);
    EXPECT_FALSE(s.loading_requested) << r.name;
    EXPECT_FALSE(s.assembling) << r.name;
    EXPECT_TRUE(s.picker->isVisible()) << r.name;
    EXPECT_FALSE(s.loading_panel->isVisible()) << r.name;
    EXPECT_EQ(s.save_button->text(), r.caption) << r.name;
    EXPECT_TRUE(s.save_button->isEnabled()) << r.name;
    EXPECT_EQ(f.loader.takes, r.takes) << r.name << ": a failed request is collected";
    EXPECT_FALSE(f.game) << r.name;
    // offered is a QPointer and clears when the object is deleted; frame() delivers the deferred
    // deletes this may need. Rows that offered no scene pass with it empty from the start.
    EXPECT_TRUE(f.offered.isNull()) << r.name << ": a scene that was not taken is freed";

    // Continue: the screen asks again and, this time, the game loads.
    f.loader.refuse = false;
    f.loader.scene = true;
    f.accept_scene = true;
    f.loader.state = status::loaded;
    const int requests = f.loader.requests;
    const bool still_held = f.loader.held;
    s.save_button->click();
    EXPECT_EQ(f.loader.requests, requests + (still_held ? 0 : 1)) << r.name;
    ASSERT_TRUE(f.run_until_handed_over()) << r.name;
    EXPECT_TRUE(f.game) << r.name;
  }
}

TEST(startup, the_bar_never_moves_backward) {
  fixture f;
  startup& s = at_picker(f);
  f.loader.fraction = 0.9;
  s.save_button->click();
  QList<double> bar;
  const double dt = 1.0 / 60.0;
  f.frame(dt);
  // 55 / 60 is about 0.92 points for the first frame; the 1e-9 allows for rounding.
  EXPECT_LE(s.progress(), 55.0 * dt + 1e-9) << "at most 55 points a second";
  for (int i = 0; i < 60; ++i) {
    f.frame(dt);
    bar << s.progress();
  }
  f.loader.fraction = 0.1;  // a loader's fraction going back does not pull the bar back
  // The loader's share drops from at most 0.9 × 40 = 36 to 0.1 × 40 = 4, and the bar has to stay
  // where it was.
  f.run(0.5);
  bar << s.progress();
  f.loader.state = status::loaded;
  // The count ends the loop if the hand-over does not come, and the assertion below then fails.
  // The second look at f.screen is needed because the frame may have deleted s.
  while (f.screen && bar.size() < 2000) {
    f.frame(dt);
    if (f.screen) bar << s.progress();
  }
  ASSERT_TRUE(f.screen.isNull());
  for (int i = 1; i < int(bar.size()); ++i) ASSERT_GE(bar[i], bar[i - 1]) << "frame " << i;
  EXPECT_DOUBLE_EQ(bar.last(), 100.0);
  // A step aimed below the bar is skipped.
  fixture g;
  startup& t = at_picker(g);
  t.set_progress(60.0);
  // The target of 20 lies under a bar at 60: were it followed, one frame would already show less
  // than 60.
  t.animate_loading_progress(20.0, 0.15);
  g.frame();
  EXPECT_DOUBLE_EQ(t.progress(), 60.0);
}

TEST(startup, an_outside_page_pending_skips_the_trailer_of_a_returning_player_only) {
  // Skipping needs both a saved character and a record with external_pending set.
  struct row {
    bool returning;
    bool pending;
    bool skipped;
  };
  for (const row r : {row{true, true, true}, row{true, false, false}, row{false, true, false}}) {
    QTemporaryDir dir;
    const QString record = dir.filePath("autosave.cfg");
    session_test::write_record(record, {{"version", 2},
                                        {"activity", "hub"},
                                        {"models", QVariantMap{}},
                                        {"external_pending", r.pending}});
    options o;
    o.session_path = record;
    fixture f(o);
    if (r.returning) f.save_character("male", "teacher", "Sam");
    startup& s = f.start();
    f.frame();  // the deferred check runs after the start
    EXPECT_EQ(!s.opening_active, r.skipped) << r.returning << r.pending;
    // For a returning player with a name, the skipped trailer leads straight into the load.
    EXPECT_EQ(s.loading_requested, r.skipped);
    EXPECT_FALSE(s.resume_external_session(record)) << "runs once: the trailer is over or stays";
  }
}

TEST(startup, under_test_mode_the_character_file_is_neither_read_nor_written) {
  options o;
  o.test_mode = true;
  fixture f(o);
  f.save_character("female", "teacher", "Sam");
  // The bytes are read before the screen starts. The file holds a female teacher and the test
  // picks male, so a write of that choice would show as a difference.
  const QByteArray before = [&] {
    QFile file(f.character_file());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  startup& s = f.start();
  EXPECT_FALSE(s.returning_player);
  s.skip_introduction();
  s.male_button->click();
  s.save_button->click();
  QFile file(f.character_file());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
}

TEST(startup, leaving_while_the_loader_holds_the_scene_collects_it) {
  for (status held : {status::in_progress, status::loaded}) {
    fixture f;
    f.loader.state = held;
    f.start();
    // The QPointer clears itself, so the fixture's own delete later does nothing.
    delete f.screen.data();
    // Whether the load is still running or done, the request is collected exactly once.
    EXPECT_EQ(f.loader.takes, 1);
    EXPECT_FALSE(f.loader.held);
  }
}

TEST(startup, a_card_in_the_picker_chooses_gender_profession_and_look) {
  fixture f;
  startup& s = f.start();
  s.skip_introduction();
  // The female section starts at card 10, so 13 is its row 3.
  s.gallery->cards[13]->click();  // the fourth female card
  EXPECT_EQ(s.selected_character, "female");
  EXPECT_EQ(s.selected_profession, "botanist");
  EXPECT_EQ(s.selected_appearance, 3);
  EXPECT_EQ(s.profession_choice->currentIndex(), 3);
  EXPECT_FALSE(s.profession_about->text().isEmpty());
  EXPECT_TRUE(s.female_button->isChecked());
  EXPECT_TRUE(s.save_button->isEnabled());
  EXPECT_EQ(s.gallery->caption->text(), "Alex · Botanist");
  // And the list sets the look to the same row.
  s.profession_choice->setCurrentIndex(7);
  EXPECT_EQ(s.selected_appearance, 7);
  // Row 7 with the female section kept: 10 + 7 = 17.
  EXPECT_TRUE(s.gallery->cards[17]->isChecked());
}

TEST(startup, the_on_screen_keyboard_takes_the_bottom_of_the_touch_layout) {
  options o;
  o.mobile = true;
  fixture f(o);
  startup& s = f.start();
  EXPECT_EQ(s.opening->skip_button()->text(), "Skip");
  s.skip_introduction();
  f.frame();
  const int full = s.root->height();
  f.keyboard = 270;
  // The screen asks for the height through the fixture's callback, so a new value shows only after
  // frames have run.
  f.frame();
  f.frame();
  EXPECT_EQ(s.keyboard_height, 270);
  EXPECT_LT(s.root->height(), full);
  EXPECT_FALSE(s.brand_row->isVisible());
  EXPECT_FALSE(s.save_button->isVisible());
  EXPECT_TRUE(s.gallery->is_typing()) << "the live stage shows while typing";
  EXPECT_EQ(s.controls_scroll->minimumHeight(), 80);
  f.run(0.1);  // the name field is scrolled into view two frames later
  f.keyboard = 0;
  f.frame();
  f.frame();
  EXPECT_EQ(s.root->height(), full);
  EXPECT_TRUE(s.brand_row->isVisible());
  EXPECT_TRUE(s.save_button->isVisible());
  EXPECT_FALSE(s.gallery->is_typing());
}

TEST(startup, a_returning_player_with_a_blank_saved_name_gets_the_picker) {
  fixture f;
  // The file exists, so the player is returning, yet the name trims to nothing and the load is
  // refused; the picker comes up with the saved gender and profession already set.
  f.save_character("male", "geologist", "   ");
  startup& s = f.start();
  EXPECT_TRUE(s.returning_player);
  s.skip_introduction();
  EXPECT_FALSE(s.loading_requested) << "a blank name does not start the load";
  EXPECT_TRUE(s.picker->isVisible());
  EXPECT_TRUE(s.male_button->isChecked());
  EXPECT_EQ(s.profession_choice->currentText(), "Geologist");
  EXPECT_EQ(s.picker_hint->text(), startup::NAME_NEEDED);
  s.name_field->setText("Lee");
  EXPECT_TRUE(s.save_button->isEnabled());
}
