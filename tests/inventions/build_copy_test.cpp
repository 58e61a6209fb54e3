// The BuildDraft checks and the build copy file: a round trip, a table of drafts the screen
// refuses, and a table of damaged copies with what the player reads.
#include <gtest/gtest.h>

#include "inventions/build_copy.h"
#include "inventions/build_draft.h"
#include "inventions_test_support.h"

using namespace inventions_test;

namespace {

using verdict = build_draft::verdict;

// Only two of the car's seven pieces are placed, and the Motor mixes doubles with a whole number.
// The valid verdict below therefore shows that a layout may be partial and that either number type
// is taken.
QVariantMap car_draft() {
  return {{"mode", "car"},
          {"layout", QVariantMap{{"Body", QVariantList{0.0, 0.65, 0.0}},
                                 {"Motor", QVariantList{-1.5, 1, 2.8}}}},
          {"code", ""},
          {"formula", ""},
          {"formula_kind", 0},
          {"speed", 2.0},
          {"time", 3.0}};
}

// It has no code key, so a valid verdict shows that formulas mode does not require one. Its time
// of 10 sits on the upper limit of the allowed range, since 10.5 is refused for the speed.
QVariantMap formula_draft() {
  return {{"mode", "formulas"},
          {"layout", QVariantMap{}},
          {"formula", "speed * time"},
          {"formula_kind", 1},
          {"speed", 2.5},
          {"time", 10}};
}

// The draft is taken by value, so changing it leaves the caller's map alone and many rows can
// start from the same car or formula draft. An existing key is replaced, a new one is added.
QVariantMap with(QVariantMap d, const QString& key, const QVariant& value) {
  d.insert(key, value);
  return d;
}

// Only the tests that read or write files use this fixture. The draft checks work on values in
// memory and run as a plain TEST.
class build_copy_test : public data_folder_test {};

}  // namespace

TEST(build_draft, drafts_the_screen_takes_and_refuses) {
  // The draft is a QVariant and not a map, so that a row can also hand over something that is no
  // record at all, such as a list.
  struct draft_case {
    const char* name;
    QVariant draft;
    verdict expected;
  };
  const QVariantMap car = car_draft();
  const QVariantMap maths = formula_draft();
  // The rows mark the limits from both sides where they can: a coordinate of -10 passes and 10.5
  // fails, code of 2000 characters passes and 2001 fails. A missing, unknown or non-text mode
  // gives invalid_mode, as does a value that is no record, while a bad field under a good mode
  // gives malformed. The last row passes because the speed matters only in formulas mode.
  const draft_case cases[] = {
      {"a car", car, verdict::valid},
      {"a formula", maths, verdict::valid},
      {"coding without code", QVariantMap{{"mode", "coding"}, {"layout", QVariantMap{}}},
       verdict::valid},
      {"extra keys", with(car, "colour", "red"), verdict::valid},
      {"whole numbers", with(car, "layout", QVariantMap{{"Body", QVariantList{0, 1, -10}}}),
       verdict::valid},
      {"not a record", QVariant(QVariantList{}), verdict::invalid_mode},
      {"no mode", QVariantMap{{"layout", QVariantMap{}}}, verdict::invalid_mode},
      {"the solar mode", with(car, "mode", "solar"), verdict::invalid_mode},
      {"a mode that is no text", with(car, "mode", 1), verdict::invalid_mode},
      {"layout not an object", with(car, "layout", QVariantList{}), verdict::malformed},
      {"layout beyond 10 m", with(car, "layout", QVariantMap{{"Body", QVariantList{10.5, 0, 0}}}),
       verdict::malformed},
      {"layout of two numbers", with(car, "layout", QVariantMap{{"Body", QVariantList{1, 2}}}),
       verdict::malformed},
      {"layout with a text", with(car, "layout", QVariantMap{{"Body", QVariantList{1, "2", 3}}}),
       verdict::malformed},
      {"layout with a flag", with(car, "layout", QVariantMap{{"Body", QVariantList{1, true, 3}}}),
       verdict::malformed},
      {"layout not finite", with(car, "layout", QVariantMap{{"Body", QVariantList{NaN, 0, 0}}}),
       verdict::malformed},
      {"code too long", with(car, "code", QString(2001, 'x')), verdict::malformed},
      {"code of 2000", with(car, "code", QString(2000, 'x')), verdict::valid},
      {"code not text", with(car, "code", 5), verdict::malformed},
      {"formula too long", with(maths, "formula", QString(129, '1')), verdict::malformed},
      {"formula kind 2", with(maths, "formula_kind", 2), verdict::malformed},
      {"formula kind 0.5", with(maths, "formula_kind", 0.5), verdict::malformed},
      {"formula kind missing",
       QVariantMap{{"mode", "formulas"}, {"layout", QVariantMap{}}, {"speed", 1}, {"time", 1}},
       verdict::malformed},
      {"speed above 10", with(maths, "speed", 10.5), verdict::malformed},
      {"time below 0", with(maths, "time", -1), verdict::malformed},
      {"time infinite", with(maths, "time", INF), verdict::malformed},
      {"speed as text", with(maths, "speed", "2"), verdict::malformed},
      {"formula fields ignored elsewhere", with(car, "speed", "fast"), verdict::valid},
  };
  for (const draft_case& c : cases) EXPECT_EQ(build_draft::check(c.draft), c.expected) << c.name;
}

