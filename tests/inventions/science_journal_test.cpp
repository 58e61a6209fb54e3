// The science journal: recording real tests, the 250-entry cap, notes, the comparison text,
// damaged files refused with their messages, the backup and the damaged slot.
#include "inventions/invention_engine.h"
#include "inventions/science_journal.h"
#include "inventions_test_support.h"

#include <QDateTime>
#include <QSize>

#include <string>
#include <vector>

using namespace inventions_test;

namespace {

// Drives the journal's functions against real files in the fixture's data folder, mostly with
// results computed by invention_engine rather than made up by hand. The helpers build up in
// layers: a result goes into an entry, entries go into a journal map, and json_of turns that map
// into file bytes for the damaged cases. Tests then write through record, save, update_notes or a
// raw put, and read back through load_journal or read_file. Order matters within a test, because
// each successful write of a readable journal turns the previous one into the .bak file that later
// steps look at.
QVariantMap gear_test(double torque = 2.0) {
  QVariantMap p = invention_engine::starter("gear_drive");
  p.insert("torque_nm", torque);
  return invention_engine::evaluate("gears", p, "gear_drive", 10.0);
}

// The id is the same 32 characters on each call, so two of these in one file count as duplicates.
// A test that needs several entries in a file has to replace the id; compare accepts two entries
// with equal ids.
QVariantMap entry_for(const QVariantMap& result, const QString& title = "Gear test") {
  return {{"id", QString(32, 'a')}, {"created_at", 1700000000}, {"title", title},
          {"hypothesis", "More teeth, more torque."}, {"notes", ""}, {"result", result}};
}

QVariantMap journal(const QVariantList& entries) { return {{"version", 1}, {"entries", entries}}; }

// A value nested `levels` objects deep.
QVariant nested(int levels) {
  // With 0 levels this is the bare number. nested(3) is {n: {n: {n: 1.0}}}; put inside the
  // measurements map, it makes five levels, counting that map and the number itself, and nested(4)
  // makes six.
  QVariant v = 1.0;
  for (int i = 0; i < levels; ++i) v = QVariantMap{{"n", v}};
  return v;
}

class science_journal_test : public data_folder_test {
 protected:
  // Initialised after the base class is constructed but before SetUp runs, so file() has to give
  // its answer by then.
  QString path = file(science_journal::PATH);
};

}  // namespace

TEST_F(science_journal_test, records_round_trip_and_the_previous_journal_becomes_the_backup) {
  // A missing file is an empty journal and not an error. Comparing whole maps also shows that no
  // warning or error key was added.
  EXPECT_EQ(science_journal::load_journal(path), journal({}));
  // Both texts are over their limits, 100 and 500. Recording cuts them, while a file that already
  // holds a longer text is refused.
  const QVariantMap first = science_journal::record(gear_test(), QString(120, 't'), QString(600, 'h'), path);
  ASSERT_FALSE(first.contains("error")) << first.value("error").toString().toStdString();
  EXPECT_FALSE(first.value("oldest_removed").toBool());
  // There was no earlier journal to keep, so the first write makes no backup.
  EXPECT_FALSE(exists(path + ".bak"));
  const QVariantMap entry = first.value("entry").toMap();
  EXPECT_EQ(entry.value("title").toString(), QString(100, 't'));
  EXPECT_EQ(entry.value("hypothesis").toString(), QString(500, 'h'));
  EXPECT_EQ(entry.value("notes"), "");
  // The clock is read a second time here, after the entry was stamped, hence the tolerance.
  EXPECT_NEAR(entry.value("created_at").toDouble(), double(QDateTime::currentSecsSinceEpoch()), 5.0);

  // About 7.9 million seconds, far beyond the 86401 that is refused for a gear test below. The
  // duration limit therefore depends on the kind of test.
  const QVariantMap orbit = invention_engine::evaluate("orbits", {}, "orbital_quarter", 91.314 * 86400.0);
  ASSERT_FALSE(science_journal::record(orbit, "Quarter", "", path).contains("error"));
  // read_file looks at the backup itself, without load_journal's recovery. One entry means it
  // holds the journal as it was before the second write.
  EXPECT_EQ(science_journal::read_file(path + ".bak").value("entries").toList().size(), 1);

  const QVariantList entries = science_journal::load_journal(path).value("entries").toList();
  ASSERT_EQ(entries.size(), 2);
  // New entries go to the end, so index 1 is the orbit test.
  const QVariantMap back = entries.at(1).toMap().value("result").toMap();
  // Nested measurements (every planet's angle) survive the file.
  EXPECT_EQ(back.value("measurements").toMap().value("planet_angles").toMap().size(), 9);
  EXPECT_EQ(back.value("evidence"), orbit.value("evidence"));
  EXPECT_TRUE(back.value("passed").toBool());
}

