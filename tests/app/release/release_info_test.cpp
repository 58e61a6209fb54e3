// The About text: its parts in order, the credits and licences of what the game ships read from
// the packaged files, and what it says when those files are missing.
#include <gtest/gtest.h>

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include "app/maker_site.h"
#include "app/release_info.h"
#include "engine/core/config_file.h"
#include "engine/core/packaged_resources.h"

namespace {

// Packaged resources come from `folder` alone while it lives.
struct resource_root {
  // A member's initialiser runs before the constructor's body, so this reads the old value before
  // the line below replaces it.
  QByteArray saved = qgetenv("VANTOREL_RESOURCE_DIRS");
  // The environment belongs to the whole process, so every lookup made while this object lives
  // sees the folder. Keep the object in the smallest scope that needs it.
  explicit resource_root(const QString& folder) { qputenv("VANTOREL_RESOURCE_DIRS", folder.toUtf8()); }
  ~resource_root() { qputenv("VANTOREL_RESOURCE_DIRS", saved); }
};

// Parent folders are made first because QFile doesn't create them. The file is closed, and so
// flushed, when f goes out of scope at the end. A failed assert leaves this helper but not the
// test that called it.
void put(const QString& path, const QByteArray& text) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

}  // namespace

TEST(release_info, the_shipped_about_text_credits_every_component) {
  const QStringList parts = release_info::notice_parts();
  // Guards the fixed indexes 0 to 5 used below, since reading past the end of a list is undefined.
  ASSERT_GT(parts.size(), 10);
  // Two neighbouring literals are joined by the compiler, so VANTOREL_APP_VERSION has to be a
  // string literal.
  EXPECT_EQ(parts[0], "Vantorel " VANTOREL_APP_VERSION);
  EXPECT_EQ(parts[1].count('\n'), 2) << "three lines: maker, address, support";
  EXPECT_TRUE(parts[1].contains(maker_site::origin()));
  EXPECT_TRUE(parts[1].contains("Dovrin"));
  EXPECT_TRUE(parts[2].contains("access key")) << parts[2].toStdString();
  EXPECT_TRUE(parts[2].contains("update checks"));
  EXPECT_EQ(parts[3], release_info::DISCLAIMER);
  // The minor version is left open, so that a Qt 6 update doesn't break the test.
  EXPECT_TRUE(parts[4].startsWith("Platform: Qt 6.")) << parts[4].toStdString();
  EXPECT_TRUE(parts[5].contains("GNU Lesser General Public License")) << "the platform's own licence";
  const QString text = release_info::notice_text();
  // Parts are joined by a blank line, and a part may hold blank lines of its own, so the text
  // can't be split back into its parts. Checks on position use the list, checks on wording use the
  // text.
  EXPECT_EQ(text, parts.join("\n\n"));

  // Our own assets' credit texts, each after its file name.
  for (const QString& path : release_info::CREDIT_FILES) {
    // A credit file that isn't packaged is skipped, so this loop would pass with none at all. That
    // is why the music's credit is asked for by name after it.
    if (!packaged_resources::exists(path)) continue;
    EXPECT_TRUE(text.contains(path + "\n")) << path.toStdString();
  }
  EXPECT_TRUE(text.contains("assets/music/PROVENANCE.md\n")) << "the built-in music's credit";

  // Every component we ship, each with credits and a licence whose full text follows.
  for (const char* name : {"Qt 6", "Bullet Physics", "OpenXR loader", "muparser", "TinyGLTF",
                           "JSON for Modern C++", "GStreamer", "DejaVu fonts"})
    EXPECT_TRUE(text.contains(name)) << name;
  // The names above are a fixed minimum. From here the packaged table itself is walked, so a
  // component added to it later is checked without touching this test.
  config_file table;
  ASSERT_TRUE(table.load(packaged_resources::find(release_info::COMPONENTS)).value("error").toString().isEmpty());
  // Ids that have an entry in the licence list. Each licence named by a component's piece must be
  // among them, or its text could not follow.
  QSet<QString> listed;
  for (const QVariant& l : table.get_value("licenses", "list").toList()) listed << l.toMap().value("id").toString();
  for (const QVariant& c : table.get_value("components", "list").toList()) {
    const QVariantMap component = c.toMap();
    // On a list, contains compares whole entries, so the name must stand as a part of its own and
    // not merely occur in some sentence.
    EXPECT_TRUE(parts.contains(component.value("name").toString()));
    for (const QVariant& piece : component.value("pieces").toList()) {
      const QString id = piece.toMap().value("license").toString();
      EXPECT_TRUE(listed.contains(id)) << "no text for " << id.toStdString();
      EXPECT_TRUE(text.contains("License: " + id));
    }
  }
  // Phrases from the bodies of the licences show that the full texts were read, where the ids
  // checked above would also appear without them.
  EXPECT_TRUE(text.contains("GNU LESSER GENERAL PUBLIC LICENSE"));
  EXPECT_TRUE(text.contains("Apache License"));
  EXPECT_TRUE(text.contains("Permission is hereby granted, free of charge"));
  EXPECT_FALSE(text.contains(release_info::MISSING_LICENSE)) << "every licence text is packaged";
}

