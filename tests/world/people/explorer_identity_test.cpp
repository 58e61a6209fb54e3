// The player's identity: the character file read on start and written by the setters, the
// setters' own normalisation, test mode, and the look the avatar is dressed with.
#include <gtest/gtest.h>

#include <QFile>

#include "engine/core/launch_options.h"
#include "engine/render/label3d.h"
#include "people_fixture.h"
#include "world/animated_human.h"
#include "world/character_identities.h"
#include "world/character_profile.h"

namespace {

// Starts players against the character file at the default path and follows the identity into the
// player's fields, the avatar and back to disk. File and launch options are shared by the whole
// process, so both are set up before each test. start() sets the mode again before it builds the
// player, because starting is when the file is read. Setters are judged by the fields, by the
// avatar's badge or body, and by loading the file afresh; a file that is still absent shows that
// nothing was saved.
class ExplorerIdentity : public testing::Test {
 protected:
  void SetUp() override {
    QFile::remove(character_profile::default_path());
    set_test_mode(false);
  }
  // Leaves test mode on for whatever runs next in this process, as a player started without it
  // would use the real file.
  void TearDown() override { set_test_mode(true); }
  // Replaces the current options as a whole, so every option other than the mode returns to its
  // default.
  static void set_test_mode(bool on) {
    launch_options o;
    o.test_mode = on;
    launch_options::set_current(o);
  }
  // A player started the way the hub builds it (the fixture's start turns test mode on).
  explorer* start(people_fixture& f, bool test_mode) {
    set_test_mode(test_mode);
    auto* p = new explorer(&f.root);
    p->start(&f.space);
    // The fixture's own start is bypassed, so its player pointer has to be set by hand.
    f.player = p;
    return p;
  }
  // A missing label gives an empty text, which fails the comparison instead of crashing. The
  // avatar's visual must already exist.
  static QString badge(const explorer& p) {
    auto* text = qobject_cast<label3d*>(
        p.avatar->visual->find_path(QStringLiteral("ProfessionDetails/ProfessionBadgeText")));
    return text ? text->text() : QString();
  }
};

}  // namespace

TEST_F(ExplorerIdentity, NoFileGivesTheDefaults) {
  people_fixture f;
  explorer* p = start(f, false);
  EXPECT_EQ(p->character_name, QStringLiteral("Alex"));
  EXPECT_EQ(p->character_variant, QStringLiteral("male"));
  EXPECT_EQ(p->character_profession, QStringLiteral("doctor"));
  EXPECT_EQ(p->character_appearance, 0);
  EXPECT_EQ(badge(*p), QStringLiteral("Alex\nDoctor"));
  EXPECT_FALSE(QFile::exists(character_profile::default_path()));  // reading writes nothing
}

TEST_F(ExplorerIdentity, StartReadsADamagedFileWithItsClamps) {
  QFile file(character_profile::default_path());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "[character]\nvariant=\"robot\"\nprofession=\"explorer\"\n"
      "name=\"   Marguerite Oyelaran of the long name   \"\nappearance=42\n");
  file.close();
  people_fixture f;
  explorer* p = start(f, false);
  EXPECT_EQ(p->character_variant, QStringLiteral("male"));
  EXPECT_EQ(p->character_profession, QStringLiteral("software_developer"));
  // Trimmed first and then cut to 24 characters: "Marguerite Oyelaran of " takes 23, which leaves
  // room for one letter. Cutting first would have spent three places on the leading spaces.
  EXPECT_EQ(p->character_name, QStringLiteral("Marguerite Oyelaran of t"));
  EXPECT_EQ(p->character_appearance, 9);
  EXPECT_EQ(badge(*p),
            QStringLiteral("Marguerite Oyelaran of t\nIT & Computer Systems Specialist"));
}

TEST_F(ExplorerIdentity, TestModeNeitherReadsNorWrites) {
  character_profile saved;
  // Differs from the defaults, so a player that read the file would show up as Maya below.
  saved.name = QStringLiteral("Maya");
  saved.profession = QStringLiteral("botanist");
  ASSERT_EQ(saved.save(character_profile::default_path()), QString());
  people_fixture f;
  explorer* p = start(f, true);
  EXPECT_EQ(p->character_name, QStringLiteral("Alex"));
  p->set_character_identity(QStringLiteral("Nina"), QStringLiteral("teacher"));
  p->set_character_variant(QStringLiteral("female"));
  // Equality with the saved profile shows that neither setter touched the file.
  EXPECT_EQ(character_profile::load(character_profile::default_path()), saved);
}