TEST_F(science_journal_test, the_251st_record_removes_the_oldest) {
  QVariantList entries;
  for (int i = 0; i < 250; ++i) {
    QVariantMap e = entry_for(gear_test(), QString("Test %1").arg(i));
    // Pads the number with zeros to the 32 characters an id needs: 7 becomes 31 zeros and a 7.
    // This keeps the ids both unique and valid.
    e.insert("id", QString("%1").arg(i, 32, 10, QChar('0')));
    entries << e;
  }
  // save answers with an empty text on success and a message otherwise. 250 entries are exactly at
  // the cap and still accepted.
  ASSERT_EQ(science_journal::save(entries, path), "");
  const QVariantMap r = science_journal::record(gear_test(3.0), "Newest", "", path);
  ASSERT_FALSE(r.contains("error")) << r.value("error").toString().toStdString();
  EXPECT_TRUE(r.value("oldest_removed").toBool());
  const QVariantList kept = science_journal::load_journal(path).value("entries").toList();
  ASSERT_EQ(kept.size(), 250);
  // Adding one to 250 drops "Test 0" from the front, so "Test 1" is now the oldest and the count
  // stays at 250.
  EXPECT_EQ(kept.first().toMap().value("title"), "Test 1");
  EXPECT_EQ(kept.last().toMap().value("title"), "Newest");
}

