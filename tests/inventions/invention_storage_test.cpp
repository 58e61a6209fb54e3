// The saved designs library: round trip, every kind of damaged file refused with its message
// (memory and disk unchanged), the backup, the damaged slot and interrupted writes.
#include "inventions/invention_engine.h"
#include "inventions/invention_storage.h"
#include "inventions_test_support.h"

#include <string>
#include <vector>

using namespace inventions_test;

namespace {

// Exercises the storage functions against real files in a data folder that is emptied around each
// test, checking both the returned map or message and the bytes left on disk. Designs come from
// solar_design, are wrapped by library, and are then either saved through the storage code or
// written raw with put to stage a damaged file. Where nothing may change, a disk_state taken
// before the call is compared with one taken after it. Failing writes are staged through the
// atomic_store step hook, which must be cleared before a later save can succeed.
QVariantMap solar_design(const QString& name = "Roof array") {
  QVariantMap d = invention_storage::new_design(name, "solar", invention_engine::defaults("solar"), 3600.0);
  d.insert("layout", QVariantMap{{"panel", QVariantList{-4.5, 2.8, 3.1425}},
                                 {"controller", QVariantList{0, 0, 0}},
                                 {"battery", QVariantList{1.5, -1, -1.57}},
                                 {"load", QVariantList{3, 2, 0}}});
  d.insert("draft_name", "Current build");
  return d;
}

// The exact map a clean load must equal. An extra key such as "warning" or "error" makes the
// comparison fail, so tests that compare whole maps also prove that neither was added.
QVariantMap library(const QVariantList& designs) { return {{"version", 1}, {"designs", designs}}; }

class invention_storage_test : public data_folder_test {
 protected:
  QString path = file(invention_storage::PATH);
};

}  // namespace

TEST_F(invention_storage_test, designs_round_trip_and_the_previous_library_becomes_the_backup) {
  // A missing file with no backup beside it is a first start, not an error: it loads as an empty
  // library.
  EXPECT_EQ(invention_storage::load_library(path), library({}));
  // Leaving out the layout is fine, and the padded name shows that new_design trims before
  // storing.
  const QVariantMap orbit = invention_storage::new_design("  Long watch  ", "orbits", {}, 31558118400.0);
  EXPECT_EQ(orbit.value("name"), "Long watch");
  EXPECT_EQ(orbit.value("id").toString().size(), 32);
  EXPECT_EQ(orbit.value("id").toString(), orbit.value("id").toString().toLower());
  // Without a fourth argument the duration falls back to 60 seconds.
  EXPECT_EQ(invention_storage::new_design("x", "gears", {}).value("test_seconds").toDouble(), 60.0);

  const QVariantList first = {solar_design()};
  ASSERT_EQ(invention_storage::save_library(first, path), "");
  // The first save has no earlier library to preserve, so no backup may appear. The second save
  // below creates it.
  EXPECT_FALSE(exists(path + ".bak"));
  EXPECT_FALSE(bytes_of(path).contains('\n'));  // compact

  const QVariantList second = {solar_design(), orbit};
  ASSERT_EQ(invention_storage::save_library(second, path), "");
  // read_file looks at the backup by itself, without the recovery that load_library would apply to
  // the main path.
  EXPECT_EQ(invention_storage::read_file(path + ".bak"), library(first));
  const QVariantMap loaded = invention_storage::load_library(path);
  EXPECT_FALSE(loaded.contains("warning"));
  ASSERT_EQ(loaded.value("designs").toList().size(), 2);
  // Numbers come back as the file holds them; the library stays valid and keeps extra keys.
  EXPECT_EQ(invention_storage::validate(loaded), "");
  const QVariantMap back = loaded.value("designs").toList().at(0).toMap();
  EXPECT_EQ(back.value("draft_name"), "Current build");
  EXPECT_EQ(back.value("parameters").toMap().value("capacity_j").toDouble(), 360000.0);
  EXPECT_EQ(loaded.value("designs").toList().at(1).toMap().value("id"), orbit.value("id"));
  EXPECT_FALSE(exists(path + ".tmp"));
}

