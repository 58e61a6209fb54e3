// Background music: the preferences read back, the volume rule, the panel's actions on the real
// player (no sound server here: the media layer plays into a silent output), importing and
// removing through the panel, test mode, and the music panel in the real controller.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <limits>
#include <memory>

#include "app/background_music.h"
#include "app/controller/controller_fixture.h"
#include "app/input_router.h"
#include "app/update_service.h"
#include "engine/core/config_file.h"
#include "engine/core/launch_options.h"
#include "engine/core/user_data.h"
#include "engine/media/audio_player.h"
#include "engine/ui/audio_file_picker.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/toggle_switch.h"
#include "support/test_files.h"
#include "test_media.h"
#include "support/test_files.h"

using test_media::clips;
using test_files::read_file;

namespace {

// The music over a plain host, with or without "--test-mode" while it is made.
struct music_fixture {
  // `host` is declared before `music`, so it is destroyed after it: the music never outlives the
  // widget it was built over.
  QWidget host;
  std::unique_ptr<background_music> music;
  // The launch options are process-wide. They are set before the music is made and started, and
  // put back to the defaults right after, so that the mode chosen here does not leak into the next
  // fixture or test.
  explicit music_fixture(bool test_mode = true) {
    launch_options o;
    o.test_mode = test_mode;
    launch_options::set_current(o);
    host.resize(1280, 720);
    music = std::make_unique<background_music>(&host, panel_kit::plain());
    music->start();
    launch_options::set_current(launch_options());
    host.show();
  }
  // Looks a control up by object name and type below the music panel. `findChild` gives null when
  // either does not match, so renaming a control in the panel breaks the tests that use the result
  // directly.
  template <class T>
  T* find(const char* name) const {
    return music->panel->findChild<T*>(name);
  }
};

QString prefs_path() { return user_data::path(background_music::PREFERENCES); }

// Replaces the whole file with a [music] section holding just `body`, so a key that a test leaves
// out is really absent and its default is what gets read.
void write_prefs(const QString& body) { test_files::write_file(prefs_path(), ("[music]\n" + body).toUtf8()); }

}  // namespace

// A volume is an amplitude between 0 and 1, turned into decibels as 20 * log10(volume): 1.0 gives
// 0 dB and 0.5 gives -6.0206 dB. Muted, zero, negative and NaN volumes all end at the floor of -80
// dB, so the logarithm never yields minus infinity or NaN.
TEST(background_music, the_volume_rule) {
  struct row {
    bool muted;
    double volume;
    double db;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const row& r : {row{false, 0.3, 20.0 * std::log10(0.3)}, row{false, 1.0, 0.0}, row{false, 0.5, -6.0206},
                       row{true, 0.3, -80.0}, row{true, 1.0, -80.0}, row{false, 0.0, -80.0},
                       row{false, -0.5, -80.0}, row{false, nan, -80.0}})
    EXPECT_NEAR(background_music::volume_db(r.muted, r.volume), r.db, 1e-3) << r.muted << " " << r.volume;
  // The way back is 10^(db / 20): -80 dB becomes 10^-4, small but not zero, and 0.3 survives the
  // round trip through -10.4576 dB.
  EXPECT_NEAR(background_music::volume_db(false, 0.3), -10.4576, 1e-4);
  EXPECT_NEAR(background_music::db_to_linear(-80.0), 1e-4, 1e-9);
  EXPECT_NEAR(background_music::db_to_linear(background_music::volume_db(false, 0.3)), 0.3, 1e-12);
}

