// The imported-music library: telling formats apart, copying files in under their digest with
// every refusal, the 30-track cap, what a manifest read from disk keeps, and removal.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/music_library.h"
#include "engine/core/atomic_store.h"
#include "engine/core/config_file.h"
#include "engine/core/digest.h"
#include "engine/core/launch_options.h"
#include "engine/core/user_data.h"
#include "support/test_files.h"
#include "test_media.h"

using test_media::clips;
using test_files::read_file;

namespace {

// Each value is narrowed to one byte, so 255 and 224 can be written as plain numbers. The result
// is then filled with zeros up to pad_to: {255, 224} becomes FF E0 and ten zeros, twelve bytes in
// all. Longer input is not cut.
QByteArray bytes(std::initializer_list<int> values, int pad_to = 12) {
  QByteArray out;
  for (int v : values) out.append(char(v));
  while (out.size() < pad_to) out.append('\0');
  return out;
}

// A library in a fresh folder of its own.
struct library_fixture {
  // The member order matters: dir is built from root, and lib from dir. On destruction root goes
  // last and takes the files with it. Nothing here creates dir, so a test that writes into the
  // library by hand must make the folder first.
  QTemporaryDir root;
  QString dir = root.filePath("imported_music");
  music_library lib{dir};
  // Sources are written beside the library folder, not in it, so listings of dir show only what
  // the library itself stored.
  QString source(const QString& name, const QByteArray& data) {
    const QString p = root.filePath(name);
    test_files::write_file(p, data);
    return p;
  }
};

// A well-formed copy name for any text.
QString copy_name(const QString& seed, const QString& format = "wav") {
  // The digest gives 64 lower-case hex digits, so a distinct seed gives a distinct, valid name. It
  // is the digest of the seed and not of any file, so the tests can put any contents under it.
  return digest::sha256_hex(seed) + "." + format;
}

}  // namespace

TEST(music_library, detect_format_reads_the_first_bytes) {
  struct row {
    const char* name;
    QByteArray data;
    QString format;
  };
  // Data with zero bytes needs its length given, because QByteArray would otherwise stop at the
  // first zero. The MPEG rows probe the sync pattern, 255 followed by a byte with its top three
  // bits set: 224 is 1110 0000 and just passes, 0x1F is 0001 1111 and fails.
  const QList<row> rows = {
      {"wav", QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16), "wav"},
      {"riff without WAVE", QByteArray("RIFF\x24\x00\x00\x00AVI LIST", 16), ""},
      {"ogg", QByteArray("OggS\0\x02\0\0\0\0\0\0", 12), "ogg"},
      {"id3 tag", QByteArray("ID3\x04\0\0\0\0\0\0\0\0", 12), "mp3"},
      {"mpeg frame sync 255 251", bytes({255, 251, 0x90}), "mp3"},
      {"mpeg frame sync 255 224", bytes({255, 224}), "mp3"},
      {"255 without sync bits", bytes({255, 0x1F}), ""},
      {"eleven bytes", QByteArray("RIFF\0\0\0\0WAV", 11), ""},
      {"one byte", QByteArray("R"), ""},
      {"empty", QByteArray(), ""},
      {"text", QByteArray("just some text, not audio"), ""},
      {"flac", QByteArray("fLaC\0\0\0\x22\0\0\0\0", 12), ""},
  };
  for (const row& r : rows) EXPECT_EQ(music_library::detect_format(r.data), r.format) << r.name;
}