TEST_F(invention_storage_test, damaged_files_are_refused_with_their_messages) {
  // One design shared by the rows below. Its id stays the same in every copy, which is what makes
  // the pair {good, good} a duplicate.
  const QVariantMap good = solar_design();
  // Copies good and overwrites the given keys, so a row carries its own fault while the rest of
  // the design stays valid. Otherwise an earlier check could answer with a different message.
  auto entry = [&](std::initializer_list<std::pair<const char*, QVariant>> changes) {
    QVariantMap d = good;
    for (const auto& [k, v] : changes) d.insert(k, v);
    return d;
  };
  auto layout_with = [&](const char* part, const QVariant& place) {
    QVariantMap layout = good.value("layout").toMap();
    layout.insert(part, place);
    return entry({{"layout", layout}});
  };
  auto lib = [](const QVariantList& designs) { return json_of(library(designs)); };
  QVariantList hundred_and_one;
  // Calls solar_design for each entry instead of repeating good, because a repeated id is a fault
  // of its own and would blur the test of the count.
  for (int i = 0; i < 101; ++i) hundred_and_one << solar_design();
  QVariantMap circuit = invention_storage::new_design("Lamp", "circuit", invention_engine::defaults("circuit"));
  // The layout is one that a solar design may have, so the refusal has to come from the circuit
  // kind and not from the positions.
  circuit.insert("layout", good.value("layout"));
  QVariantMap with_fifth = good.value("layout").toMap();
  // The extra part sits at a legal position, which leaves its name as the reason for refusal.
  with_fifth.insert("wire", QVariantList{0, 0, 0});
  QVariantMap text_power = good.value("parameters").toMap();
  // QVariant would happily convert "40" to a number, so this row requires a check of the stored
  // type and not just of the converted value.
  text_power.insert("load_w", "40");

  const QString JSON = "Invalid invention library JSON.";
  const QString LIBRARY = "Invalid invention library.";
  const QString ID = "Invalid or duplicate invention ID.";
  const QString NAME = "Name each invention using 1–64 characters.";
  const QString DURATION = "Invalid saved experiment duration.";
  struct row {
    std::string name;
    QByteArray contents;
    QString error;
  };
  const QByteArray whole = lib({good});
  // Many rows sit just past an accepted edge: panel x 4.6 against the -4.5 in solar_design, a turn
  // of 3.143 against 3.1425, 65 characters against 64, 86401 seconds against 86400. The id ending
  // in "g" has the right length of 32, so its last digit is the fault. The oversize text is
  // well-formed JSON, so its size alone must stop it, and 1e999 is valid JSON syntax but too large
  // for a double.
  const std::vector<row> rows = {
      {"truncated", whole.left(whole.size() / 2), JSON},
      {"empty", "", JSON},
      {"top level array", "[1, 2]", JSON},
      {"NaN token", "{\"version\": NaN, \"designs\": []}", JSON},
      {"Infinity token", "{\"version\": 1, \"designs\": [], \"x\": Infinity}", JSON},
      {"overflowing number", "{\"version\": 1e999, \"designs\": []}", JSON},
      {"oversize", "{\"version\": 1, \"designs\": [], \"pad\": \"" + QByteArray(1000001, 'x') + "\"}",
       "Cannot read invention library or file exceeds size limit."},
      {"version as text", json_of({{"version", "1"}, {"designs", QVariantList{}}}), LIBRARY},
      {"version 2", json_of({{"version", 2}, {"designs", QVariantList{}}}), LIBRARY},
      {"designs not a list", json_of({{"version", 1}, {"designs", QVariantMap{}}}), LIBRARY},
      {"101 designs", lib(hundred_and_one), LIBRARY},
      {"entry not an object", lib({1}), "Invalid invention entry."},
      {"duplicate ids", lib({good, good}), ID},
      {"id of 31 digits", lib({entry({{"id", QString(31, 'a')}})}), ID},
      {"id beyond f", lib({entry({{"id", QString(31, 'a') + "g"}})}), ID},
      {"id a number", lib({entry({{"id", 7}})}), ID},
      {"blank name", lib({entry({{"name", "   "}})}), NAME},
      {"name of 65", lib({entry({{"name", QString(65, 'n')}})}), NAME},
      {"name a number", lib({entry({{"name", 5}})}), NAME},
      {"kind a number", lib({entry({{"kind", 3}})}), "Invalid invention type or parameters."},
      {"parameters a list", lib({entry({{"parameters", QVariantList{}}})}), "Invalid invention type or parameters."},
      {"unknown kind", lib({entry({{"kind", "teleporter"}})}), "Unsupported invention type."},
      {"power as text", lib({entry({{"parameters", text_power}})}), "Missing or non-finite parameter: load_w"},
      {"layout on a circuit", lib({circuit}), "Invalid build layout."},
      {"layout with a fifth part", lib({entry({{"layout", with_fifth}})}), "Invalid build layout."},
      {"layout a list", lib({entry({{"layout", QVariantList{}}})}), "Invalid build layout."},
      {"part of two numbers", lib({layout_with("battery", QVariantList{1, 2})}), "Invalid part position."},
      {"coordinate as text", lib({layout_with("load", QVariantList{1, "2", 0})}), "Invalid layout coordinate."},
      {"panel beyond the bench", lib({layout_with("panel", QVariantList{4.6, 0, 0})}),
       "Build layout is outside the workbench."},
      {"part turned too far", lib({layout_with("load", QVariantList{0, 0, 3.143})}),
       "Build layout is outside the workbench."},
      {"zero duration", lib({entry({{"test_seconds", 0}})}), DURATION},
      {"negative duration", lib({entry({{"test_seconds", -5}})}), DURATION},
      {"duration as text", lib({entry({{"test_seconds", "60"}})}), DURATION},
      {"a day and a second", lib({entry({{"test_seconds", 86401}})}), DURATION},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Removes whatever the previous row left. A usable backup here would turn the expected error
    // into a recovery.
    clear();
    put(path, r.contents);
    const disk_state before = disk_state::of(path);
    // Comparing the whole map shows that a refused file yields the error alone, with no partial
    // list of designs.
    EXPECT_EQ(invention_storage::load_library(path), (QVariantMap{{"error", r.error}}));
    // Loading only reads: it must not move the damaged file aside or repair it. That happens on a
    // later save.
    EXPECT_EQ(disk_state::of(path), before);
  }
  // The edges that are fine.
  for (const QVariantMap& fine : {entry({{"name", QString(64, 'n')}}), entry({{"id", good.value("id").toString().toUpper()}}),
                                  entry({{"test_seconds", 86400}})})
    EXPECT_EQ(invention_storage::validate(library({fine})), "");
  // 31558118400 seconds is 365256 days of 86400 seconds, so the one-day limit that stops the solar
  // design at 86401 must not apply to orbits.
  EXPECT_EQ(invention_storage::validate(library({invention_storage::new_design("Orbit", "orbits", {}, 31558118400.0)})), "");
  QVariantMap no_duration = good;
  no_duration.remove("test_seconds");
  // The duration may be absent, although a zero, negative or text value is refused when the key is
  // there.
  EXPECT_EQ(invention_storage::validate(library({no_duration})), "");
}