// Reading takes the number of imported tracks, because the highest valid index depends on it: ten
// built-in tracks plus the imports, less one.
TEST(background_music, preferences_are_checked_and_clamped_when_read) {
  test_files::clear_data_folder();
  struct row {
    const char* body;
    int imported;
    background_music::preferences expected;
  };
  using p = background_music::preferences;
  // With one import there are 11 tracks, so track 12 is clamped to 10; without imports it becomes
  // 9, and with 30 the huge number becomes 39. A number out of range is clamped, but a value of
  // the wrong kind falls back to its default: 2.0 counts as the whole number 2, while 2.5 and the
  // quoted "3" give track 0. Likewise volume 3 becomes 1.0, but NaN becomes 0.3, and `enabled=1`
  // is not taken as true.
  const QList<row> rows = {
      {"track=3\nenabled=true\nmuted=true\nvolume=0.55\n", 0, p{3, true, true, 0.55}},
      {"track=12\n", 1, p{10, false, false, 0.3}},
      {"track=12\n", 0, p{9, false, false, 0.3}},
      {"track=-4\n", 0, p{0, false, false, 0.3}},
      {"track=2.0\n", 0, p{2, false, false, 0.3}},
      {"track=2.5\n", 0, p{0, false, false, 0.3}},
      {"track=\"3\"\n", 0, p{0, false, false, 0.3}},
      {"track=99999999999999999\n", 30, p{39, false, false, 0.3}},
      {"volume=3\n", 0, p{0, false, false, 1.0}},
      {"volume=-1.0\n", 0, p{0, false, false, 0.0}},
      {"volume=nan\n", 0, p{0, false, false, 0.3}},
      {"volume=\"loud\"\n", 0, p{0, false, false, 0.3}},
      {"enabled=1\nmuted=\"yes\"\n", 0, p{0, false, false, 0.3}},
      {"track=[1, 2]\nenabled={\"a\": 1}\n", 0, p{0, false, false, 0.3}},
  };
  for (const row& r : rows) {
    write_prefs(r.body);
    const p got = background_music::read_preferences(prefs_path(), r.imported);
    EXPECT_EQ(got.track, r.expected.track) << r.body;
    EXPECT_EQ(got.enabled, r.expected.enabled) << r.body;
    EXPECT_EQ(got.muted, r.expected.muted) << r.body;
    EXPECT_DOUBLE_EQ(got.volume, r.expected.volume) << r.body;
  }
  // A file that does not parse and an empty one both read as the defaults instead of failing.
  for (const QByteArray& bad : {QByteArray("not a config file ["), QByteArray()}) {
    test_files::write_file(prefs_path(), bad);
    const p got = background_music::read_preferences(prefs_path(), 0);
    EXPECT_EQ(got.track, 0);
    EXPECT_FALSE(got.enabled);
    EXPECT_DOUBLE_EQ(got.volume, 0.3);
  }
  // With no file at all, as on a first start, the defaults apply too.
  QFile::remove(prefs_path());
  EXPECT_DOUBLE_EQ(background_music::read_preferences(prefs_path(), 0).volume, 0.3);
}

