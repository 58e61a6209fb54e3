// The mission ledger: its rules (fail, award, the saturating streak), the file with its damaged
// cases, and saving that never destroys an unreadable file.
#include "inventions/mission_progress.h"
#include "inventions_test_support.h"

#include <string>
#include <vector>

using namespace inventions_test;

namespace {

// The base map is taken by value, so a shared ledger such as fresh stays unchanged. Insert
// replaces an existing key, so passing QVariant() leaves the key in the map with an invalid value
// rather than removing it.
QVariantMap with(QVariantMap base, std::initializer_list<std::pair<const char*, QVariant>> changes) {
  for (const auto& [k, v] : changes) base.insert(k, v);
  return base;
}

// Has the same three keys that fail() records, so a test can change one of them and leave the rest
// valid.
QVariantMap attempt(const char* id, bool resolved = false) {
  return {{"id", id}, {"reason", "Too little torque."}, {"resolved", resolved}};
}

// Sets the active mission directly in the map. 900.0 is the highest remaining value the reader
// accepts; 900.5 is refused below.
QVariantMap started(QVariantMap ledger, const char* id) {
  ledger.insert("active", QVariantMap{{"id", id}, {"remaining", 900.0}});
  return ledger;
}

class mission_progress_test : public data_folder_test {
 protected:
  // The base class is constructed before this member, so file() can already be called here.
  QString path = file(mission_progress::PATH);
};

}  // namespace

TEST_F(mission_progress_test, the_ledger_round_trips_with_extra_keys) {
  // A missing file is not an error: loading gives a fresh ledger with no "error" key.
  EXPECT_EQ(mission_progress::load_data(path), mission_progress::fresh());
  EXPECT_FALSE(exists(path));  // reading never writes
  QVariantMap ledger = started(mission_progress::fresh(), "gear_drive");
  ledger.insert("theme", "night");
  // The extra "note" sits inside an attempt and "theme" at the top level, so unknown keys must
  // survive at both depths.
  ledger.insert("attempts", QVariantList{with(attempt("cloudy_lights"), {{"note", 1}})});
  ASSERT_TRUE(mission_progress::save(ledger, path));
  EXPECT_FALSE(exists(path + ".tmp"));
  EXPECT_FALSE(exists(path + ".bak"));
  // An indented JSON writer puts a space after the colon of each key, so finding none shows the
  // compact form.
  EXPECT_FALSE(bytes_of(path).contains("\": "));  // compact
  const QVariantMap back = mission_progress::load_data(path);
  EXPECT_EQ(back.value("theme"), "night");
  EXPECT_TRUE(mission_progress::valid(back));
  EXPECT_EQ(mission_progress::load_data(path), back);  // numbers come back as the file has them
  EXPECT_EQ(back.value("active").toMap().value("id"), "gear_drive");
  EXPECT_EQ(back.value("attempts").toList().at(0).toMap().value("note").toInt(), 1);
}