TEST_F(invention_storage_test, a_refused_save_writes_nothing) {
  ASSERT_EQ(invention_storage::save_library({solar_design()}, path), "");
  // The second save creates the backup, so the state compared below covers an existing main file
  // and an existing backup.
  ASSERT_EQ(invention_storage::save_library({solar_design()}, path), "");
  const disk_state before = disk_state::of(path);
  QVariantList too_many;
  for (int i = 0; i < 101; ++i) too_many << solar_design();
  QVariantMap infinite = solar_design();
  QVariantMap p = infinite.value("parameters").toMap();
  // JSON cannot express infinity, so this has to be caught in the map before anything is
  // serialised.
  p.insert("load_w", INF);
  infinite.insert("parameters", p);
  QVariantMap huge = solar_design();
  // Extra keys are allowed, so the design itself is valid and the size of the finished text is
  // what must refuse it.
  huge.insert("notes", QString(1000000, 'x'));
  const QVariantMap same_id = solar_design();

  EXPECT_EQ(invention_storage::save_library(too_many, path), "Invalid invention library.");
  EXPECT_EQ(invention_storage::save_library({infinite}, path), "Missing or non-finite parameter: load_w");
  EXPECT_EQ(invention_storage::save_library({same_id, same_id}, path), "Invalid or duplicate invention ID.");
  EXPECT_EQ(invention_storage::save_library({huge}, path), "Invention library exceeds size limit.");
  // The comparison includes the temporary and damaged slots, so a refused save may not leave a
  // stray file either.
  EXPECT_EQ(disk_state::of(path), before);
}

