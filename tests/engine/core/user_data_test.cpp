#include "engine/core/user_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

TEST(user_data, folder_follows_environment_and_exists) {
  const QString dir = qEnvironmentVariable("VANTOREL_DATA_DIR");
  ASSERT_FALSE(dir.isEmpty());
  EXPECT_EQ(user_data::folder(), QDir::cleanPath(dir));
  EXPECT_TRUE(QFileInfo(user_data::folder()).isDir());
  EXPECT_EQ(user_data::path("autosave.cfg"), QDir::cleanPath(dir) + "/autosave.cfg");
}

// The data folder holds chat history and account keys: made for the user alone, whatever the
// umask (it used to follow it, 0755 here).
TEST(user_data, a_missing_folder_is_created_owner_only) {
  const QByteArray saved = qgetenv("VANTOREL_DATA_DIR");
  QTemporaryDir dir;
  const QString fresh = dir.filePath("share/vantorel");
  qputenv("VANTOREL_DATA_DIR", fresh.toUtf8());
  const mode_t old_mask = ::umask(022);
  const QString made = user_data::folder();
  ::umask(old_mask);
  qputenv("VANTOREL_DATA_DIR", saved);
  ASSERT_EQ(made, fresh);
  for (const QString& folder : {dir.filePath("share"), fresh}) {
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << folder.toStdString();
  }
}
