#include "engine/core/atomic_store.h"

#include <gtest/gtest.h>

#include "support/test_files.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// A store whose good files end with "END".
QString ends_well(const QByteArray& data) {
  return data.endsWith("END") ? QString() : QStringLiteral("no END marker");
}

struct atomic_store_test : testing::Test {
  QTemporaryDir dir;
  QString path;
  void SetUp() override { path = dir.filePath("store/record.json"); }
};

}  // namespace

TEST_F(atomic_store_test, write_replaces_and_keeps_previous_good_file_as_backup) {
  ASSERT_EQ(atomic_store::write(path, "one END", true, ends_well), "");
  EXPECT_FALSE(QFileInfo::exists(path + ".bak"));  // nothing to back up yet
  ASSERT_EQ(atomic_store::write(path, "two END", true, ends_well), "");
  EXPECT_EQ(file_contents(path), "two END");
  EXPECT_EQ(file_contents(path + ".bak"), "one END");
  EXPECT_FALSE(QFileInfo::exists(path + ".tmp"));
  EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);

  ASSERT_EQ(atomic_store::write(path, "three END", false), "");
  EXPECT_EQ(file_contents(path), "three END");
  // Without keep_backup the backup is untouched.
  EXPECT_EQ(file_contents(path + ".bak"), "one END");
}

TEST_F(atomic_store_test, interrupted_writes_leave_the_old_file_readable) {
  ASSERT_EQ(atomic_store::write(path, "good END", true, ends_well), "");

  // Killed while writing the temporary file: the main file is untouched, .tmp is ignored.
  put_file(path + ".tmp", "half writ");
  QVariantMap r = atomic_store::read(path, atomic_store::DEFAULT_MAX_BYTES, ends_well);
  EXPECT_EQ(r.value("data").toByteArray(), "good END");
  EXPECT_FALSE(r.value("from_backup").toBool());

  // The next write simply overwrites the leftover.
  ASSERT_EQ(atomic_store::write(path, "newer END", true, ends_well), "");
  EXPECT_EQ(file_contents(path), "newer END");
  EXPECT_FALSE(QFileInfo::exists(path + ".tmp"));

  // Killed between the two renames: no main file, the previous one waits in .bak.
  ASSERT_TRUE(QFile::remove(path + ".bak"));
  ASSERT_TRUE(QFile::rename(path, path + ".bak"));
  put_file(path + ".tmp", "newest END");
  r = atomic_store::read(path, atomic_store::DEFAULT_MAX_BYTES, ends_well);
  EXPECT_EQ(r.value("data").toByteArray(), "newer END");
  EXPECT_TRUE(r.value("from_backup").toBool());
  EXPECT_EQ(r.value("file").toString(), path + ".bak");
}

TEST_F(atomic_store_test, damaged_or_oversized_main_file_falls_back_to_backup) {
  ASSERT_EQ(atomic_store::write(path, "first END", true, ends_well), "");
  ASSERT_EQ(atomic_store::write(path, "second END", true, ends_well), "");
  put_file(path, "second E");  // truncated on disk

  QVariantMap r = atomic_store::read(path, atomic_store::DEFAULT_MAX_BYTES, ends_well);
  EXPECT_EQ(r.value("data").toByteArray(), "first END");
  EXPECT_TRUE(r.value("from_backup").toBool());

  put_file(path, QByteArray(100, 'x') + "END");
  r = atomic_store::read(path, 50, ends_well);
  EXPECT_EQ(r.value("data").toByteArray(), "first END");

  // A damaged main file must not push the good backup out on the next save.
  put_file(path, "garbage");
  ASSERT_EQ(atomic_store::write(path, "third END", true, ends_well), "");
  EXPECT_EQ(file_contents(path + ".bak"), "first END");
  EXPECT_EQ(file_contents(path), "third END");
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
  put_file(dir.filePath("blocker"), "a file, not a folder");
  EXPECT_NE(atomic_store::write(dir.filePath("blocker/record.json"), "x"), "");
}

TEST_F(atomic_store_test, each_failed_step_is_reported_and_leaves_the_previous_files_in_place) {
  struct row {
    atomic_store::write_step step;
    const char* main_after;  // contents of the main file after the failed write
    const char* backup_after;
  };
  // The first good write leaves "one END" with no backup; the second "two END" over it.
  const row rows[] = {
      {atomic_store::write_step::folder, "two END", "one END"},
      {atomic_store::write_step::open, "two END", "one END"},
      {atomic_store::write_step::write, "two END", "one END"},
      {atomic_store::write_step::backup, "two END", "one END"},
      // The backup this write made is moved back, so the main file keeps its contents.
      {atomic_store::write_step::replace, "two END", "<missing>"},
      // Only the folder sync failed: the new contents are already in place.
      {atomic_store::write_step::sync, "three END", "two END"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(int(r.step));
    ASSERT_EQ(atomic_store::remove(path), "");
    ASSERT_EQ(atomic_store::write(path, "one END", true, ends_well), "");
    ASSERT_EQ(atomic_store::write(path, "two END", true, ends_well), "");
    atomic_store::set_fault_injector(
        [&r](atomic_store::write_step step, const QString&) { return step == r.step; });
    atomic_store::write_step failed = atomic_store::write_step::none;
    const QString why = atomic_store::write(path, "three END", true, ends_well,
                                            atomic_store::DEFAULT_MAX_BYTES, &failed);
    atomic_store::set_fault_injector({});
    EXPECT_NE(why, "");
    EXPECT_EQ(failed, r.step);
    EXPECT_EQ(file_contents(path), r.main_after);
    EXPECT_EQ(file_contents(path + ".bak"), r.backup_after);
    EXPECT_FALSE(QFileInfo::exists(path + ".tmp"));
  }
  atomic_store::write_step failed = atomic_store::write_step::open;
  EXPECT_EQ(atomic_store::write(path, "four END", true, ends_well, atomic_store::DEFAULT_MAX_BYTES,
                                &failed),
            "");
  EXPECT_EQ(failed, atomic_store::write_step::none);
}