TEST_F(mission_progress_test, damaged_files_are_refused_and_left_untouched) {
  const QVariantMap fresh = mission_progress::fresh();
  QVariantList attempts;
  // Each attempt is valid by itself, so only their number, one above the limit of 200, can cause
  // the refusal.
  for (int i = 0; i < 201; ++i) attempts << attempt("safe_lamp");
  const QString DAMAGED = mission_progress::DAMAGED;
  struct row {
    std::string name;
    QByteArray contents;
    QString error;
  };
  const QByteArray whole = json_of(fresh);
  // Most rows change one thing in a valid ledger, so a failing row points at a single rule.
  // Numeric limits are tested just past the edge: 1000001 for the streak, 501 characters for a
  // reason, 500001 bytes for the file. The size limit has its own error, CANNOT_READ.
  const std::vector<row> rows = {
      {"truncated", whole.left(whole.size() - 1), DAMAGED},
      {"a list", "[]", DAMAGED},
      {"NaN points", "{\"version\":1,\"points\":NaN,\"streak\":0,\"completed\":{},\"attempts\":[],\"active\":{}}", DAMAGED},
      {"version as text", json_of(with(fresh, {{"version", "1"}})), DAMAGED},
      {"version 2", json_of(with(fresh, {{"version", 2}})), DAMAGED},
      {"201 attempts", json_of(with(fresh, {{"attempts", attempts}})), DAMAGED},
      {"points below 0", json_of(with(fresh, {{"points", -60}})), DAMAGED},
      {"points as text", json_of(with(fresh, {{"points", "60"}})), DAMAGED},
      {"streak beyond the limit", json_of(with(fresh, {{"streak", 1000001}})), DAMAGED},
      {"points missing", json_of(with(fresh, {{"points", QVariant()}})), DAMAGED},
      {"completed names no mission", json_of(with(fresh, {{"completed", QVariantMap{{"moon_landing", true}}}})), DAMAGED},
      {"completed as text", json_of(with(fresh, {{"completed", QVariantMap{{"safe_lamp", "yes"}}}})), DAMAGED},
      {"attempt of no mission", json_of(with(fresh, {{"attempts", QVariantList{attempt("moon_landing")}}})), DAMAGED},
      {"reason of 501", json_of(with(fresh, {{"attempts", QVariantList{with(attempt("safe_lamp"), {{"reason", QString(501, 'r')}})}}})),
       DAMAGED},
      {"resolved as number", json_of(with(fresh, {{"attempts", QVariantList{with(attempt("safe_lamp"), {{"resolved", 1}})}}})),
       DAMAGED},
      {"remaining above 900", json_of(with(fresh, {{"active", QVariantMap{{"id", "safe_lamp"}, {"remaining", 900.5}}}})), DAMAGED},
      {"active without remaining", json_of(with(fresh, {{"active", QVariantMap{{"id", "safe_lamp"}}}})), DAMAGED},
      {"active a list", json_of(with(fresh, {{"active", QVariantList{}}})), DAMAGED},
      {"oversize", QByteArray(500001, ' '), mission_progress::CANNOT_READ},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    clear();
    put(path, r.contents);
    // The whole map is compared, so a refused file must give the error alone, with no partly read
    // fields beside it.
    EXPECT_EQ(mission_progress::load_data(path), (QVariantMap{{"error", r.error}}));
    EXPECT_EQ(bytes_of(path), r.contents);
  }
  // The edges that are fine.
  for (const QVariantMap& fine : {started(fresh, "safe_lamp"),
                                  with(fresh, {{"active", QVariantMap{{"id", "safe_lamp"}, {"remaining", 0}}}}),
                                  with(fresh, {{"points", 1000000.0}, {"streak", 3.0}}),
                                  with(fresh, {{"completed", QVariantMap{{"safe_lamp", false}}}})})
    EXPECT_TRUE(mission_progress::valid(fine));
  // A file of exactly 500,000 bytes is read.
  QByteArray padded = json_of(fresh);
  // Removes the closing brace so that another key can be appended to the object.
  padded.chop(1);
  // The 10 covers the fixed text around the padding: 8 characters up to the opening quote of the
  // value and 2 for the closing quote and brace. With 79 bytes left after the chop, 499911 letters
  // are added, and 79 + 8 + 499911 + 2 = 500000.
  padded += ",\"pad\":\"" + QByteArray(500000 - padded.size() - 10, 'p') + "\"}";
  ASSERT_EQ(padded.size(), 500000);
  put(path, padded);
  EXPECT_FALSE(mission_progress::load_data(path).contains("error"));
}