TEST(music_library, copy_names_and_titles) {
  EXPECT_TRUE(music_library::valid_name(copy_name("a")));
  EXPECT_TRUE(music_library::valid_name(copy_name("a", "mp3")));
  EXPECT_TRUE(music_library::valid_name(copy_name("a", "ogg")));
  // In order: an extension that is not kept, upper case, 63 digits instead of 64, one character
  // too many in front, a path that leaves the folder, and a null string.
  for (const QString& bad : {copy_name("a", "flac"), copy_name("a").toUpper(), copy_name("a").mid(1),
                             "x" + copy_name("a"), QString("../") + copy_name("a"), QString()})
    EXPECT_FALSE(music_library::valid_name(bad)) << bad.toStdString();

  struct row {
    QString path, title;
  };
  // Only the last extension is cut, so "two.dots.mp3" gives "two.dots", and its case does not
  // matter, as ".OGG" shows. A content address whose last part lacks an audio extension gives an
  // empty title, while a plain path such as "/music/.mp3" falls back to the whole name. Titles end
  // at 80 characters.
  const QList<row> rows = {
      {"/home/ada/Music/Rain on the Roof.mp3", "Rain on the Roof"},
      {"/music/My%20Song.ogg", "My Song"},
      {"/music/100%.wav", "100%"},  // not an escape: the name is taken as it is
      {"/music/  spaced out  .wav", "spaced out"},
      {"/music/two.dots.mp3", "two.dots"},
      {"/music/tab\tand\nnewline.mp3", "tab and newline"},
      {"/music/.mp3", ".mp3"},
      {"content://media/external/audio/media/1234", ""},
      {"content://com.example.files/document/Summer%20Tune.OGG", "Summer Tune"},
      {"content://com.example.files/document/notes.txt", ""},
      {"/music/" + QString(120, 'a') + ".mp3", QString(80, 'a')},
  };
  for (const row& r : rows) EXPECT_EQ(music_library::title_from_path(r.path), r.title) << r.path.toStdString();
}

TEST(music_library, add_file_refuses_what_it_cannot_keep_in_order) {
  ASSERT_TRUE(clips::get().error.isEmpty()) << clips::get().error.toStdString();
  library_fixture f;
  struct row {
    const char* name;
    QString path;
    QString message;
  };
  // The rows follow the order of the checks: readable, size, first bytes, then decoding. One byte
  // is already a valid size, so "R" fails on its format instead. The broken WAV and Ogg have the
  // right first bytes and are refused only when they are decoded; the text file shows that an
  // extension alone earns nothing.
  const QList<row> rows = {
      {"missing file", f.root.filePath("nothing.mp3"), music_library::CANNOT_READ},
      {"a folder", f.root.path(), music_library::CANNOT_READ},
      {"empty file", f.source("empty.mp3", {}), music_library::BAD_SIZE},
      {"one byte passes the size test", f.source("one.mp3", "R"), music_library::UNSUPPORTED},
      {"RIFF without WAVE", f.source("riff.wav", QByteArray("RIFF\x24\x00\x00\x00AVI LIST....", 20)),
       music_library::UNSUPPORTED},
      {"text named mp3", f.source("text.mp3", "this is only text, named like a song"), music_library::UNSUPPORTED},
      {"broken wav", f.source("broken.wav", QByteArray("RIFF\x24\x00\x00\x00WAVEjunkjunkjunkjunk", 24)),
       music_library::NOT_PLAYABLE},
      {"broken ogg", f.source("broken.ogg", QByteArray("OggS") + QByteArray(200, 'z')), music_library::NOT_PLAYABLE},
  };
  for (const row& r : rows) {
    const QVariantMap out = f.lib.add_file(r.path);
    EXPECT_EQ(out.value("error").toString(), r.message) << r.name;
  }
  // A file the system reports larger than what can be read (a kernel file of one page).
  const QString short_read = "/sys/devices/system/cpu/online";
  // The check runs only where the system reports more bytes than a read delivers; if the path does
  // not exist, the size is 0 and it is skipped. The few characters in that file are not audio
  // either, so getting INCOMPLETE shows that the length is compared before the format is looked
  // at.
  if (QFileInfo(short_read).size() > read_file(short_read).size()) {
    EXPECT_EQ(f.lib.add_file(short_read).value("error").toString(), music_library::INCOMPLETE);
  }
  // All the refusals above went through this one library, so a record or folder left by any of
  // them would show here.
  EXPECT_TRUE(f.lib.tracks.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(f.dir)) << "nothing refused leaves a folder behind";
}