// The fixture runs in test mode by default, so this test starts from track 0, switched off, at
// volume 0.3, whatever preferences an earlier test left behind.
TEST(background_music, the_panel_plays_mutes_and_stops_without_restarting_a_running_track) {
  music_fixture f;
  background_music& m = *f.music;
  ASSERT_NE(m.panel, nullptr);
  EXPECT_EQ(m.panel->title(), "Background music");
  EXPECT_FALSE(m.enabled);
  EXPECT_FALSE(m.is_playing());
  EXPECT_EQ(m.status_text(), "Stopped");
  EXPECT_EQ(m.feedback_text(), background_music::FIRST_FEEDBACK);
  auto* selector = f.find<QComboBox>("MusicTrack");
  ASSERT_NE(selector, nullptr);
  ASSERT_EQ(selector->count(), 10);
  EXPECT_EQ(selector->itemText(0), "Campus Morning");
  EXPECT_EQ(selector->itemText(9), "Returning Home");
  EXPECT_FALSE(f.find<QPushButton>("MusicStop")->isEnabled());
  EXPECT_FALSE(f.find<QPushButton>("MusicRemove")->isEnabled()) << "a built-in track is selected";

  // Choosing a track switches the music on and starts it.
  selector->setCurrentIndex(4);
  // Qt sends `activated` only when a user picks an entry, not on `setCurrentIndex`, so the test
  // emits it by hand to stand for the choice.
  emit selector->activated(4);
  EXPECT_EQ(m.selected_track, 4);
  EXPECT_TRUE(m.enabled);
  EXPECT_TRUE(m.is_playing());
  EXPECT_TRUE(m.player()->looping());
  EXPECT_EQ(m.status_text(), "Playing");
  EXPECT_TRUE(f.find<toggle_switch>("MusicPlay")->isChecked());
  EXPECT_TRUE(f.find<QPushButton>("MusicStop")->isEnabled());
  // The player takes a linear volume, so the default 0.3 arrives as 0.3 and not as its decibel
  // value.
  EXPECT_NEAR(m.player()->volume(), 0.3, 1e-6);

  // Switching on again, muting or changing the volume never restarts the running track.
  QTest::qWait(700);
  // The position is the evidence for the whole block below: a restart would throw it back to about
  // zero, and the last check would then find it below `played`. The wait has to be long enough for
  // the position to move clearly away from the start.
  const double played = m.player()->position_s();
  ASSERT_GT(played, 0.2);
  m.set_enabled(true);
  f.find<toggle_switch>("MusicMute")->click();
  EXPECT_TRUE(m.muted);
  EXPECT_EQ(m.status_text(), background_music::MUTED_STATUS);
  EXPECT_TRUE(m.is_playing()) << "muted playback continues";
  // Muting turns the player down to the -80 dB floor, which is 1e-4 in linear terms; it does not
  // pause or stop it.
  EXPECT_NEAR(m.player()->volume(), 1e-4, 1e-7);
  // Unmuted first, so that the muted status checked next can come from the zero volume alone.
  m.set_muted(false);
  f.find<QSlider>("MusicVolume")->setValue(0);
  EXPECT_DOUBLE_EQ(m.volume, 0.0);
  EXPECT_EQ(m.status_text(), background_music::MUTED_STATUS) << "volume 0 reads as muted";
  EXPECT_TRUE(m.is_playing());
  // The slider counts in percent: 80 is a volume of 0.8.
  f.find<QSlider>("MusicVolume")->setValue(80);
  EXPECT_DOUBLE_EQ(m.volume, 0.8);
  EXPECT_NEAR(m.player()->volume(), 0.8, 1e-6);
  EXPECT_GE(m.player()->position_s(), played) << "the track went on from where it was";

  // Stop switches the music off and says how to start again.
  f.find<QPushButton>("MusicStop")->click();
  EXPECT_FALSE(m.enabled);
  EXPECT_FALSE(m.is_playing());
  EXPECT_EQ(m.status_text(), "Stopped");
  EXPECT_EQ(m.feedback_text(), background_music::STOPPED_FEEDBACK);
  EXPECT_EQ(f.find<QLabel>("MusicFeedback")->text(), background_music::STOPPED_FEEDBACK);
  EXPECT_FALSE(f.find<toggle_switch>("MusicPlay")->isChecked());
  // Stop keeps the selection, so switching on again plays track 4 and not the first one.
  f.find<toggle_switch>("MusicPlay")->click();
  EXPECT_TRUE(m.is_playing());
  EXPECT_EQ(m.selected_track, 4);

  // An index out of range is clamped to the list.
  m.select_track(42);
  EXPECT_EQ(m.selected_track, 9);
  m.select_track(-3);
  EXPECT_EQ(m.selected_track, 0);
  EXPECT_TRUE(m.is_playing());
}

// Outside test mode the choices go to the preferences file. The first fixture sits in its own
// block so that it is gone before the second one starts and reads the file, as between two
// sessions.
TEST(background_music, choices_are_kept_in_the_preferences_and_come_back) {
  test_files::clear_data_folder();
  {
    music_fixture f(false);
    EXPECT_TRUE(f.music->persistence_enabled);
    f.music->select_track(6);
    f.music->set_volume(0.42);
    f.music->set_muted(true);
    // The file is read while the fixture is still alive, so each setter has to save its own
    // change; writing only on destruction would fail here.
    config_file saved;
    ASSERT_TRUE(saved.load(prefs_path()).value("error").toString().isEmpty());
    EXPECT_EQ(saved.get_value("music", "track").toLongLong(), 6);
    // Nothing switched the music on explicitly: selecting a track did, and that is saved as well.
    EXPECT_EQ(saved.get_value("music", "enabled").toBool(), true);
    EXPECT_EQ(saved.get_value("music", "muted").toBool(), true);
    EXPECT_DOUBLE_EQ(saved.get_value("music", "volume").toDouble(), 0.42);
  }
  music_fixture again(false);
  EXPECT_EQ(again.music->selected_track, 6);
  EXPECT_TRUE(again.music->enabled);
  EXPECT_TRUE(again.music->muted);
  EXPECT_DOUBLE_EQ(again.music->volume, 0.42);
  EXPECT_TRUE(again.music->is_playing()) << "the music plays on from the last session";
  EXPECT_EQ(again.find<QComboBox>("MusicTrack")->currentIndex(), 6);

  // Under test mode nothing is read or written.
  const QByteArray before = read_file(prefs_path());
  // Had the preferences been read, this fixture would come up enabled on track 6. The bytes are
  // compared after a selection, which outside test mode would have been saved.
  music_fixture test_run(true);
  EXPECT_FALSE(test_run.music->persistence_enabled);
  EXPECT_FALSE(test_run.music->enabled);
  test_run.music->select_track(2);
  EXPECT_EQ(read_file(prefs_path()), before);
}

