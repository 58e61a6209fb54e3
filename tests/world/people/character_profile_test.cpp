// The character file: round trip, defaults and every damaged value clamped or replaced.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "engine/core/config_file.h"
#include "world/character_profile.h"

namespace {

// Feeds raw text, saved files and maps to character_profile and checks that a whole profile with
// every value in range comes out. This helper writes the text as the only file of a fresh folder,
// so no backup from an earlier save can supply the values. The folder is removed on return, after
// the profile has been loaded. The round-trip and backup tests keep one folder across several
// calls, because there the result depends on what earlier saves left behind.
character_profile read_text(const QByteArray& text) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("player_character.cfg"));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
  f.close();
  return character_profile::load(path);
}

}  // namespace

TEST(CharacterProfile, RoundTripKeepsEveryValue) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("player_character.cfg"));
  character_profile p;
  p.variant = QStringLiteral("female");
  p.profession = QStringLiteral("environmental_specialist");
  // Quotes inside a quoted value and letters outside ASCII must both survive writing and parsing.
  p.name = QStringLiteral("Zoë \"Z\" Ångström");
  p.appearance = 9;
  // save() returns an error text, and an empty one means success.
  ASSERT_EQ(p.save(path), QString());
  EXPECT_EQ(character_profile::load(path), p);

  // The file holds exactly the four keys of the one section.
  config_file file;
  ASSERT_FALSE(file.load(path).contains(QStringLiteral("error")));
  EXPECT_EQ(file.sections(), QStringList{QStringLiteral("character")});
  QStringList keys = file.section_keys(QStringLiteral("character"));
  // Sorted because only the set of keys matters here, not their order in the file.
  keys.sort();
  EXPECT_EQ(keys, (QStringList{"appearance", "name", "profession", "variant"}));
}

TEST(CharacterProfile, MissingOrUnreadableFileGivesDefaults) {
  const character_profile defaults;
  EXPECT_EQ(defaults.name, QStringLiteral("Alex"));
  EXPECT_EQ(defaults.variant, QStringLiteral("male"));
  EXPECT_EQ(defaults.profession, QStringLiteral("doctor"));
  EXPECT_EQ(defaults.appearance, 0);
  QTemporaryDir dir;
  EXPECT_EQ(character_profile::load(dir.filePath(QStringLiteral("none.cfg"))), defaults);
  EXPECT_EQ(read_text("this is [not a config file"), defaults);
  // This file parses well, but its name belongs to another section and must not leak into the
  // profile.
  EXPECT_EQ(read_text("[other]\nname=\"Maya\"\n"), defaults);
}

struct damaged_case {
  // Also becomes the test's name, so it must differ from the other labels even after the
  // replacement of characters below.
  const char* label;
  const char* lines;  // lines of the [character] section
  const char* variant;
  const char* profession;
  const char* name;
  int appearance;
};

class CharacterProfileDamaged : public testing::TestWithParam<damaged_case> {};

TEST_P(CharacterProfileDamaged, ReadsAsDocumented) {
  const damaged_case& c = GetParam();
  // The header is added here. A row with no lines thus tests a section without keys, which gives
  // the defaults because there is no backup.
  const character_profile p = read_text(QByteArray("[character]\n") + c.lines);
  EXPECT_EQ(p.variant, QString::fromUtf8(c.variant)) << c.label;
  EXPECT_EQ(p.profession, QString::fromUtf8(c.profession)) << c.label;
  EXPECT_EQ(p.name, QString::fromUtf8(c.name)) << c.label;
  EXPECT_EQ(p.appearance, c.appearance) << c.label;
}