TEST(music_library, the_size_limit_is_fifty_mebibytes_inclusive) {
  library_fixture f;
  QFile big(f.root.filePath("big.mp3"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  ASSERT_TRUE(big.resize(music_library::MAX_BYTES));  // sparse: zeros, not audio
  big.close();
  // The zeros are no known format, so UNSUPPORTED means that the size check let the file through
  // and the next check stopped it. One byte more must change the message to BAD_SIZE.
  EXPECT_EQ(f.lib.add_file(big.fileName()).value("error").toString(), music_library::UNSUPPORTED)
      << "exactly 52,428,800 bytes passes the size test";
  ASSERT_TRUE(big.resize(music_library::MAX_BYTES + 1));
  EXPECT_EQ(f.lib.add_file(big.fileName()).value("error").toString(), music_library::BAD_SIZE);
}

TEST(music_library, every_format_is_copied_under_its_digest_and_kept_once) {
  ASSERT_TRUE(clips::get().error.isEmpty()) << clips::get().error.toStdString();
  library_fixture f;
  int index = 0;
  for (const QString name : {"tone.wav", "tone.mp3", "tone.ogg"}) {
    const QString path = clips::get().path(name);
    const QVariantMap out = f.lib.add_file(path);
    ASSERT_FALSE(out.contains("error")) << name.toStdString() << ": " << out.value("error").toString().toStdString();
    // A new track goes to the end of the list, so the returned index is its position: 0, 1 and 2
    // for the three clips.
    EXPECT_EQ(out.value("index").toInt(), index++);
    EXPECT_FALSE(out.value("existing").toBool());
    EXPECT_EQ(out.value("title").toString(), "tone");
    // The name comes from the digest of the file's contents, not of its path, which is what lets
    // the library recognise the same audio later.
    const QString file = digest::sha256_hex(read_file(path)) + "." + QFileInfo(name).suffix();
    EXPECT_EQ(f.lib.tracks.last().file, file);
    EXPECT_EQ(read_file(f.lib.file_path(file)), read_file(path));
  }
  // The same audio under another name is the same track, with its first title.
  const QString again = f.source("Another Name.wav", read_file(clips::get().path("tone.wav")));
  // Equal bytes give an equal digest, so the answer points at track 0 and its title "tone";
  // "Another Name" is dropped and the list stays at three.
  const QVariantMap twice = f.lib.add_file(again);
  EXPECT_TRUE(twice.value("existing").toBool());
  EXPECT_EQ(twice.value("index").toInt(), 0);
  EXPECT_EQ(twice.value("title").toString(), "tone");
  EXPECT_EQ(f.lib.tracks.size(), 3);

  // The manifest holds the list; a library reading it finds the same tracks.
  music_library reread(f.dir);
  // This second object shares only the folder with f.lib, so whatever it finds must have been
  // saved to disk by add_file.
  reread.load_manifest();
  ASSERT_EQ(reread.tracks.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(reread.tracks[i].file, f.lib.tracks[i].file);
    EXPECT_EQ(reread.tracks[i].title, f.lib.tracks[i].title);
  }
  // A copy that went missing is written again when the same audio is added.
  QFile::remove(f.lib.file_path(f.lib.tracks[0].file));
  // The record decides whether a track is existing, not the file: the answer is still true
  // although the copy has to be written anew. The bytes are those of track 0, so the copy returns
  // under the same name.
  EXPECT_TRUE(f.lib.add_file(again).value("existing").toBool());
  EXPECT_TRUE(QFileInfo::exists(f.lib.file_path(f.lib.tracks[0].file)));

  // Streams: the bytes and format of each track; none for a bad index.
  const auto s = f.lib.load_stream(1);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->format, "mp3");
  EXPECT_EQ(s->bytes, read_file(clips::get().path("tone.mp3")));
  // With three tracks, 3 is the first index past the end.
  EXPECT_FALSE(f.lib.load_stream(3).has_value());
  EXPECT_FALSE(f.lib.load_stream(-1).has_value());
}

TEST(music_library, a_full_library_takes_no_more) {
  ASSERT_TRUE(clips::get().error.isEmpty());
  library_fixture f;
  ASSERT_TRUE(QDir().mkpath(f.dir));
  QVariantList list;
  for (int i = 0; i < music_library::MAX_TRACKS; ++i) {
    const QString name = copy_name(QString::number(i));
    // One byte per file is enough, because loading a manifest checks that the copy exists and not
    // what it contains. Without the files the entries would be dropped and the library would not
    // be full.
    test_files::write_file(f.lib.file_path(name), "x");
    list << QVariantMap{{"file", name}, {"title", QString("Song %1").arg(i)}};
  }
  config_file manifest;
  manifest.set_value("library", "tracks", list);
  // Saving through a separate config_file keeps f.lib unaware of the list. save returns an error
  // text, so an empty string means success.
  ASSERT_EQ(manifest.save(f.lib.manifest_path()), "");
  // The clip is good audio and is not in the list, so the track count is the only reason left to
  // refuse it.
  const QVariantMap out = f.lib.add_file(clips::get().path("tone.wav"));
  EXPECT_EQ(out.value("error").toString(), music_library::LIBRARY_FULL);
  EXPECT_EQ(f.lib.tracks.size(), music_library::MAX_TRACKS) << "the manifest was read before the check";
}

TEST(music_library, failed_saves_leave_the_library_as_it_was) {
  ASSERT_TRUE(clips::get().error.isEmpty());
  const QString tone = clips::get().path("tone.wav");
  {  // The folder cannot be made: a file stands where it should be.
    library_fixture f;
    test_files::write_file(f.dir, "a file, not a folder");
    EXPECT_EQ(f.lib.add_file(tone).value("error").toString(), music_library::NO_FOLDER);
  }
  struct row {
    atomic_store::write_step step;
    QString message;
  };
  // Each row makes one step of the write fail. A failure at the temporary file gives CANNOT_SAVE,
  // one at replace or sync gives UNFINISHED, and in each case neither a record nor a file may
  // remain.
  for (const row& r : {row{atomic_store::write_step::temporary, music_library::CANNOT_SAVE},
                       row{atomic_store::write_step::replace, music_library::UNFINISHED},
                       row{atomic_store::write_step::sync, music_library::UNFINISHED}}) {
    library_fixture f;
    // The hook returns false for the step that should fail and true for the others. It holds r by
    // reference, so it must be cleared before this pass of the loop ends.
    atomic_store::set_step_hook([&](atomic_store::write_step s) { return s != r.step; });
    EXPECT_EQ(f.lib.add_file(tone).value("error").toString(), r.message);
    // The hook is not part of the fixture and would make later writes fail too. The check above is
    // an EXPECT, so a mismatch there still reaches this line.
    atomic_store::set_step_hook({});
    EXPECT_TRUE(f.lib.tracks.isEmpty());
    EXPECT_TRUE(QDir(f.dir).entryList(QDir::Files).isEmpty()) << r.message.toStdString();
  }
  {  // The copy is written but the manifest cannot replace its file: the copy goes again.
    library_fixture f;
    // mkpath creates the library folder as the parent as well, so the copy can be written and only
    // the manifest fails. The listing below asks for files only, so this folder does not count in
    // it.
    ASSERT_TRUE(QDir().mkpath(f.lib.manifest_path()));  // a folder where the manifest belongs
    EXPECT_EQ(f.lib.add_file(tone).value("error").toString(), music_library::MANIFEST_FAILED);
    EXPECT_TRUE(f.lib.tracks.isEmpty());
    EXPECT_TRUE(QDir(f.dir).entryList(QDir::Files).isEmpty());
  }
}

TEST(music_library, reading_a_manifest_keeps_only_sound_entries) {
  library_fixture f;
  ASSERT_TRUE(QDir().mkpath(f.dir));
  // Creates the copy for a name, so that an entry using it is refused for its own fields and not
  // because the file is missing.
  auto present = [&](const QString& name) {
    test_files::write_file(f.lib.file_path(name), "x");
    return name;
  };
  const QString good = present(copy_name("good"));
  const QString upper = copy_name("upper").toUpper();
  present(upper);
  const QString flac = present(copy_name("flac", "flac"));
  // Of these twelve entries only the first and the last are kept. The others fail on a missing
  // copy, a malformed name, a repeated name, a file or title that is absent or not text, or an
  // entry that is not a map. The repeated name keeps its first title, cut from 100 to 80
  // characters.
  const QVariantList list = {
      QVariantMap{{"file", good}, {"title", QString(100, 't')}},
      QVariantMap{{"file", copy_name("missing")}, {"title", "Missing"}},
      QVariantMap{{"file", upper}, {"title", "Upper case"}},
      QVariantMap{{"file", flac}, {"title", "Flac"}},
      QVariantMap{{"file", "../" + good}, {"title", "Escape"}},
      QVariantMap{{"file", good}, {"title", "Listed twice"}},
      QVariantMap{{"file", 42}, {"title", "Number"}},
      QVariantMap{{"file", present(copy_name("no title"))}},
      QVariantMap{{"file", present(copy_name("title number"))}, {"title", 7}},
      QVariant("just text"),
      QVariantList{good, "title"},
      QVariantMap{{"file", present(copy_name("second", "ogg"))}, {"title", "Second\nline"}},
  };
  config_file manifest;
  manifest.set_value("library", "tracks", list);
  ASSERT_EQ(manifest.save(f.lib.manifest_path()), "");
  f.lib.load_manifest();
  ASSERT_EQ(f.lib.tracks.size(), 2);
  EXPECT_EQ(f.lib.tracks[0].file, good);
  EXPECT_EQ(f.lib.tracks[0].title, QString(80, 't'));
  EXPECT_EQ(f.lib.tracks[1].title, "Second line");

  // At most the first 30 good entries.
  QVariantList many;
  // Titles run from "0" to "34". Reading stops at 30 entries without an error, so the last one
  // kept is "29".
  for (int i = 0; i < 35; ++i)
    many << QVariantMap{{"file", present(copy_name(QString::number(i)))}, {"title", QString::number(i)}};
  manifest.set_value("library", "tracks", many);
  ASSERT_EQ(manifest.save(f.lib.manifest_path()), "");
  f.lib.load_manifest();
  ASSERT_EQ(f.lib.tracks.size(), music_library::MAX_TRACKS);
  EXPECT_EQ(f.lib.tracks.last().title, "29");

  // Not a list, not a config file, or no file: nothing.
  manifest.set_value("library", "tracks", QVariantMap{{"file", good}});
  ASSERT_EQ(manifest.save(f.lib.manifest_path()), "");
  // The library still holds 30 tracks at this point, so an empty list shows that loading clears
  // the old tracks even when the new value is unusable.
  f.lib.load_manifest();
  EXPECT_TRUE(f.lib.tracks.isEmpty());
  test_files::write_file(f.lib.manifest_path(), "[library]\ntracks=[{\"file\": ");
  f.lib.load_manifest();
  EXPECT_TRUE(f.lib.tracks.isEmpty());
  QFile::remove(f.lib.manifest_path());
  f.lib.load_manifest();
  EXPECT_TRUE(f.lib.tracks.isEmpty());
}

TEST(music_library, removal_takes_the_record_out_and_deletes_the_copy) {
  library_fixture f;
  ASSERT_TRUE(QDir().mkpath(f.dir));
  const QString a = copy_name("a"), b = copy_name("b", "mp3");
  test_files::write_file(f.lib.file_path(a), "a");
  test_files::write_file(f.lib.file_path(b), "b");
  f.lib.tracks = {{a, "A"}, {b, "B"}};
  // The records were set by hand, so they are saved and read back first; both copies exist
  // already, as loading would drop a record without one.
  ASSERT_EQ(f.lib.save_manifest(), "");
  f.lib.load_manifest();

  // The valid indexes are 0 and 1, so 2 is just past the end. A bad index changes nothing.
  EXPECT_FALSE(f.lib.remove_track(2).removed);
  EXPECT_FALSE(f.lib.remove_track(-1).removed);
  music_library::removal r = f.lib.remove_track(0);
  EXPECT_TRUE(r.removed);
  EXPECT_FALSE(r.file_left);
  ASSERT_EQ(f.lib.tracks.size(), 1);
  EXPECT_EQ(f.lib.tracks[0].file, b);
  EXPECT_FALSE(QFileInfo::exists(f.lib.file_path(a)));
  music_library reread(f.dir);
  reread.load_manifest();
  ASSERT_EQ(reread.tracks.size(), 1);
  EXPECT_EQ(reread.tracks[0].file, b);

  // The manifest cannot be written: the record goes back in its place, the copy stays.
  ASSERT_TRUE(QFile::remove(f.lib.manifest_path()));
  // A folder at the manifest's path makes the save fail.
  ASSERT_TRUE(QDir().mkpath(f.lib.manifest_path()));
  r = f.lib.remove_track(0);
  EXPECT_FALSE(r.removed);
  EXPECT_FALSE(r.error.isEmpty());
  ASSERT_EQ(f.lib.tracks.size(), 1);
  // The copy may be deleted only after the shorter manifest is saved. In the other order a failed
  // save would leave a record that points to no file.
  EXPECT_TRUE(QFileInfo::exists(f.lib.file_path(b)));
  ASSERT_TRUE(QDir(f.lib.manifest_path()).removeRecursively());

  // The manifest is written but the copy cannot be deleted: the track counts as removed and
  // only the leftover file is reported.
  ASSERT_TRUE(QFile::remove(f.lib.file_path(b)));
  // Removing a file fails on a folder, and the inner folder keeps it from being empty, so a plain
  // folder removal would fail as well.
  ASSERT_TRUE(QDir().mkpath(f.lib.file_path(b) + "/inside"));  // a folder in the copy's place
  r = f.lib.remove_track(0);
  EXPECT_TRUE(r.removed);
  EXPECT_TRUE(r.file_left);
  EXPECT_TRUE(f.lib.tracks.isEmpty());
  // reread still lists b from its earlier load, so the empty list comes from the manifest just
  // written.
  reread.load_manifest();
  EXPECT_TRUE(reread.tracks.isEmpty());
}

TEST(music_library, a_test_session_keeps_its_imports_apart) {
  ASSERT_TRUE(clips::get().error.isEmpty());
  launch_options normal;
  // The current options are shared by the whole program, so this test sets them itself and puts
  // normal ones back near the end.
  launch_options::set_current(normal);
  const QString players = music_library::folder_for_run();
  EXPECT_EQ(players, user_data::path("imported_music"));
  launch_options test;
  test.test_mode = true;
  launch_options::set_current(test);
  const QString test_folder = music_library::folder_for_run();
  EXPECT_EQ(test_folder, user_data::path("imported_music_testmode"));

  music_library lib(test_folder);
  ASSERT_FALSE(lib.add_file(clips::get().path("tone.wav")).contains("error"));
  EXPECT_TRUE(QFileInfo::exists(QDir(test_folder).filePath("library.cfg")));
  // The import made in test mode must not even create the normal folder, let alone write to it.
  EXPECT_FALSE(QFileInfo::exists(players));
  // Test mode is still on here, so this call deletes the folder that the import above has just
  // filled.
  music_library::prepare_for_run();
  EXPECT_FALSE(QFileInfo::exists(test_folder)) << "each test session starts with no imports";
  launch_options::set_current(normal);
  music_library::prepare_for_run();  // outside test mode: nothing is deleted
}