TEST_F(invention_storage_test, a_damaged_library_falls_back_to_its_backup_and_is_kept_aside) {
  const QVariantList old_designs = {solar_design("Old")};
  ASSERT_EQ(invention_storage::save_library(old_designs, path), "");
  // This save moves "Old" into the backup, which is the copy the recovery below must return.
  ASSERT_EQ(invention_storage::save_library({solar_design("Newer")}, path), "");
  const QByteArray good_backup = bytes_of(path + ".bak");
  // Cut off in the middle of a key, as a partly written file would be.
  put(path, "{\"version\": 1, \"desi");

  QVariantMap loaded = invention_storage::load_library(path);
  EXPECT_EQ(loaded.value("warning"), "Recovered the previous complete invention library from backup.");
  EXPECT_EQ(loaded.value("designs").toList(), old_designs);

  // Saving keeps the damaged file in its own slot; the good backup stays the backup.
  const QVariantList fresh = {solar_design("Fresh")};
  ASSERT_EQ(invention_storage::save_library(fresh, path), "");
  EXPECT_EQ(invention_storage::read_file(path), library(fresh));
  // An ordinary save turns the main file into the backup. Doing that with a damaged main file
  // would overwrite the last good copy, so the bytes must be unchanged.
  EXPECT_EQ(bytes_of(path + ".bak"), good_backup);
  EXPECT_EQ(bytes_of(path + ".damaged"), "{\"version\": 1, \"desi");

  // A missing main file beside a good backup is recovered the same way.
  QFile::remove(path);
  // With no backup a missing file means an empty library. The backup is what tells a lost file
  // from a first start.
  EXPECT_EQ(invention_storage::load_library(path).value("warning"),
            "Recovered the previous complete invention library from backup.");
}

TEST_F(invention_storage_test, with_no_good_copy_left_the_save_is_refused_and_nothing_changes) {
  put(path, "not json");
  EXPECT_EQ(invention_storage::load_library(path), (QVariantMap{{"error", "Invalid invention library JSON."}}));
  disk_state before = disk_state::of(path);
  // Saving over an unreadable library with no backup could destroy the user's only copy, so the
  // save stops even though the new designs are valid.
  EXPECT_EQ(invention_storage::save_library({solar_design()}, path), "The library is corrupt; restore it before saving.");
  EXPECT_EQ(disk_state::of(path), before);

  // An oversize backup counts as no backup. The error returned next is still the one for the main
  // file, not the backup's size message.
  put(path + ".bak", QByteArray(1000001, ' '));
  EXPECT_EQ(invention_storage::load_library(path), (QVariantMap{{"error", "Invalid invention library JSON."}}));
  before = disk_state::of(path);
  EXPECT_EQ(invention_storage::save_library({solar_design()}, path), "The library is corrupt; restore it before saving.");
  EXPECT_EQ(disk_state::of(path), before);
}

TEST_F(invention_storage_test, interrupted_and_failed_writes_leave_the_last_library_readable) {
  const QVariantList first = {solar_design("First")};
  const QVariantList second = {solar_design("Second")};
  ASSERT_EQ(invention_storage::save_library(first, path), "");
  ASSERT_EQ(invention_storage::save_library(second, path), "");

  // Killed while writing the temporary file: it is never read, and the next save replaces it.
  put(path + ".tmp", "{\"version\": 1, \"designs\": [");
  // Equality with the plain library also shows that a leftover temporary file causes no warning.
  EXPECT_EQ(invention_storage::load_library(path), library(second));

  // Killed between the two renames: the previous library waits in the backup.
  QFile::remove(path + ".bak");
  ASSERT_TRUE(QFile::rename(path, path + ".bak"));
  EXPECT_EQ(invention_storage::load_library(path).value("designs").toList(), second);
  // Puts a main file back beside the backup, so that the failing saves below start from a complete
  // pair.
  ASSERT_EQ(invention_storage::save_library(second, path), "");

  struct row {
    atomic_store::write_step step;
    const char* message;
  };
  // The steps come in the order a save takes them, and each has its own message, so the text tells
  // how far the save got.
  for (const row& r : {row{atomic_store::write_step::temporary, "Could not save the invention library."},
                       row{atomic_store::write_step::backup, "Could not preserve the previous library."},
                       row{atomic_store::write_step::replace, "Could not finish saving inventions."}}) {
    fail_step(r.step);
    EXPECT_EQ(invention_storage::save_library({solar_design("Lost")}, path), r.message);
    // Clears the failing step before the load and the next pass, so each pass tests one failure.
    atomic_store::set_step_hook({});
    // No warning is allowed here, so the main file itself must still be in place. For the replace
    // step this means the library already moved to the backup has to be put back.
    EXPECT_EQ(invention_storage::load_library(path), library(second)) << r.message;
    EXPECT_FALSE(exists(path + ".tmp"));
  }

  ASSERT_EQ(invention_storage::save_library(second, path), "");  // a good backup again
  put(path, "damaged");
  // Fails the move of the damaged file into its slot. The save must then stop, because going on
  // would overwrite those bytes.
  fail_step(atomic_store::write_step::damaged_aside);
  EXPECT_EQ(invention_storage::save_library({solar_design("Lost")}, path), "Could not replace the corrupt library.");
  EXPECT_EQ(bytes_of(path), "damaged");
}
