#include "engine/core/user_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

TEST(user_data, folder_follows_environment_and_exists) {
  const QString dir = qEnvironmentVariable("VANTOREL_DATA_DIR");
  ASSERT_FALSE(dir.isEmpty());
  EXPECT_EQ(user_data::folder(), QDir::cleanPath(dir));
  EXPECT_TRUE(QFileInfo(user_data::folder()).isDir());
  EXPECT_EQ(user_data::path("autosave.cfg"), QDir::cleanPath(dir) + "/autosave.cfg");
}