TEST_F(ExplorerIdentity, SetIdentityNormalisesSavesAndKeepsAppearanceWithProfession) {
  people_fixture f;
  explorer* p = start(f, false);
  // The setter is stricter than the file, where the same legacy id is converted to
  // software_developer. A refused profession stops the whole call, so the valid name is not saved
  // either.
  p->set_character_identity(QStringLiteral("Ada"), QStringLiteral("explorer"));  // legacy: refused
  p->set_character_identity(QStringLiteral("Ada"), QStringLiteral("pilot"));
  EXPECT_EQ(p->character_profession, QStringLiteral("doctor"));
  EXPECT_FALSE(QFile::exists(character_profile::default_path()));

  p->set_character_identity(QStringLiteral("   "), QStringLiteral("geologist"));
  EXPECT_EQ(p->character_name, QStringLiteral("Alex"));
  EXPECT_EQ(p->character_profession, QStringLiteral("geologist"));
  EXPECT_EQ(p->character_appearance, 6);  // follows the profession
  EXPECT_EQ(p->avatar->profession_id, QStringLiteral("geologist"));
  EXPECT_EQ(badge(*p), QStringLiteral("Alex\nGeologist"));

  p->set_character_identity(QStringLiteral("  Philippa Stroud-Keane-Moore  "),
                            QStringLiteral("astronomer"));
  EXPECT_EQ(p->character_name, QStringLiteral("Philippa Stroud-Keane-Mo"));
  EXPECT_EQ(p->character_appearance, 5);
  // Loaded afresh, so this compares what was written and not what the player holds in memory. The
  // variant was never set and is saved with its default.
  const character_profile on_disk = character_profile::load(character_profile::default_path());
  EXPECT_EQ(on_disk.name, p->character_name);
  EXPECT_EQ(on_disk.profession, QStringLiteral("astronomer"));
  EXPECT_EQ(on_disk.appearance, 5);
  EXPECT_EQ(on_disk.variant, QStringLiteral("male"));

  // A second player reads back what the first wrote.
  people_fixture g;
  explorer* q = start(g, false);
  // The first player is still alive here, so both can be compared directly.
  EXPECT_EQ(q->character_name, p->character_name);
  EXPECT_EQ(q->character_profession, QStringLiteral("astronomer"));
  EXPECT_EQ(q->character_appearance, 5);
}

TEST_F(ExplorerIdentity, SetVariantChecksAndRebuildsTheBody) {
  people_fixture f;
  explorer* p = start(f, false);
  // A refused variant must leave the player unchanged and must not create a file.
  p->set_character_variant(QStringLiteral("robot"));
  EXPECT_EQ(p->character_variant, QStringLiteral("male"));
  EXPECT_FALSE(QFile::exists(character_profile::default_path()));
  QPointer<node3d> old = p->avatar->visual;
  p->set_character_variant(QStringLiteral("female"));
  EXPECT_EQ(p->avatar->model_variant, QStringLiteral("female"));
  // A change of variant needs a new visual, so pointers into the old body are no longer usable.
  EXPECT_NE(p->avatar->visual.data(), old.data());
  EXPECT_EQ(p->avatar->identity.value("hairstyle").toString(), QStringLiteral("bun"));
  EXPECT_EQ(character_profile::load(character_profile::default_path()).variant,
            QStringLiteral("female"));
}

TEST_F(ExplorerIdentity, ApplyProfileNormalisesWithoutSaving) {
  people_fixture f;
  explorer* p = start(f, false);
  // Unlike the identity setter, this accepts the legacy id and converts it. The appearance given
  // is kept and clamped, 15 to 9, instead of being derived from the profession.
  p->apply_character_profile(
      {{"name", "  Lin  "}, {"variant", "dragon"}, {"profession", "athlete"}, {"appearance", 15}});
  EXPECT_EQ(p->character_name, QStringLiteral("Lin"));
  EXPECT_EQ(p->character_variant, QStringLiteral("male"));
  EXPECT_EQ(p->character_profession, QStringLiteral("environmental_specialist"));
  EXPECT_EQ(p->character_appearance, 9);
  EXPECT_EQ(p->avatar->profession_id, QStringLiteral("environmental_specialist"));
  EXPECT_FALSE(QFile::exists(character_profile::default_path()));
}

TEST_F(ExplorerIdentity, AppearanceBorrowsTheVisitorOfTheProfession) {
  people_fixture f;
  explorer* p = start(f, true);
  p->apply_character_profile(
      {{"name", "Ben"}, {"variant", "female"}, {"profession", "doctor"}, {"appearance", 0}});
  const QVariantMap look = p->player_appearance();
  // The doctor's look comes from row 4 although the appearance is 0: the appearance number is not
  // an index into the visitors.
  const QVariantMap& amara = character_identities::VISITORS[4];
  EXPECT_EQ(look.value("skin"), amara.value("skin"));
  EXPECT_EQ(look.value("face_width"), amara.value("face_width"));
  // Only the look is borrowed; name and appearance index remain the player's own.
  EXPECT_EQ(look.value("name").toString(), QStringLiteral("Ben"));
  EXPECT_EQ(look.value("appearance_index").toInt(), 0);
  EXPECT_EQ(look.value("hairstyle").toString(), QStringLiteral("bun"));
  // Guards the row used above: if the visitors were reordered, the comparisons would be made with
  // another person.
  EXPECT_EQ(character_identities::VISITORS[4].value("name").toString(), QStringLiteral("Amara"));
}

TEST_F(ExplorerIdentity, SeatedAvatarIsReposedAfterARebuild) {
  people_fixture f;
  explorer* p = start(f, true);
  p->enabled = true;
  p->sit_at({0.0f, 0.0f, 2.0f}, 0.0f);
  // Changing the identity replaces the visual while the player is seated. The new one must be
  // given the seated offset and joint angles again, or the body would stand up in the seat.
  p->set_character_identity(QStringLiteral("Sam"), QStringLiteral("engineer"));
  ASSERT_TRUE(p->avatar->visual);
  EXPECT_TRUE((p->avatar->visual->position() - p->seated_offset).length() < 1e-4f);
  // The hip is at a right angle with no frame step in between, so the pose is applied at once and
  // not eased in.
  EXPECT_NEAR(p->avatar->joint_angles("hip1").x(), -M_PI / 2, 1e-4);
}