// Both saves go to the same path, so the second load must show the formula draft and nothing of
// the car.
TEST_F(build_copy_test, a_saved_copy_reads_back_and_replaces_the_last) {
  const QString path = file("build_workshop_v1.json");
  ASSERT_EQ(build_copy::save(car_draft(), path), "");
  build_copy::loaded back = build_copy::load(path);
  ASSERT_EQ(back.error, "");
  EXPECT_EQ(build_draft::check(back.draft), verdict::valid);
  // Compared exactly and not within a tolerance: 2.8 has to survive being written as text and read
  // back as the same double.
  EXPECT_EQ(back.draft.value("layout").toMap().value("Motor").toList().at(2).toDouble(), 2.8);
  ASSERT_EQ(build_copy::save(formula_draft(), path), "");
  back = build_copy::load(path);
  EXPECT_EQ(back.draft.value("mode").toString(), "formulas");
  EXPECT_FALSE(exists(path + ".bak"));
  EXPECT_FALSE(exists(path + ".tmp"));
}

TEST_F(build_copy_test, a_draft_the_screen_would_refuse_is_never_written) {
  const QString path = file("build_workshop_v1.json");
  ASSERT_EQ(build_copy::save(car_draft(), path), "");
  // The file's bytes are kept and not its parsed draft, so that even a rewrite with equal content
  // but other formatting would show up.
  const QByteArray before = bytes_of(path);
  EXPECT_EQ(build_copy::save(with(car_draft(), "mode", "solar"), path), build_copy::NOT_SAVED);
  // JSON has no way to write infinity, so this draft has to be stopped before anything reaches the
  // file.
  EXPECT_EQ(build_copy::save(
                with(car_draft(), "layout", QVariantMap{{"Body", QVariantList{INF, 0, 0}}}), path),
            build_copy::NOT_SAVED);
  EXPECT_EQ(bytes_of(path), before);
  // A write that cannot finish leaves the last copy whole.
  fail_step(atomic_store::write_step::replace);
  // The formula draft is valid in itself, so this NOT_SAVED comes from the failing replace step
  // and not from the draft check.
  EXPECT_EQ(build_copy::save(formula_draft(), path), build_copy::NOT_SAVED);
  EXPECT_EQ(bytes_of(path), before);
}

TEST_F(build_copy_test, damaged_copies_say_what_happened) {
  struct damaged_case {
    const char* name;
    QByteArray contents;  // "<missing>" for no file
    QString error;
  };
  // Text that parses but is no object, such as a list or 7, is as unreadable as broken text. The
  // binary row passes its length of 4 because its first byte is zero, which would otherwise end
  // the string at once. In the last row load gives no error although the draft check refuses the
  // solar mode: load judges the form of the file, and its caller must check the draft.
  const damaged_case cases[] = {
      {"no copy", "<missing>", build_copy::NOTHING_SAVED},
      {"empty", "", build_copy::UNREADABLE},
      {"not JSON", "{\"mode\": \"car\", ", build_copy::UNREADABLE},
      {"a list", "[1, 2]", build_copy::UNREADABLE},
      {"a number", "7", build_copy::UNREADABLE},
      {"binary", QByteArray("\x00\xff\xfe{", 4), build_copy::UNREADABLE},
      {"too large", "{\"mode\":\"car\",\"layout\":{},\"code\":\"" + QByteArray(20000, 'x') + "\"}",
       build_copy::UNREADABLE},
      {"an object (checked by the screen)", "{\"mode\":\"solar\"}", ""},
  };
  const QString path = file("build_workshop_v1.json");
  for (const damaged_case& c : cases) {
    // Clearing first keeps one row's file from being read by the next, which matters most for a
    // row that writes none.
    clear();
    if (c.contents != "<missing>") put(path, c.contents);
    const build_copy::loaded back = build_copy::load(path);
    EXPECT_EQ(back.error, c.error) << c.name;
    if (c.error.isEmpty()) {
      EXPECT_EQ(back.draft.value("mode").toString(), "solar") << c.name;
    }
  }
}