TEST_F(science_journal_test, damaged_files_are_refused_with_their_messages) {
  const QVariantMap good = entry_for(gear_test());
  // Copies the good entry and replaces just the named keys, so a row's error can be traced to the
  // one thing it changed.
  auto entry = [&](std::initializer_list<std::pair<const char*, QVariant>> changes) {
    QVariantMap e = good;
    for (const auto& [k, v] : changes) e.insert(k, v);
    return e;
  };
  // The same idea one level down: changes fields of the real result and wraps it in an otherwise
  // good entry.
  auto result = [&](std::initializer_list<std::pair<const char*, QVariant>> changes) {
    QVariantMap r = good.value("result").toMap();
    for (const auto& [k, v] : changes) r.insert(k, v);
    return entry({{"result", r}});
  };
  // Adds the value beside the real measurements, so it starts one level below the measurements
  // map.
  auto measurement = [&](const QVariant& value) {
    QVariantMap m = good.value("result").toMap().value("measurements").toMap();
    m.insert("extra", value);
    return result({{"measurements", m}});
  };
  auto file_of = [](const QVariantList& entries) { return json_of(journal(entries)); };
  QVariantMap many_keys;
  for (int i = 0; i < 201; ++i) many_keys.insert(QString("k%1").arg(i), i);
  QVariantList many_items;
  for (int i = 0; i < 101; ++i) many_items << i;
  // Each entry gets its own id, so the count is the one rule broken. With the shared id the
  // duplicate rule would be broken too.
  QVariantList too_many;
  for (int i = 0; i < 251; ++i) too_many << entry({{"id", QString("%1").arg(i, 32, 10, QChar('0'))}});

  const QString SCHEMA = "Invalid journal schema or entry limit.";
  const QString JSON = "Journal JSON is invalid.";
  const QString ID = "Invalid or duplicate journal ID.";
  const QString TEXT = "Journal text exceeds its limit.";
  const QString TEST = "Invalid recorded test.";
  const QString VALUES = "Invalid recorded parameters or measurements.";
  const QString DURATION = "Invalid recorded duration.";
  struct row {
    std::string name;
    QByteArray contents;
    QString error;
  };
  const QByteArray whole = file_of({good});
  // Each row pairs file contents with the exact message expected. "top level text" is well-formed
  // JSON but gets the JSON message, as the top level must be an object. "oversize" is well-formed
  // too and is refused for its length. "parameters of another kind" keeps gear parameters under
  // the kind circuit, which shows that parameters are checked against the kind. "seconds missing"
  // keeps the key and gives it an empty QVariant.
  const std::vector<row> rows = {
      {"truncated", whole.left(whole.size() - 3), JSON},
      {"NaN token", "{\"version\": 1, \"entries\": [], \"x\": NaN}", JSON},
      {"top level text", "\"journal\"", JSON},
      {"oversize", "{\"version\": 1, \"entries\": [], \"pad\": \"" + QByteArray(3000001, 'x') + "\"}",
       "Could not read the journal or file exceeds size limit."},
      {"version as text", json_of({{"version", "1"}, {"entries", QVariantList{}}}), SCHEMA},
      {"version 2", json_of({{"version", 2}, {"entries", QVariantList{}}}), SCHEMA},
      {"251 entries", file_of(too_many), SCHEMA},
      {"entry a list", file_of(QVariantList{QVariant(QVariantList{})}), "Invalid journal entry."},
      {"duplicate ids", file_of({good, good}), ID},
      {"id of 31 digits", file_of({entry({{"id", QString(31, 'b')}})}), ID},
      {"title of 101", file_of({entry({{"title", QString(101, 't')}})}), TEXT},
      {"title a number", file_of({entry({{"title", 7}})}), TEXT},
      {"hypothesis of 501", file_of({entry({{"hypothesis", QString(501, 'h')}})}), TEXT},
      {"notes of 1501", file_of({entry({{"notes", QString(1501, 'n')}})}), TEXT},
      {"negative time", file_of({entry({{"created_at", -1}})}), "Invalid journal timestamp."},
      {"time as text", file_of({entry({{"created_at", "today"}})}), "Invalid journal timestamp."},
      {"result a list", file_of({entry({{"result", QVariantList{}}})}), TEST},
      {"evidence a number", file_of({result({{"evidence", 4}})}), TEST},
      {"measurements a list", file_of({result({{"measurements", QVariantList{}}})}), TEST},
      {"unknown kind", file_of({result({{"kind", "teleporter"}})}), VALUES},
      {"parameters of another kind", file_of({result({{"kind", "circuit"}})}), VALUES},
      {"text of 6001", file_of({measurement(QString(6001, 'x'))}), VALUES},
      {"201 keys", file_of({measurement(many_keys)}), VALUES},
      {"101 items", file_of({measurement(many_items)}), VALUES},
      {"six levels deep", file_of({measurement(nested(4))}), VALUES},
      {"passed as text", file_of({result({{"passed", "true"}})}), "Invalid test outcome."},
      {"zero seconds", file_of({result({{"seconds", 0}})}), DURATION},
      {"negative seconds", file_of({result({{"seconds", -1}})}), DURATION},
      {"a day and a second", file_of({result({{"seconds", 86401}})}), DURATION},
      {"seconds missing", file_of({result({{"seconds", QVariant()}})}), DURATION},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // A .bak left from an earlier row would let load_journal recover instead of returning the
    // row's error.
    clear();
    put(path, r.contents);
    // Taken after the damaged file is put in place, so the last check covers that file as well as
    // any new one beside it.
    const disk_state before = disk_state::of(path);
    EXPECT_EQ(science_journal::load_journal(path), (QVariantMap{{"error", r.error}}));
    // A damaged journal without a backup blocks recording and notes; nothing is written.
    EXPECT_EQ(science_journal::record(gear_test(), "t", "", path), (QVariantMap{{"error", r.error}}));
    // In many rows an entry with this id is in the file, yet the load error comes back: the
    // journal has to be readable before an entry is looked up.
    EXPECT_EQ(science_journal::update_notes(QString(32, 'a'), "n", path), r.error);
    EXPECT_EQ(disk_state::of(path), before);
  }
  // The edges that are fine: five levels, a live snapshot of 0 s, 6000 characters.
  QVariantMap live = good.value("result").toMap();
  // Zero seconds is refused in the table above. The live snapshot source on the next line is what
  // makes it acceptable.
  live.insert("seconds", 0);
  live.insert("source", science_journal::LIVE_SNAPSHOT);
  // The accepted side of the limits in the table: 100 against 101 for a title, 1500 against 1501
  // for notes, 6000 against 6001 for a recorded text.
  for (const QVariantMap& fine : {measurement(nested(3)), entry({{"result", live}}), measurement(QString(6000, 'x')),
                                  entry({{"title", QString(100, 't')}, {"notes", QString(1500, 'n')}})})
    EXPECT_EQ(science_journal::validate(journal({fine})), "");
  // A QVariant can carry a QSize, so safe_value has to judge the type it holds and not merely that
  // it holds something.
  EXPECT_FALSE(science_journal::safe_value(QVariant::fromValue(QSize(1, 1))));
}