// In the selector, index 10 is `library.tracks[0]`, index 11 is `library.tracks[1]`, and so on,
// since imports follow the ten built-in tracks. The steps build on each other: each one starts
// from the library the step before has left.
TEST(background_music, importing_and_removing_through_the_panel) {
  ASSERT_TRUE(clips::get().error.isEmpty()) << clips::get().error.toStdString();
  music_fixture f;
  background_music& m = *f.music;
  // The pointer is fetched once and used to the end, so imports and removals must refill this same
  // combo box and not replace it.
  auto* selector = f.find<QComboBox>("MusicTrack");

  // "Add music from device…" hides the panel behind the open dialog; cancelling brings it back.
  m.show_panel();
  EXPECT_TRUE(m.is_menu_open());
  f.find<QPushButton>("MusicAdd")->click();
  EXPECT_TRUE(m.picking_file);
  EXPECT_FALSE(m.panel->isVisible());
  EXPECT_TRUE(m.is_menu_open()) << "the pending dialog counts as an open menu";
  ASSERT_NE(m.picker()->dialog(), nullptr);
  EXPECT_EQ(m.picker()->dialog()->windowTitle(), background_music::PICKER_TITLE);
  m.picker()->dialog()->reject();
  // Pending events are run before the checks, so the return to the panel may also arrive through
  // the event loop.
  QCoreApplication::processEvents();
  EXPECT_FALSE(m.picking_file);
  EXPECT_TRUE(m.panel->isVisible());

  // A chosen file is saved, listed after the built-in tracks and started.
  m.import_file(clips::get().path("tone.ogg"));
  EXPECT_TRUE(m.panel->isVisible());
  EXPECT_EQ(m.feedback_text(), "Saved on this device: tone");
  ASSERT_EQ(selector->count(), 11);
  EXPECT_EQ(selector->itemText(10), "My music · tone");
  EXPECT_EQ(m.selected_track, 10);
  EXPECT_TRUE(m.is_playing());
  EXPECT_TRUE(f.find<QPushButton>("MusicRemove")->isEnabled());
  // The same bytes under a second name. The copy is imported first, as track 11; the original is
  // then recognised by its content, not by its name, so it is reported as "Second Tone", adds no
  // entry and leaves the saved track selected.
  const QString wav_copy = QDir(clips::get().dir.path()).filePath("Second Tone.wav");
  test_files::write_file(wav_copy, read_file(clips::get().path("tone.wav")));
  m.import_file(wav_copy);
  EXPECT_EQ(m.selected_track, 11);
  m.import_file(clips::get().path("tone.wav"));
  EXPECT_EQ(m.feedback_text(), "Already saved: Second Tone");
  EXPECT_EQ(selector->count(), 12);
  EXPECT_EQ(m.selected_track, 11);

  // A refused file says why and changes nothing.
  m.import_file(clips::get().path("no such file.mp3"));
  EXPECT_EQ(m.feedback_text(), music_library::CANNOT_READ);
  EXPECT_EQ(selector->count(), 12);

  // Removing imported track 0 of two selects the first built-in track; the other stays as 10.
  m.select_track(10);
  f.find<QPushButton>("MusicRemove")->click();
  EXPECT_EQ(m.feedback_text(), background_music::REMOVED);
  EXPECT_EQ(m.selected_track, 0);
  EXPECT_FALSE(m.enabled) << "removal stops the music";
  ASSERT_EQ(selector->count(), 11);
  EXPECT_EQ(selector->itemText(10), "My music · Second Tone");
  EXPECT_FALSE(f.find<QPushButton>("MusicRemove")->isEnabled());

  // A track whose copy can no longer be read switches the music off with its message.
  QFile::remove(m.library.file_path(m.library.tracks[0].file));
  m.select_track(10);
  EXPECT_FALSE(m.enabled);
  EXPECT_EQ(m.feedback_text(), background_music::UNPLAYABLE);

  // A half-failed removal counts as removed: the selector is rebuilt and the leftover file is
  // reported.
  ASSERT_TRUE(QDir().mkpath(m.library.file_path(m.library.tracks[0].file) + "/inside"));
  // Selecting fails to play again, but the selection stays on index 10, which is the track that
  // `remove_selected` acts on.
  m.select_track(10);
  m.remove_selected();
  EXPECT_EQ(m.feedback_text(), background_music::REMOVED_FILE_LEFT);
  EXPECT_EQ(selector->count(), 10);
  EXPECT_EQ(m.selected_track, 0);
}