TEST_F(mission_progress_test, fail_and_award_follow_the_rules) {
  QVariantMap ledger = mission_progress::fresh();
  // With no active mission there is nothing to record, so fail() must leave the ledger exactly as
  // it was.
  mission_progress::fail(ledger, "nothing is running");
  EXPECT_EQ(ledger, mission_progress::fresh());

  ledger = started(ledger, "gear_drive");
  // A reason of 600 characters is cut to 500, the longest the reader accepts; stored whole, it
  // would make the ledger invalid and block later saves.
  mission_progress::fail(ledger, QString(600, 'r'));
  EXPECT_EQ(ledger.value("attempts").toList(),
            (QVariantList{QVariantMap{{"id", "gear_drive"}, {"reason", QString(500, 'r')}, {"resolved", false}}}));
  EXPECT_TRUE(ledger.value("active").toMap().isEmpty());

  for (const char* id : {"cloudy_lights", "irrigation", "safe_lamp"}) {
    ledger = started(ledger, id);
    // Each mission is completed for the first time, so each pays the full 60: 3 x 60 = 180 points
    // and a streak of 3.
    EXPECT_EQ(mission_progress::award(ledger, id), 60);
  }
  EXPECT_EQ(ledger.value("streak").toInt(), 3);
  EXPECT_EQ(ledger.value("points").toInt(), 180);
  ledger = started(ledger, "gear_drive");
  // A failure resets the streak but takes no points away. It also leaves a second unresolved
  // gear_drive attempt for the award below to resolve.
  mission_progress::fail(ledger, "Again too little torque.");
  EXPECT_EQ(ledger.value("streak").toInt(), 0);
  EXPECT_EQ(ledger.value("points").toInt(), 180);

  // Completing gear_drive twice: 60 then 0 points, the streak grows both times, and both
  // earlier attempts are resolved.
  EXPECT_EQ(mission_progress::award(ledger, "gear_drive"), 60);
  // The mission is already among the completed ones, so it pays nothing. Neither of these two
  // calls has an active mission, so award() does not depend on one.
  EXPECT_EQ(mission_progress::award(ledger, "gear_drive"), 0);
  EXPECT_EQ(ledger.value("points").toInt(), 240);
  EXPECT_EQ(ledger.value("streak").toInt(), 2);
  for (const QVariant& a : ledger.value("attempts").toList()) EXPECT_TRUE(a.toMap().value("resolved").toBool());
  EXPECT_TRUE(mission_progress::valid(ledger));

  // The 201st failure drops the oldest attempt.
  for (int i = 0; i < 201; ++i) {
    // The list already holds two gear_drive attempts, so 203 entries pass through it. The limit of
    // 200 pushes out those two and then "try 0", which leaves "try 1" to "try 200".
    ledger = started(ledger, i == 0 ? "safe_lamp" : "irrigation");
    mission_progress::fail(ledger, QString("try %1").arg(i));
  }
  const QVariantList kept = ledger.value("attempts").toList();
  ASSERT_EQ(kept.size(), 200);
  EXPECT_EQ(kept.first().toMap().value("reason"), "try 1");
  EXPECT_TRUE(mission_progress::save(ledger, path));
}

TEST_F(mission_progress_test, streak_and_points_stop_at_the_limit_so_saving_keeps_working) {
  // The streak starts at its limit and the points 10 below theirs, so a single award would carry
  // both past it.
  QVariantMap ledger = with(mission_progress::fresh(), {{"points", 999990.0}, {"streak", 1000000.0}});
  ASSERT_TRUE(mission_progress::save(ledger, path));
  // The return value is what the mission pays, not what the total gained: 999990 + 60 would be
  // 1000050, but the total stops at 1000000 and rises by only 10.
  EXPECT_EQ(mission_progress::award(ledger, "safe_lamp"), 60);
  EXPECT_EQ(ledger.value("streak").toDouble(), 1000000.0);
  EXPECT_EQ(ledger.value("points").toDouble(), 1000000.0);
  // Without the cap the streak would be 1000001, which the reader refuses, and the save would fail
  // from then on.
  EXPECT_TRUE(mission_progress::save(ledger, path));
  EXPECT_EQ(mission_progress::load_data(path).value("streak").toDouble(), 1000000.0);
}

TEST_F(mission_progress_test, saving_refuses_what_its_reader_would_refuse) {
  ASSERT_TRUE(mission_progress::save(mission_progress::fresh(), path));
  // Kept to show that a refused save leaves the existing good file byte for byte as it was.
  const QByteArray before = bytes_of(path);
  EXPECT_FALSE(mission_progress::save(with(mission_progress::fresh(), {{"points", -1}}), path));
  EXPECT_FALSE(mission_progress::save(with(mission_progress::fresh(), {{"points", INF}}), path));
  // An extra key is allowed, so only the size is wrong here: the text alone has 500000 characters,
  // and the rest of the JSON takes the file over the limit.
  EXPECT_FALSE(mission_progress::save(with(mission_progress::fresh(), {{"notes", QString(500000, 'x')}}), path));
  EXPECT_EQ(bytes_of(path), before);
  EXPECT_FALSE(exists(path + ".tmp"));
}

TEST_F(mission_progress_test, an_unreadable_ledger_is_moved_aside_before_anything_is_written_over_it) {
  const QByteArray damaged = "{\"version\":1,\"points\":120,";
  put(path, damaged);
  EXPECT_EQ(mission_progress::load_data(path), (QVariantMap{{"error", mission_progress::DAMAGED}}));

  // A game reset writes a fresh record; the damaged file survives beside it.
  ASSERT_TRUE(mission_progress::save(mission_progress::fresh(), path));
  EXPECT_EQ(mission_progress::load_data(path), mission_progress::fresh());
  EXPECT_EQ(bytes_of(path + ".damaged"), damaged);

  // A good file is simply replaced.
  ASSERT_TRUE(mission_progress::save(with(mission_progress::fresh(), {{"points", 60}}), path));
  // Replacing a readable file must not touch the copy set aside earlier, which may be the only
  // trace of the lost progress.
  EXPECT_EQ(bytes_of(path + ".damaged"), damaged);
  EXPECT_FALSE(exists(path + ".bak"));

  // When the damaged file cannot be moved aside, nothing is written.
  put(path, "garbage");
  // Makes the step that moves the damaged file fail. The save must then stop, because going on
  // would overwrite the only copy.
  fail_step(atomic_store::write_step::damaged_aside);
  EXPECT_FALSE(mission_progress::save(mission_progress::fresh(), path));
  EXPECT_EQ(bytes_of(path), "garbage");
}

