#include "engine/core/atomic_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
};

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
  atomic_store::set_step_hook([](atomic_store::write_step s) { return s != atomic_store::write_step::replace; });
  EXPECT_EQ(atomic_store::write_with(path, "new END", keep).failed, atomic_store::write_step::replace);
  atomic_store::set_step_hook({});
  EXPECT_EQ(contents(path), "bad");
  EXPECT_FALSE(QFileInfo::exists(atomic_store::damaged_path(path)));
}
