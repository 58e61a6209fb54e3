#include "engine/core/atomic_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace {

QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(data);
}

// A store whose good files end with "END".
QString ends_well(const QByteArray& data) {
  return data.endsWith("END") ? QString() : QStringLiteral("no END marker");
}

// Every safeguard on: a backup of a good file, a damaged slot for a refused one.
atomic_store::write_options keep_all() {
  atomic_store::write_options keep;
  keep.keep_backup = true;
  keep.keep_damaged = true;
  keep.is_good = ends_well;
  return keep;
}

struct atomic_store_test : testing::Test {
  QTemporaryDir dir;
  QString path;
  void SetUp() override { path = dir.filePath("store/record.json"); }
  void TearDown() override { atomic_store::set_step_hook({}); }
};

// Makes one step of every following write fail.
void fail_step(atomic_store::write_step failing) {
  atomic_store::set_step_hook([=](atomic_store::write_step step) { return step != failing; });
}

}  // namespace

TEST_F(atomic_store_test, write_replaces_and_keeps_previous_good_file_as_backup) {
  ASSERT_EQ(atomic_store::write(path, "one END", true, ends_well), "");
  EXPECT_FALSE(QFileInfo::exists(path + ".bak"));  // nothing to back up yet
  ASSERT_EQ(atomic_store::write(path, "two END", true, ends_well), "");
  EXPECT_EQ(contents(path), "two END");
  EXPECT_EQ(contents(path + ".bak"), "one END");
  EXPECT_FALSE(QFileInfo::exists(path + ".tmp"));
  EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);

  ASSERT_EQ(atomic_store::write(path, "three END", false), "");
  EXPECT_EQ(contents(path), "three END");
  EXPECT_EQ(contents(path + ".bak"), "one END");  // without keep_backup the backup is untouched
}

TEST_F(atomic_store_test, interrupted_writes_leave_the_old_file_readable) {
  ASSERT_EQ(atomic_store::write(path, "good END", true, ends_well), "");

  // Killed while writing the temporary file: the main file is untouched, .tmp is ignored.
  put(path + ".tmp", "half writ");
  QVariantMap r = atomic_store::read(path, atomic_store::DEFAULT_MAX_BYTES, ends_well);
  EXPECT_EQ(r.value("data").toByteArray(), "good END");
  EXPECT_FALSE(r.value("from_backup").toBool());

  // The next write simply overwrites the leftover.
  ASSERT_EQ(atomic_store::write(path, "newer END", true, ends_well), "");
  EXPECT_EQ(contents(path), "newer END");
  EXPECT_FALSE(QFileInfo::exists(path + ".tmp"));

  // Killed between the two renames: no main file, the previous one waits in .bak.
  ASSERT_TRUE(QFile::remove(path + ".bak"));
  ASSERT_TRUE(QFile::rename(path, path + ".bak"));
  put(path + ".tmp", "newest END");
  r = atomic_store::read(path, atomic_store::DEFAULT_MAX_BYTES, ends_well);
  EXPECT_EQ(r.value("data").toByteArray(), "newer END");
  EXPECT_TRUE(r.value("from_backup").toBool());
  EXPECT_EQ(r.value("file").toString(), path + ".bak");
}

TEST_F(atomic_store_test, damaged_or_oversized_main_file_falls_back_to_backup) {
  ASSERT_EQ(atomic_store::write(path, "first END", true, ends_well), "");
  ASSERT_EQ(atomic_store::write(path, "second END", true, ends_well), "");
  put(path, "second E");  // truncated on disk

  QVariantMap r = atomic_store::read(path, atomic_store::DEFAULT_MAX_BYTES, ends_well);
  EXPECT_EQ(r.value("data").toByteArray(), "first END");
  EXPECT_TRUE(r.value("from_backup").toBool());

  put(path, QByteArray(100, 'x') + "END");
  r = atomic_store::read(path, 50, ends_well);
  EXPECT_EQ(r.value("data").toByteArray(), "first END");

  // A damaged main file must not push the good backup out on the next save.
  put(path, "garbage");
  ASSERT_EQ(atomic_store::write(path, "third END", true, ends_well), "");
  EXPECT_EQ(contents(path + ".bak"), "first END");
  EXPECT_EQ(contents(path), "third END");
}