// A test session must work on a library folder of its own and leave the player's files byte for
// byte as they were. The test saves real data first, runs a session in test mode over it and then
// compares.
TEST(background_music, a_test_session_never_touches_the_players_music) {
  ASSERT_TRUE(clips::get().error.isEmpty());
  test_files::clear_data_folder();
  // The player's own library and preferences from earlier sessions.
  {
    // Not in test mode: this import goes to the real library folder and also writes the
    // preferences.
    music_fixture player(false);
    player.music->import_file(clips::get().path("tone.mp3"));
    ASSERT_EQ(player.music->library.tracks.size(), 1);
  }
  const QString players = user_data::path("imported_music");
  // Both files are read after the player's fixture is gone, so anything written while it closes is
  // part of the reference.
  const QByteArray manifest = read_file(QDir(players).filePath("library.cfg"));
  const QByteArray prefs = read_file(prefs_path());
  ASSERT_FALSE(manifest.isEmpty());

  {
    music_fixture test_run(true);
    EXPECT_EQ(test_run.find<QComboBox>("MusicTrack")->count(), 10) << "the built-in tracks only";
    test_run.music->import_file(clips::get().path("tone.wav"));
    // Importing does work in test mode: the new track takes index 10, right after the built-in
    // ones, in the separate folder.
    EXPECT_EQ(test_run.music->selected_track, 10);
    EXPECT_EQ(test_run.music->library.directory, user_data::path("imported_music_testmode"));
  }
  EXPECT_EQ(read_file(QDir(players).filePath("library.cfg")), manifest);
  // Counting the files catches a stray copy that the unchanged manifest would not reveal.
  EXPECT_EQ(QDir(players).entryList(QDir::Files).size(), 2) << "one copy and the manifest";
  EXPECT_EQ(read_file(prefs_path()), prefs);

  // The player's next session still finds its track.
  music_fixture next(false);
  // Ten built-in tracks and the one imported by the player; the test session's import is not among
  // them.
  EXPECT_EQ(next.find<QComboBox>("MusicTrack")->count(), 11);
}

// The music panel is reached here as a user would, through a button on the release panel, inside
// the full controller. It checks the handover between the two panels and that the input state
// follows them.
TEST(background_music, the_controller_opens_the_panel_from_the_release_panel) {
  controller_test::fixture f;
  // The controller's member is cast to the concrete class; `qobject_cast` gives null if something
  // else was installed there, which the next line catches.
  auto* music = qobject_cast<background_music*>(f.app->background_music.data());
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->objectName(), "BackgroundMusic");
  EXPECT_EQ(music->parent(), f.app.get());
  auto* checker = qobject_cast<update_service*>(f.app->update_checker.data());
  ASSERT_NE(checker, nullptr);
  EXPECT_FALSE(f.app->input->state().blocking);

  int opened = 0;
  // Connected before the click, so that the signal is counted; exactly one is expected, and a
  // panel opened twice would show as 2.
  QObject::connect(music, &background_music::opened, [&] { ++opened; });
  checker->open_updates();
  EXPECT_TRUE(f.app->input->state().update_panel);
  auto* to_music = checker->panel->findChild<QPushButton*>("MusicSettings");
  ASSERT_NE(to_music, nullptr);
  to_music->click();
  // The handover is given time to finish before either panel is looked at.
  f.settle();
  EXPECT_FALSE(checker->panel_visible()) << "the release panel closes first";
  EXPECT_EQ(opened, 1);
  ASSERT_TRUE(music->panel->isVisible());
  EXPECT_TRUE(f.app->input->state().blocking) << "an open music panel holds back keys and look";
  // Centred over the window, at most 500 x 600.
  const QRect r = music->panel->geometry();
  EXPECT_LE(r.width(), 500);
  EXPECT_LE(r.height(), 600);
  // The tolerance covers integer rounding: in a window 1280 wide, a panel 500 wide starts at x 390
  // and ends at 889, so `center()` gives 639 where half the width is 640.
  EXPECT_NEAR(r.center().x(), f.app->width() / 2, 2);
  EXPECT_NEAR(r.center().y(), f.app->height() / 2, 2);
  // Closing the panel must also release the input, or keys and look would stay blocked with
  // nothing open.
  music->panel->cancel();
  EXPECT_FALSE(f.app->input->state().blocking);
}
