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

struct atomic_store_test : testing::Test {
  QTemporaryDir dir;
  QString path;
  void SetUp() override { path = dir.filePath("store/record.json"); }
  void TearDown() override { atomic_store::set_fault_injector({}); }
};

// Makes one step of every following write fail with `error_number`.
void fail_step(atomic_store::write_step failing, int error_number) {
  atomic_store::set_fault_injector(
      [=](atomic_store::write_step step) { return step == failing ? error_number : 0; });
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

// Each step that can fail reports how far the write got; only a failed folder sync comes after
// the new file is in place, and it is told apart from a write that left the old file.
TEST_F(atomic_store_test, failed_steps_report_whether_the_file_was_replaced) {
  using atomic_store::write_status;
  using atomic_store::write_step;
  const struct {
    write_step step;
    write_status status;
    const char* on_disk;
    const char* backup;
  } cases[] = {
      {write_step::create_folder, write_status::not_written, "old END", "older END"},
      {write_step::create_temporary, write_status::not_written, "old END", "older END"},
      {write_step::write_temporary, write_status::not_written, "old END", "older END"},
      {write_step::sync_temporary, write_status::not_written, "old END", "older END"},
      {write_step::keep_backup, write_status::not_written, "old END", "older END"},
      // The current file had become the backup; it is put back in place.
      {write_step::replace, write_status::not_written, "old END", "<missing>"},
      {write_step::sync_folder, write_status::saved_not_durable, "new END", "old END"},
  };
  for (const auto& c : cases) {
    atomic_store::set_fault_injector({});
    ASSERT_EQ(atomic_store::remove(path), "");
    ASSERT_EQ(atomic_store::write(path, "older END", true, ends_well), "");
    ASSERT_EQ(atomic_store::write(path, "old END", true, ends_well), "");
    fail_step(c.step, ENOSPC);
    const atomic_store::write_report r =
        atomic_store::write_detailed(path, "new END", true, ends_well);
    const int step = int(c.step);
    EXPECT_EQ(r.status, c.status) << step;
    EXPECT_EQ(r.failed_step, c.step) << step;
    EXPECT_EQ(r.error_number, ENOSPC) << step;
    EXPECT_FALSE(r.message.isEmpty()) << step;
    EXPECT_EQ(contents(path), c.on_disk) << step;
    EXPECT_FALSE(QFileInfo::exists(path + ".tmp")) << step;
    EXPECT_EQ(contents(path + ".bak"), c.backup) << step;
    // The plain form: a text only when the old file is still in place.
    atomic_store::set_fault_injector({});
    ASSERT_EQ(atomic_store::write(path, "old END", false), "");
    fail_step(c.step, ENOSPC);
    EXPECT_EQ(atomic_store::write(path, "new END", true, ends_well).isEmpty(),
              c.status == write_status::saved_not_durable)
        << step;
  }
  atomic_store::set_fault_injector({});
  const atomic_store::write_report ok = atomic_store::write_detailed(path, "fine END");
  EXPECT_EQ(ok.status, write_status::saved);
  EXPECT_EQ(ok.message, "");
}