TEST_F(atomic_store_test, errors_are_records_and_missing_is_told_apart) {
  QVariantMap r = atomic_store::read(path);
  EXPECT_TRUE(r.contains("error"));
  EXPECT_TRUE(r.value("missing").toBool());

  ASSERT_EQ(atomic_store::write(path, "broken"), "");
  r = atomic_store::read(path, atomic_store::DEFAULT_MAX_BYTES, ends_well);
  EXPECT_TRUE(r.contains("error"));
  EXPECT_FALSE(r.value("missing").toBool());
  EXPECT_TRUE(r.value("error").toString().contains("no END marker"));

  r = atomic_store::read(path, 3);
  EXPECT_TRUE(r.contains("error"));

  EXPECT_EQ(atomic_store::remove(path), "");
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_TRUE(atomic_store::read(path).value("missing").toBool());
}

TEST_F(atomic_store_test, write_into_an_unwritable_place_fails_with_a_message) {
  put(dir.filePath("blocker"), "a file, not a folder");
  EXPECT_NE(atomic_store::write(dir.filePath("blocker/record.json"), "x"), "");
}

// Something planted at "<file>.tmp" must neither redirect the write nor block it: a link to a
// file outside the folder stays untouched (the write used to follow it, truncate the target and
// rename the link over the save), and a pipe no longer hangs the writer.
TEST_F(atomic_store_test, planted_temporary_files_are_never_followed_or_waited_on) {
  ASSERT_EQ(atomic_store::write(path, "old END", true, ends_well), "");
  const QString outside = dir.filePath("outside.txt");
  put(outside, "not the game's");

  ASSERT_TRUE(QFile::link(outside, path + ".tmp"));
  ASSERT_EQ(atomic_store::write(path, "new END", true, ends_well), "");
  EXPECT_EQ(contents(outside), "not the game's");
  EXPECT_EQ(contents(path), "new END");
  EXPECT_FALSE(QFileInfo(path).isSymLink());
  EXPECT_EQ(contents(path + ".bak"), "old END");

  ASSERT_TRUE(QFile::link(dir.filePath("nowhere/missing"), path + ".tmp"));  // a dangling link
  ASSERT_EQ(atomic_store::write(path, "newer END", true, ends_well), "");
  EXPECT_EQ(contents(path), "newer END");
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("nowhere")));

  ASSERT_EQ(::mkfifo(QFile::encodeName(path + ".tmp").constData(), 0600), 0);
  ASSERT_EQ(atomic_store::write(path, "newest END", true, ends_well), "");
  EXPECT_EQ(contents(path), "newest END");
  EXPECT_FALSE(QFileInfo::exists(path + ".tmp"));
}

// A pipe or a link to a pipe in place of the file is refused at once when reading (opening a
// pipe for reading used to wait for a writer), and the backup is used instead.
TEST_F(atomic_store_test, reading_a_pipe_in_place_of_the_file_does_not_block) {
  ASSERT_EQ(atomic_store::write(path, "first END", true, ends_well), "");
  ASSERT_EQ(atomic_store::write(path, "second END", true, ends_well), "");
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  QVariantMap r = atomic_store::read(path, atomic_store::DEFAULT_MAX_BYTES, ends_well);
  EXPECT_EQ(r.value("data").toByteArray(), "first END");
  EXPECT_TRUE(r.value("from_backup").toBool());

  const QString pipe = dir.filePath("pipe");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(QFile::link(pipe, path));
  r = atomic_store::read(path, atomic_store::DEFAULT_MAX_BYTES, ends_well);
  EXPECT_EQ(r.value("data").toByteArray(), "first END");
}

// Folders made for the player's files are private whatever the umask; existing ones keep
// their mode.
TEST_F(atomic_store_test, missing_folders_are_created_owner_only) {
  const mode_t old_mask = ::umask(022);
  const QString deep = dir.filePath("a/b/record.json");
  const QString written = atomic_store::write(deep, "x");
  ::umask(old_mask);
  ASSERT_EQ(written, "");
  for (const char* folder : {"a", "a/b"}) {
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(folder)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
  }
  struct stat top {};
  ASSERT_EQ(::stat(QFile::encodeName(dir.path()).constData(), &top), 0);
  EXPECT_EQ(top.st_mode & 0777, 0700u);  // QTemporaryDir's own mode, left as it was
}