TEST_F(mission_progress_test, retry_loads_again_first) {
  // Still damaged: the session's record is written and the old file kept aside.
  put(path, "[]");
  QVariantMap session = mission_progress::fresh();
  session = started(session, "cloudy_lights");
  EXPECT_EQ(mission_progress::award(session, "cloudy_lights"), 60);
  // The true says that this session did not start from the file, so the file is read once more
  // before writing. It is still damaged here, so there is nothing to merge and the session is
  // written unchanged.
  ASSERT_TRUE(mission_progress::retry_save(session, true, path));
  EXPECT_EQ(mission_progress::load_data(path), session);
  EXPECT_EQ(bytes_of(path + ".damaged"), "[]");

  // Readable again (a passing fault): the file's progress is kept and the session's added.
  QVariantMap on_disk = mission_progress::fresh();
  for (const char* id : {"cloudy_lights", "irrigation"}) {
    on_disk = started(on_disk, id);
    // After both awards the file's record has 120 points and a streak of 2.
    mission_progress::award(on_disk, id);
  }
  // An open attempt at a mission that only the session completes, to show that merging also
  // resolves attempts from the file.
  on_disk.insert("attempts", QVariantList{attempt("safe_lamp")});
  ASSERT_TRUE(mission_progress::save(on_disk, path));
  session = mission_progress::fresh();
  // The session overlaps the file on purpose: cloudy_lights is completed in both and safe_lamp
  // only here.
  for (const char* id : {"cloudy_lights", "safe_lamp"}) {
    session = started(session, id);
    mission_progress::award(session, id);
  }
  session = started(session, "gear_drive");
  ASSERT_TRUE(mission_progress::retry_save(session, true, path));
  // Adding the two totals would give 240 and pay cloudy_lights twice; the merge gives 120 + 60.
  EXPECT_EQ(session.value("points").toInt(), 180);  // safe_lamp is the only new completion
  // The streak counts repeats too, so both session completions extend the file's: 2 + 2.
  EXPECT_EQ(session.value("streak").toInt(), 4);    // no failure this session: the streak went on
  EXPECT_EQ(session.value("completed").toMap().keys(), (QStringList{"cloudy_lights", "irrigation", "safe_lamp"}));
  EXPECT_EQ(session.value("attempts").toList(), (QVariantList{attempt("safe_lamp", true)}));
  EXPECT_EQ(session.value("active").toMap().value("id"), "gear_drive");
  EXPECT_EQ(mission_progress::load_data(path), session);

  // A session that was loaded from the file (a save failed later) is written as it is.
  QVariantMap loaded = mission_progress::load_data(path);
  mission_progress::fail(loaded, "Gave up.");
  // With false nothing is merged: the record already contains the file's progress, and the streak
  // of 0 after the failure must reach the file.
  ASSERT_TRUE(mission_progress::retry_save(loaded, false, path));
  EXPECT_EQ(mission_progress::load_data(path), loaded);
  EXPECT_EQ(loaded.value("points").toInt(), 180);
  EXPECT_EQ(loaded.value("streak").toInt(), 0);
}

TEST_F(mission_progress_test, a_failed_rename_leaves_the_previous_file) {
  ASSERT_TRUE(mission_progress::save(with(mission_progress::fresh(), {{"points", 60}}), path));
  const QByteArray before = bytes_of(path);
  // Stands for a temporary file left half written by an interrupted save; loading must read only
  // the real path and ignore it.
  put(path + ".tmp", "{\"half");
  EXPECT_EQ(mission_progress::load_data(path).value("points").toInt(), 60);
  // The failure comes at the last step, replacing the old file, so the previous ledger must still
  // be there in full.
  fail_step(atomic_store::write_step::replace);
  EXPECT_FALSE(mission_progress::save(mission_progress::fresh(), path));
  EXPECT_EQ(bytes_of(path), before);
}