TEST_F(science_journal_test, notes_are_cut_to_their_limit_and_need_their_entry) {
  const QString id = science_journal::record(gear_test(), "Notes", "", path).value("entry").toMap().value("id").toString();
  ASSERT_EQ(id.size(), 32);
  // The cut has to come before the save, since a file with 1501 characters of notes is refused on
  // loading.
  EXPECT_EQ(science_journal::update_notes(id, QString(2000, 'n'), path), "");
  EXPECT_EQ(science_journal::load_journal(path).value("entries").toList().at(0).toMap().value("notes").toString(),
            QString(1500, 'n'));
  // The id is well formed but belongs to no entry, so this is the lookup failing and not the id
  // check.
  EXPECT_EQ(science_journal::update_notes(QString(32, 'f'), "gone", path), "The selected journal entry no longer exists.");
}

TEST_F(science_journal_test, compare_lists_changed_conditions_and_measured_changes) {
  const QVariantMap low = entry_for(gear_test(2.0), "Low torque");
  const QVariantMap high = entry_for(gear_test(3.0), "High torque");
  const QString ending =
      "Differences are observations within the model, not proof that one changed variable caused every change.";
  // Torque is the one input that differs. For 2 N m at 3 rad/s the input power is 6 W; the output
  // is 3.8 N m at 1.5 rad/s, or 5.7 W, leaving 0.3 W lost. Angles are wrapped with their sign
  // kept: the driver turns 3 × 10 = 30 rad, less four full turns is 4.86726, and the driven gear's
  // -15 plus two turns is -2.43363. Rows follow the sorted keys of the map.
  EXPECT_EQ(science_journal::compare(low, high),
            "Comparison: Low torque → High torque\n"
            "Changed conditions:\n"
            "torque_nm: 2 → 3\n"
            "Measured changes (second − first):\n"
            "driven_angle_rad: -2.43363 → -2.43363 (Δ 0.00000)\n"
            "driver_angle_rad: 4.86726 → 4.86726 (Δ 0.00000)\n"
            "input_power_w: 6.00000 → 9.00000 (Δ 3.00000)\n"
            "input_rad_s: 3.00000 → 3.00000 (Δ 0.00000)\n"
            "input_torque_nm: 2.00000 → 3.00000 (Δ 1.00000)\n"
            "loss_w: 0.30000 → 0.45000 (Δ 0.15000)\n"
            "output_power_w: 5.70000 → 8.55000 (Δ 2.85000)\n"
            "output_rad_s: -1.50000 → -1.50000 (Δ 0.00000)\n"
            "output_torque_nm: 3.80000 → 5.70000 (Δ 1.90000)\n"
            "ratio: 2.00000 → 2.00000 (Δ 0.00000)\n"
            "time_s: 10.00000 → 10.00000 (Δ 0.00000)\n" +
                ending);

  // With nothing changed, the conditions heading is followed directly by the measurements, and all
  // 11 rows are still printed with a zero difference.
  const QString self = science_journal::compare(low, low);
  EXPECT_TRUE(self.startsWith("Comparison: Low torque → Low torque\nChanged conditions:\nMeasured changes"));
  EXPECT_FALSE(self.contains("Requested duration"));
  EXPECT_EQ(self.count("(Δ 0.00000)"), 11);
  EXPECT_TRUE(self.endsWith(ending));

  // Another kind of test has other measurements, so the answer is a message and not a partial
  // table.
  const QVariantMap lamp = entry_for(invention_engine::evaluate("circuit", invention_engine::defaults("circuit"), "", 60.0));
  EXPECT_EQ(science_journal::compare(low, lamp), "Choose two tests from the same studio to compare.");

  // Durations that differ are listed; texts and flags among the measurements are left out.
  const QVariantMap longer = entry_for(invention_engine::evaluate("gears", invention_engine::starter("gear_drive"), "", 20.0));
  const QVariantMap shorter = entry_for(invention_engine::evaluate("gears", invention_engine::starter("gear_drive"), "", 10.0));
  EXPECT_TRUE(science_journal::compare(shorter, longer).contains("Requested duration: 10.000 → 20.000 s"));
  const QVariantMap solar = entry_for(invention_engine::evaluate("solar", invention_engine::defaults("solar"), "", 60.0));
  // Equal measurements are still listed, as the gear test compared with itself shows, so a missing
  // row here means it was filtered out by its type.
  const QString solar_text = science_journal::compare(solar, solar);
  EXPECT_FALSE(solar_text.contains("status:"));
  EXPECT_FALSE(solar_text.contains("running:"));
}