// Only a failed folder sync comes after the new file is in place: write_with() tells it apart
// (replaced, with the error number), and write() counts it as written, since a text from it
// means the previous file was left where it was (it used to return one here too).
TEST_F(atomic_store_test, a_failed_folder_sync_is_told_apart_from_a_write_that_left_the_old_file) {
  using atomic_store::write_step;
  ASSERT_EQ(atomic_store::write(path, "old END", true, ends_well), "");
  fail_step(write_step::sync);
  const atomic_store::write_outcome synced_not =
      atomic_store::write_with(path, "new END", keep_all());
  EXPECT_EQ(synced_not.failed, write_step::sync);
  EXPECT_FALSE(synced_not.ok());
  EXPECT_TRUE(synced_not.replaced());
  EXPECT_EQ(synced_not.error_number, EIO);
  EXPECT_FALSE(synced_not.message.isEmpty());
  EXPECT_EQ(contents(path), "new END");
  EXPECT_EQ(contents(path + ".bak"), "old END");
  EXPECT_EQ(atomic_store::write(path, "newer END", true, ends_well), "");
  EXPECT_EQ(contents(path), "newer END");

  for (const write_step step :
       {write_step::folder, write_step::temporary, write_step::backup, write_step::replace}) {
    fail_step(step);
    const atomic_store::write_outcome out = atomic_store::write_with(path, "x END", keep_all());
    EXPECT_FALSE(out.replaced()) << int(step);
    EXPECT_EQ(out.error_number, EIO) << int(step);
    EXPECT_NE(atomic_store::write(path, "x END", true, ends_well), "") << int(step);
    EXPECT_EQ(contents(path), "newer END") << int(step);
  }
}

TEST_F(atomic_store_test, a_refused_current_file_goes_to_the_damaged_slot_never_to_the_backup) {
  atomic_store::write_options keep = keep_all();
  ASSERT_TRUE(atomic_store::write_with(path, "one END", keep).ok());
  ASSERT_TRUE(atomic_store::write_with(path, "two END", keep).ok());
  put(path, "two E");
  ASSERT_TRUE(atomic_store::write_with(path, "three END", keep).ok());
  EXPECT_EQ(contents(path), "three END");
  EXPECT_EQ(contents(path + ".bak"), "one END");
  EXPECT_EQ(contents(atomic_store::damaged_path(path)), "two E");

  // One slot: a later damaged file replaces the earlier one. Without a backup wanted, a damaged
  // file is still kept aside.
  keep.keep_backup = false;
  put(path, "four");
  ASSERT_TRUE(atomic_store::write_with(path, "five END", keep).ok());
  EXPECT_EQ(contents(atomic_store::damaged_path(path)), "four");
  EXPECT_EQ(contents(path + ".bak"), "one END");

  EXPECT_EQ(atomic_store::remove(path), "");
  EXPECT_FALSE(QFileInfo::exists(atomic_store::damaged_path(path)));
}

TEST_F(atomic_store_test, each_failing_step_is_named_and_a_failed_rename_puts_the_file_back) {
  const atomic_store::write_options keep = keep_all();
  ASSERT_TRUE(atomic_store::write_with(path, "old END", keep).ok());
  ASSERT_TRUE(atomic_store::write_with(path, "good END", keep).ok());
  for (const auto step : {atomic_store::write_step::folder, atomic_store::write_step::temporary,
                          atomic_store::write_step::flush, atomic_store::write_step::backup,
                          atomic_store::write_step::replace}) {
    atomic_store::set_step_hook([step](atomic_store::write_step s) { return s != step; });
    const atomic_store::write_outcome out = atomic_store::write_with(path, "new END", keep);
    atomic_store::set_step_hook({});
    EXPECT_EQ(out.failed, step);
    EXPECT_FALSE(out.message.isEmpty());
    EXPECT_EQ(contents(path), "good END") << int(step);
    EXPECT_FALSE(QFileInfo::exists(path + ".tmp"));
  }
  put(path, "bad");
  atomic_store::set_step_hook(
      [](atomic_store::write_step s) { return s != atomic_store::write_step::replace; });
  EXPECT_EQ(atomic_store::write_with(path, "new END", keep).failed,
            atomic_store::write_step::replace);
  atomic_store::set_step_hook({});
  EXPECT_EQ(contents(path), "bad");
  EXPECT_FALSE(QFileInfo::exists(atomic_store::damaged_path(path)));
}
