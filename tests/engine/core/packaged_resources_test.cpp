/*
 * Tests file lookup across an ordered list of root folders, and a registry that builds scenes by
 * path. The fixture writes files into two scratch roots and one folder outside them, and names the
 * roots through an environment variable that is read again for each test. Lookups must take the
 * first root that has the file and never leave the roots.
 */
#include "engine/core/packaged_resources.h"
#include "engine/core/scene_registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Returns void because ASSERT_TRUE requires it; a failed open leaves this helper only, not its
// caller.
void put(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

// Points the resource roots at two scratch folders for one test.
struct packaged_resources_test : testing::Test {
  QTemporaryDir first, second, outside;
  QByteArray saved;
  void SetUp() override {
    saved = qgetenv("VANTOREL_RESOURCE_DIRS");
    qputenv("VANTOREL_RESOURCE_DIRS", (first.path() + ":" + second.path()).toUtf8());
    put(first.filePath("assets/shared.txt"), "first");
    put(second.filePath("assets/shared.txt"), "second");
    put(second.filePath("assets/only_second.txt"), "only");
    put(outside.filePath("secret.txt"), "secret");
  }
  // Later tests look up files through the same variable, and the scratch folders are deleted with
  // the fixture.
  void TearDown() override { qputenv("VANTOREL_RESOURCE_DIRS", saved); }
};

}  // namespace

TEST_F(packaged_resources_test, first_root_wins_and_reads_are_capped) {
  EXPECT_EQ(packaged_resources::roots(), (QStringList{first.path(), second.path()}));
  EXPECT_EQ(packaged_resources::read("assets/shared.txt").value("data").toByteArray(), "first");
  EXPECT_EQ(packaged_resources::read("assets/only_second.txt").value("data").toByteArray(), "only");
  // "first" is five bytes, so a cap of 3 gives an error, not a shortened read.
  EXPECT_TRUE(packaged_resources::read("assets/shared.txt", 3).contains("error"));
  EXPECT_TRUE(packaged_resources::read("assets/none.txt").contains("error"));
  EXPECT_FALSE(packaged_resources::exists("assets"));  // a folder is not a file
  // Lists of both roots are merged and sorted, with the shared name once.
  EXPECT_EQ(packaged_resources::list("assets"), (QStringList{"only_second.txt", "shared.txt"}));
}

TEST_F(packaged_resources_test, paths_leaving_the_roots_are_refused) {
  // The scratch folders are siblings, so climbing out of a root and into outside reaches a file
  // that exists; it is refused for its path, not for being absent.
  const QString escape = "assets/../../" + QFileInfo(outside.path()).fileName() + "/secret.txt";
  for (const QString& bad : {escape, outside.filePath("secret.txt"), QString("../secret.txt"),
                             QString("assets//shared.txt"), QString("./assets/shared.txt"),
                             QString("assets\\shared.txt"), QString("")}) {
    EXPECT_FALSE(packaged_resources::is_valid_path(bad)) << bad.toStdString();
    EXPECT_TRUE(packaged_resources::read(bad).contains("error")) << bad.toStdString();
  }
  // A link inside a root that points out of it is refused as well.
  ASSERT_TRUE(QFile::link(outside.filePath("secret.txt"), first.filePath("assets/link.txt")));
  // The path itself is well formed, so find has to look at where the link leads.
  EXPECT_TRUE(packaged_resources::find("assets/link.txt").isEmpty());
}

TEST(packaged_resources, test_runner_roots_hold_the_source_tree) {
  // The runner points the roots at the build's generated folder and the source tree.
  EXPECT_TRUE(packaged_resources::exists("tests/engine/core/CMakeLists.txt"));
}

TEST(scene_registry, factories_by_path) {
  int built = 0;
  // The factory captures a local by reference, so it must be removed before the test returns.
  scene_registry::add("scenes/test_scene", [&]() -> QObject* {
    ++built;
    auto* o = new QObject;
    o->setObjectName("test_scene");
    return o;
  });
  EXPECT_TRUE(scene_registry::contains("scenes/test_scene"));
  EXPECT_TRUE(scene_registry::paths().contains("scenes/test_scene"));
  // The caller owns what create returns.
  std::unique_ptr<QObject> scene(scene_registry::create("scenes/test_scene"));
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->objectName(), "test_scene");
  // Asking for contains and paths built nothing; only create ran the factory.
  EXPECT_EQ(built, 1);
  EXPECT_EQ(scene_registry::create("scenes/unknown"), nullptr);
  scene_registry::remove("scenes/test_scene");
  EXPECT_FALSE(scene_registry::contains("scenes/test_scene"));
}