TEST_F(science_journal_test, a_damaged_journal_falls_back_to_its_backup_and_is_kept_aside) {
  ASSERT_FALSE(science_journal::record(gear_test(2.0), "First", "", path).contains("error"));
  ASSERT_FALSE(science_journal::record(gear_test(3.0), "Second", "", path).contains("error"));
  // After two records the backup holds "First" alone; these bytes are the one good copy once the
  // main file is damaged below.
  const QByteArray good_backup = bytes_of(path + ".bak");
  put(path, "{\"version\":1,\"entries\":[{");

  const QVariantMap loaded = science_journal::load_journal(path);
  EXPECT_EQ(loaded.value("warning"), "Recovered the previous complete journal backup.");
  ASSERT_EQ(loaded.value("entries").toList().size(), 1);

  // Recording onto the recovered journal replaces the damaged file, which is kept aside.
  ASSERT_FALSE(science_journal::record(gear_test(2.5), "Third", "", path).contains("error"));
  // The recovered "First" and the new "Third". "Second" was in the damaged file and is gone from
  // the journal.
  EXPECT_EQ(science_journal::read_file(path).value("entries").toList().size(), 2);
  // The damaged main file must not be rotated into .bak as a normal write would do, or the last
  // good copy would be overwritten.
  EXPECT_EQ(bytes_of(path + ".bak"), good_backup);
  EXPECT_EQ(bytes_of(path + ".damaged"), "{\"version\":1,\"entries\":[{");

  // Both copies damaged: the main file's error, and saving is refused without a change.
  put(path, "[]");
  put(path + ".bak", "[]");
  const disk_state before = disk_state::of(path);
  EXPECT_EQ(science_journal::load_journal(path), (QVariantMap{{"error", "Journal JSON is invalid."}}));
  // Even an empty list, which needs nothing from the old journal, is refused while neither copy
  // can be read.
  EXPECT_EQ(science_journal::save({}, path), "Restore the corrupt journal before saving.");
  EXPECT_EQ(disk_state::of(path), before);
}

TEST_F(science_journal_test, interrupted_and_failed_writes_leave_the_last_journal_readable) {
  ASSERT_FALSE(science_journal::record(gear_test(2.0), "First", "", path).contains("error"));
  ASSERT_FALSE(science_journal::record(gear_test(3.0), "Second", "", path).contains("error"));
  // Holds both entries and no warning, so the comparisons below also fail if loading falls back to
  // the one-entry backup.
  const QVariantMap last = science_journal::load_journal(path);

  // Stands for a write that stopped halfway through its temporary file. Loading must not pick it
  // up.
  put(path + ".tmp", "{\"version\":1,\"entr");
  EXPECT_EQ(science_journal::load_journal(path), last);

  struct row {
    atomic_store::write_step step;
    const char* message;
  };
  // One row for each step of a write that can fail. The message tells which step it was, and in
  // each case the journal in place must survive.
  for (const row& r : {row{atomic_store::write_step::temporary, "Could not write the journal."},
                       row{atomic_store::write_step::backup, "Could not back up the journal."},
                       row{atomic_store::write_step::replace, "Could not finish saving the journal."}}) {
    fail_step(r.step);
    EXPECT_EQ(science_journal::record(gear_test(), "Lost", "", path), (QVariantMap{{"error", r.message}}));
    // The hook stays set until it is cleared, so it is removed before loading and before the next
    // row sets its own.
    atomic_store::set_step_hook({});
    EXPECT_EQ(science_journal::load_journal(path), last) << r.message;
  }
}