// Wrong types fall back to the default, while numbers out of range are clamped to 0..9: 42 gives 9
// and -3 gives 0, but a quoted 5 is text and gives 0. 4.0 is whole and gives 4; 2.5 is not and
// gives 0. 1e300 has to be limited before it becomes an int, since that conversion is undefined
// out of range, and nan needs its own case because it fails every comparison. Names are trimmed
// and cut to 24 characters: the 30 letters end at X. Profession ids are case sensitive.
INSTANTIATE_TEST_SUITE_P(
    Table, CharacterProfileDamaged,
    testing::Values(
        damaged_case{"empty section", "", "male", "doctor", "Alex", 0},
        damaged_case{"appearance above", "appearance=42\n", "male", "doctor", "Alex", 9},
        damaged_case{"appearance below", "appearance=-3\n", "male", "doctor", "Alex", 0},
        damaged_case{"appearance text", "appearance=\"5\"\n", "male", "doctor", "Alex", 0},
        damaged_case{"appearance fraction", "appearance=2.5\n", "male", "doctor", "Alex", 0},
        damaged_case{"appearance integral real", "appearance=4.0\n", "male", "doctor", "Alex", 4},
        damaged_case{"appearance huge", "appearance=1e300\n", "male", "doctor", "Alex", 9},
        damaged_case{"appearance nan", "appearance=nan\n", "male", "doctor", "Alex", 0},
        damaged_case{"variant unknown", "variant=\"robot\"\n", "male", "doctor", "Alex", 0},
        damaged_case{"variant not text", "variant=7\n", "male", "doctor", "Alex", 0},
        damaged_case{"variant female", "variant=\"female\"\n", "female", "doctor", "Alex", 0},
        damaged_case{"legacy explorer", "profession=\"explorer\"\n", "male", "software_developer",
                     "Alex", 0},
        damaged_case{"legacy athlete", "profession=\"athlete\"\n", "male",
                     "environmental_specialist", "Alex", 0},
        damaged_case{"profession case", "profession=\"Teacher\"\n", "male", "doctor", "Alex", 0},
        damaged_case{"profession list", "profession=[\"teacher\"]\n", "male", "doctor", "Alex", 0},
        damaged_case{"name blank", "name=\"   \"\n", "male", "doctor", "Alex", 0},
        damaged_case{"name padded", "name=\"  Ada  \"\n", "male", "doctor", "Ada", 0},
        damaged_case{"name long", "name=\"ABCDEFGHIJKLMNOPQRSTUVWXYZabcd\"\n", "male", "doctor",
                     "ABCDEFGHIJKLMNOPQRSTUVWX", 0},
        damaged_case{"name not text", "name=12\n", "male", "doctor", "Alex", 0},
        damaged_case{"partly filled", "name=\"Maya\"\nprofession=\"botanist\"\n", "male",
                     "botanist", "Maya", 0}),
    [](const testing::TestParamInfo<damaged_case>& row) {
      std::string s = row.param.label;
      // GoogleTest does not accept spaces in these names, so "name long" becomes "name_long". The
      // cast is needed because isalnum() is undefined for negative char values.
      for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

TEST(CharacterProfile, DictionaryIsNormalisedLikeTheFile) {
  QVariantMap m{
      {"name", "  "}, {"variant", "robot"}, {"profession", "explorer"}, {"appearance", 77}};
  const character_profile p = character_profile::from_map(m);
  EXPECT_EQ(p.name, QStringLiteral("Alex"));
  EXPECT_EQ(p.variant, QStringLiteral("male"));
  EXPECT_EQ(p.profession, QStringLiteral("software_developer"));
  EXPECT_EQ(p.appearance, 9);
  // A normalised profile must pass through its own map unchanged.
  EXPECT_EQ(character_profile::from_map(p.to_map()), p);
}

// One damaged byte used to reset the whole profile, and the next save made the loss
// permanent. Now the previous good file is kept as the backup, a damaged or empty file falls
// back to it and never replaces it, and a profile saved after such a load is whole again.
TEST(CharacterProfile, DamagedFileFallsBackToTheBackupAndNeverReplacesIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("player_character.cfg"));
  character_profile maya;
  maya.variant = QStringLiteral("female");
  maya.profession = QStringLiteral("botanist");
  maya.name = QStringLiteral("Maya");
  maya.appearance = 3;
  ASSERT_EQ(maya.save(path), QString());
  // The first save has no earlier file to keep; the second turns that one into the backup.
  ASSERT_EQ(maya.save(path), QString());  // the backup holds her too
  QFile main_file(path);
  ASSERT_TRUE(main_file.open(QIODevice::ReadOnly));
  const QByteArray good = main_file.readAll();
  main_file.close();

  struct damage {
    const char* label;
    QByteArray text;
  };
  QByteArray quote_lost = good;
  // The byte before the name is its opening quote.
  quote_lost[quote_lost.indexOf("Maya") - 1] = 'x';
  QByteArray bad_utf8 = good;
  // 0xff occurs nowhere in valid UTF-8, so this single byte spoils the text without changing its
  // length.
  bad_utf8[bad_utf8.indexOf("botanist")] = char(0xff);
  // The last and the header-only case are well-formed files. They hold no character keys, so they
  // too must count as damaged, or the defaults would win over the backup.
  const damage cases[] = {
      {"quote lost", quote_lost},
      {"invalid UTF-8", bad_utf8},
      {"empty", ""},
      {"header only", "[character]\n"},
      {"zeros", QByteArray(good.size(), '\0')},
      {"other section only", "[music]\nvolume_db=0\n"},
  };
  for (const damage& c : cases) {
    ASSERT_TRUE(main_file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    main_file.write(c.text);
    main_file.close();
    const character_profile loaded = character_profile::load(path);
    // A result equal to the defaults would mean that the backup was not consulted.
    EXPECT_EQ(loaded, maya) << c.label;
    // The game saves what it loaded: both copies are good afterwards.
    ASSERT_EQ(loaded.save(path), QString()) << c.label;
    EXPECT_EQ(character_profile::load(path), maya) << c.label;
    // With the main file gone only the backup can answer, which shows that the save above did not
    // overwrite it with the damaged text.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(character_profile::load(path), maya) << c.label;  // from the backup alone
    // Puts the main file back, so that the next case again damages a file with a good backup
    // behind it.
    ASSERT_EQ(maya.save(path), QString());
  }
}

// With no good copy at all (a single file, damaged), the lines that still read are kept key by
// key, as the file's promise says: a damaged file still gives a whole profile.
TEST(CharacterProfile, DamagedSingleFileKeepsTheKeysThatStillRead) {
  // A broken line costs only its own key: the lost quote resets the name to Alex, but appearance=3
  // on the next line still counts. Keys below an unreadable header are accepted, whereas those
  // below a readable header of another section are not, so "Tune" is ignored. In the cut file the
  // keys after the cut take their defaults.
  const struct {
    const char* label;
    QByteArray text;
    const char* variant;
    const char* profession;
    const char* name;
    int appearance;
  } cases[] = {
      {"name quote lost",
       "[character]\nvariant=\"female\"\nprofession=\"botanist\"\nname=\"Maya\nappearance=3\n",
       "female", "botanist", "Alex", 3},
      {"bad byte in the profession",
       "[character]\nvariant=\"female\"\nprofession=\"bot\xff" "nist\"\nname=\"Maya\"\nappearance=3\n",
       "female", "doctor", "Maya", 3},
      {"damaged header",
       "[chara\x01ter]\nvariant=\"female\"\nname=\"Maya\"\nappearance=3\n", "female", "doctor",
       "Maya", 3},
      {"cut in the middle", "[character]\nvariant=\"female\"\nprofession=\"bota", "female",
       "doctor", "Alex", 0},
      {"keys of another section", "[music]\nname=\"Tune\"\n[character\nname=\"Maya\n", "male",
       "doctor", "Alex", 0},
  };
  for (const auto& c : cases) {
    const character_profile p = read_text(c.text);
    EXPECT_EQ(p.variant, QString::fromUtf8(c.variant)) << c.label;
    EXPECT_EQ(p.profession, QString::fromUtf8(c.profession)) << c.label;
    EXPECT_EQ(p.name, QString::fromUtf8(c.name)) << c.label;
    EXPECT_EQ(p.appearance, c.appearance) << c.label;
  }
}