// The files are small ones written for this test, so each part can be compared word for word,
// including records of the wrong shape and licences without a text.
TEST(release_info, missing_files_are_left_out_or_named_as_missing) {
  QTemporaryDir dir;
  put(dir.filePath("assets/licenses/platform.txt"), "The platform's\nnotice.\n");
  put(dir.filePath("assets/music/PROVENANCE.md"),
      "Music <b>made</b>\nhere.\n\n- one item\n  carried on\n- two\n\n| a | b |\n| c | d |\n");
  put(dir.filePath("assets/licenses/HERE.txt"), "The full text.\n");
  // One component with two pieces, followed by two entries that aren't usable records: a name that
  // is a number, and a bare string. Neither may add a part. Of the three licences only the first
  // has a file to read.
  put(dir.filePath("assets/licenses/components.cfg"), R"([components]
list=[{"name": "Widget kit <i>", "pieces": [{"credit": ["Copyright A", "Copyright B"], "license": "HERE-1.0"},
                                             {"credit": ["Copyright C"], "license": "GONE-2.0"}]},
      {"name": 5}, "not a record"]
[licenses]
list=[{"id": "HERE-1.0", "name": "Here licence", "file": "assets/licenses/HERE.txt"},
      {"id": "GONE-2.0", "name": "Gone licence", "file": "assets/licenses/GONE.txt"},
      {"id": "ESCAPE", "name": "Escape licence", "file": "../../etc/passwd"}]
)");
  {
    // The inner block ends this override before the second one below begins, so each restores the
    // value it found.
    resource_root root(dir.path());
    const QStringList parts = release_info::notice_parts();
    // Five fixed parts, the platform's notice, the music credit, the component's name, its two
    // pieces and three licences: 5 + 1 + 1 + 1 + 2 + 3 = 13. The assert protects the indexes that
    // follow.
    ASSERT_EQ(parts.size(), 13) << parts.join("\n|\n").toStdString();
    EXPECT_EQ(parts[5], "The platform's notice.") << "a paragraph's lines are joined";
    EXPECT_EQ(parts[6], "assets/music/PROVENANCE.md\nMusic <b>made</b> here.\n\n- one item carried on\n- two\n\n"
                        "| a | b |\n| c | d |")
        << "plain text as written; list items and table rows keep their lines";
    EXPECT_EQ(parts[7], "Widget kit <i>");
    // The credit lines of one piece come first, one to a line, and its licence id closes the part.
    EXPECT_EQ(parts[8], "Copyright A\nCopyright B\nLicense: HERE-1.0");
    EXPECT_EQ(parts[9], "Copyright C\nLicense: GONE-2.0");
    EXPECT_EQ(parts[10], "Here licence (HERE-1.0)\nThe full text.");
    // A licence whose file is missing keeps its heading and says so, so a gap is visible to the
    // reader instead of being dropped.
    EXPECT_EQ(parts[11], "Gone licence (GONE-2.0)\n" + release_info::MISSING_LICENSE);
    EXPECT_EQ(parts[12], "Escape licence (ESCAPE)\n" + release_info::MISSING_LICENSE)
        << "a path leaving the packaged folders is never read";
  }
  // Declared before root and so destroyed after it: the environment is put back before the folder
  // is removed.
  QTemporaryDir empty;
  resource_root root(empty.path());
  const QStringList parts = release_info::notice_parts();
  // These five are written without any packaged file. A missing credit file leaves no heading
  // behind, as the exact count shows.
  ASSERT_EQ(parts.size(), 5) << "with nothing packaged: name, publisher, privacy, disclaimer, platform";
  EXPECT_EQ(parts[3], release_info::DISCLAIMER);
}
