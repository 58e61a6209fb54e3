/*
 * Checks the per-studio saves, one compact JSON file for each studio id, through write_state and
 * read_state. The tests cover the round trip, every listed refusal with its exact message, the
 * limits that are still accepted, damaged files, and failures in the middle of a write. Rows and
 * progress maps come from small builders, and the fixture empties the folder and supplies
 * size_model for the studio ids. Both directions must agree: the writer refuses what the reader
 * would refuse, and the reader refuses what could not be written again. One further test covers
 * how saved and current exploration progress are merged.
 */
#include "models/exploration_progress.h"
#include "models/studio_storage.h"
#include "store_test_support.h"

#include "engine/core/atomic_store.h"

#include <cmath>
#include <limits>

using namespace store_test;

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

// Also takes ids that are not studios, which lets a test check that no file appeared for them.
QString path_of(const QString& id) { return user_data::path(studio_storage::file_name(id)); }

// Rows are [time, value] pairs at i * step, so rows(600) ends at 59.9 s and rows(601) at 60 s. The
// outer QVariant keeps each pair nested, where a bare list would be joined on number by number.
QVariantList rows(int count, double step = 0.1) {
  QVariantList out;
  for (int i = 0; i < count; ++i) out << QVariant(QVariantList{i * step, 0.5 * i});
  return out;
}

// The number is padded to five digits, so key order is also number order. Even entries are true,
// so seen_00000 starts as true, which the merge test relies on.
QVariantMap progress_of(int entries) {
  QVariantMap out;
  for (int i = 0; i < entries; ++i) out.insert(QString("seen_%1").arg(i, 5, 10, QChar('0')), i % 2 == 0);
  return out;
}

class studio_storage_test : public store_fixture {};

} // namespace

TEST_F(studio_storage_test, round_trip_for_every_studio) {
  for (const QString& id : STUDIOS) {
    const QVariantMap state = state_at(12.5, 3.0);
    const QVariantList history = {QVariantList{0.0, 1.0}, QVariantList{12.5, 2.25}};
    // Solar may run at up to 120, so it gets 100 here; the same speed is refused for circuit
    // further down.
    const QVariantMap ui = {{"time_scale", id == "solar" ? 100.0 : 1.5},
                            {"orbit_days_per_second", 1000.0},
                            {"progress", QVariantMap{{"panel", true}, {"plot", false}}}};
    ASSERT_EQ(studio_storage::write_state(id, state, history, ui), "") << id.toStdString();
    const QByteArray text = read_file(path_of(id));
    EXPECT_FALSE(text.contains('\n')) << "compact JSON";
    EXPECT_TRUE(QFileInfo(path_of(id)).fileName() == "studio_" + id + "_v1.json");
    EXPECT_FALSE(QFile::exists(path_of(id) + ".tmp"));

    const QVariantMap back = studio_storage::read_state(id);
    ASSERT_FALSE(back.contains("error")) << back.value("error").toString().toStdString();
    // The file wraps the three parts given to the writer with a version and the studio's id. The
    // comparison uses JSON text, since number types may change on the way.
    const QVariantMap expected = {
        {"version", 1}, {"id", id}, {"state", state}, {"history", history}, {"ui", ui}};
    EXPECT_EQ(json_of(back), json_of(expected)) << id.toStdString();
    EXPECT_EQ(back.value("ui").toMap().value("orbit_days_per_second").toDouble(), 1000.0);
  }
}

TEST_F(studio_storage_test, minimal_save_without_history_or_ui) {
  // History and ui have defaults in the writer, and a state at time zero is a valid save.
  ASSERT_EQ(studio_storage::write_state("heart", state_at(0.0)), "");
  const QVariantMap back = studio_storage::read_state("heart");
  EXPECT_EQ(back.value("state").toMap().value("elapsed_s").toDouble(), 0.0);
  // A file written by hand without "history" and "ui" is accepted too.
  write_file(path_of("heart"), json_of({{"version", 1}, {"id", "heart"}, {"state", state_at(1.0)}}));
  EXPECT_FALSE(studio_storage::read_state("heart").contains("error"));
}

TEST_F(studio_storage_test, refused_writes_change_nothing) {
  // A good save on disk that every refused write must leave alone.
  ASSERT_EQ(studio_storage::write_state("circuit", state_at(10.0)), "");
  // The cases below also try a refused write for solar, so it needs a good save of its own to
  // protect.
  ASSERT_EQ(studio_storage::write_state("solar", state_at(10.0)), "");
  const QByteArray circuit_before = read_file(path_of("circuit"));
  const QByteArray solar_before = read_file(path_of("solar"));

  // Two good rows come first, so the row length must be checked beyond the start of the list.
  QVariantList bad_row_three = rows(2);
  bad_row_three << QVariant(QVariantList{0.5, 1.0, 2.0});
  QVariantList text_value = {QVariantList{0.0, "1"}};
  QVariantList flag_value = {QVariantList{0.0, true}};
  QVariantList negative = {QVariantList{0.0, -0.5}};
  // The NaN sits in the time column, which shows that both columns are checked as numbers.
  QVariantList nan_value = {QVariantList{NaN, 0.0}};
  QVariantList backwards = {QVariantList{2.0, 1.0}, QVariantList{1.0, 1.0}};
  // This lies 2e-6 s past the 10 s clock; half of that is accepted in limits_are_inclusive.
  QVariantList too_late = {QVariantList{10.0 + 2e-6, 1.0}};
  QVariantList not_a_row = {QVariant(1.0)};

  struct write_case {
    const char* name;
    QString id;
    QVariantMap state;
    QVariantList history;
    QVariantMap ui;
    QString expected;
  };
  const QString schema = "Invalid studio save schema.";
  const QString scale = "Invalid saved time scale.";
  // Each case carries one fault. The gears id is refused although the fixture has a model for it,
  // so having a model does not make an id a studio. The 601 rows end at 60 s under a clock of 100
  // s, so only their number is wrong. The lowest speed differs from the gear project's: 0.05 is
  // accepted there and refused here. A progress value must be a real flag, and the integer 1 does
  // not count as one.
  const write_case cases[] = {
      {"robot arm", "robotics", state_at(1.0), {}, {}, schema},
      {"biology lab", "biology_lab", state_at(1.0), {}, {}, schema},
      {"gear lab", "gears", state_at(1.0), {}, {}, schema},
      {"bad parameter", "circuit", state_at(1.0, 11.0), {}, {}, "Invalid size: size_m"},
      {"no parameters", "circuit", {{"elapsed_s", 1.0}}, {}, {}, "Missing parameters."},
      {"NaN time", "circuit", state_at(NaN), {}, {}, "Invalid elapsed time."},
      {"time past the clock bound", "circuit", state_at(1e12 + 1), {}, {}, "Invalid elapsed time."},
      {"601 rows", "circuit", state_at(100.0), rows(601), {}, "Invalid studio history."},
      {"row of three", "circuit", state_at(10.0), bad_row_three, {},
       "History rows require time and measured value."},
      {"not a row", "circuit", state_at(10.0), not_a_row, {}, "History rows require time and measured value."},
      {"text value", "circuit", state_at(10.0), text_value, {}, "Invalid history value."},
      {"flag value", "circuit", state_at(10.0), flag_value, {}, "Invalid history value."},
      {"negative value", "circuit", state_at(10.0), negative, {}, "Invalid history value."},
      {"NaN time in row", "circuit", state_at(10.0), nan_value, {}, "Invalid history value."},
      {"times go back", "circuit", state_at(10.0), backwards, {},
       "History timestamps are not consistent with saved time."},
      {"row after the clock", "circuit", state_at(10.0), too_late, {},
       "History timestamps are not consistent with saved time."},
      {"circuit at solar speed", "circuit", state_at(1.0), {}, {{"time_scale", 100.0}}, scale},
      {"solar above 120", "solar", state_at(1.0), {}, {{"time_scale", 120.5}}, scale},
      {"speed too low", "circuit", state_at(1.0), {}, {{"time_scale", 0.05}}, scale},
      {"speed as text", "circuit", state_at(1.0), {}, {{"time_scale", "1"}}, scale},
      {"speed NaN", "circuit", state_at(1.0), {}, {{"time_scale", NaN}}, scale},
      {"orbit rate too high", "circuit", state_at(1.0), {}, {{"orbit_days_per_second", 5000.5}}, scale},
      {"progress not a record", "circuit", state_at(1.0), {}, {{"progress", QVariantList{}}},
       "Invalid exploration progress."},
      {"progress over the cap", "circuit", state_at(1.0), {}, {{"progress", progress_of(10001)}},
       "Invalid exploration progress."},
      {"progress value not a flag", "circuit", state_at(1.0), {}, {{"progress", QVariantMap{{"a", 1}}}},
       "Invalid exploration progress value."},
  };
  for (const write_case& c : cases) {
    EXPECT_EQ(studio_storage::write_state(c.id, c.state, c.history, c.ui), c.expected) << c.name;
    // A refusal must come before a temporary file is left on disk.
    EXPECT_FALSE(QFile::exists(path_of(c.id) + ".tmp")) << c.name;
  }
  // Compared once after the loop, since a change made by any one case would still show here.
  EXPECT_EQ(read_file(path_of("circuit")), circuit_before);
  EXPECT_EQ(read_file(path_of("solar")), solar_before);
  for (const char* id : {"robotics", "biology_lab", "gears"}) EXPECT_FALSE(QFile::exists(path_of(id)));
}

TEST_F(studio_storage_test, limits_are_inclusive) {
  // The last row is 1e-6 s past the clock, the furthest these tests expect to be accepted.
  QVariantList at_clock = {QVariantList{0.0, 0.0}, QVariantList{10.0 + 1e-6, 1.0}};
  // The full 600 rows end at 59.9 s, just inside the 60 s clock.
  EXPECT_EQ(studio_storage::write_state("gravity", state_at(60.0), rows(600), {}), "");
  EXPECT_EQ(studio_storage::write_state("gravity", state_at(10.0), at_clock, {}), "");
  // The integer 120 is given on purpose: whole numbers are accepted where a real is expected, as
  // they may come back from JSON that way.
  EXPECT_EQ(studio_storage::write_state("solar", state_at(1.0), {}, {{"time_scale", 120}}), "");
  // Upper ends for a studio other than solar: speed 2 and 5000 days per second.
  EXPECT_EQ(studio_storage::write_state("circuit", state_at(1.0), {},
                                        {{"time_scale", 2}, {"orbit_days_per_second", 5000}}),
            "");
  // Lower ends of both rates, together with the largest progress map; one entry more is refused
  // above.
  EXPECT_EQ(studio_storage::write_state("orbits", state_at(1.0), {},
                                        {{"time_scale", 0.1}, {"orbit_days_per_second", 0.1},
                                         {"progress", progress_of(10000)}}),
            "");
  // The largest clock value a save may hold; 1e12 + 1 is refused above.
  EXPECT_EQ(studio_storage::write_state("orbits", state_at(1e12)), "");
}

TEST_F(studio_storage_test, writer_refuses_a_file_its_reader_would_refuse_by_size) {
  ASSERT_EQ(studio_storage::write_state("molecules", state_at(1.0)), "");
  const QByteArray before = read_file(path_of("molecules"));
  QVariantMap state = state_at(1.0);
  QVariantMap parameters = state["parameters"].toMap();
  // size_model looks only at size_m, so the state passes its check and the encoded size is the one
  // thing left to refuse. The note alone has as many characters as the cap has bytes.
  parameters["note"] = QString(studio_storage::MAX_BYTES, 'x');  // an extra key the model keeps
  state["parameters"] = parameters;
  EXPECT_EQ(studio_storage::write_state("molecules", state), "Studio save exceeds size limit.");
  EXPECT_EQ(read_file(path_of("molecules")), before);
}

TEST_F(studio_storage_test, damaged_files_are_refused_on_read) {
  const QByteArray good = json_of({{"version", 1}, {"id", "plants"}, {"state", state_at(5.0)},
                                   {"history", rows(3)}, {"ui", QVariantMap{{"time_scale", 1.0}}}});
  struct read_case {
    const char* name;
    QByteArray text;
    QString expected;
  };
  // Decodes the good save, replaces one key and encodes it again, so the rest of the file stays
  // valid.
  auto with = [&](const char* key, const QVariant& value) {
    QVariantMap m = QJsonDocument::fromJson(good).object().toVariantMap();
    m[key] = value;
    return json_of(m);
  };
  // Text that is not a JSON object and a file carrying another studio's id share one message,
  // while a wrong version or a state that is not a record gets the schema message. The bad state
  // reports the model's own words. The oversize text is valid JSON plus blanks, one byte over the
  // cap.
  const read_case cases[] = {
      {"truncated", good.left(good.size() / 2), "Invalid studio save."},
      {"empty", "", "Invalid studio save."},
      {"array", "[1, 2]", "Invalid studio save."},
      {"NaN literal", R"({"version": 1, "id": "plants", "state": NaN})", "Invalid studio save."},
      {"other studio", with("id", "heart"), "Invalid studio save."},
      {"wrong version", with("version", 2), "Invalid studio save schema."},
      {"version as text", with("version", "1"), "Invalid studio save schema."},
      {"state not a record", with("state", QVariantList{}), "Invalid studio save schema."},
      {"bad state", with("state", state_at(5.0, 12.0)), "Invalid size: size_m"},
      {"history not a list", with("history", "none"), "Invalid studio history."},
      {"ui not a record", with("ui", QVariantList{}), "Invalid studio preferences."},
      {"speed out of range", with("ui", QVariantMap{{"time_scale", 3.0}}), "Invalid saved time scale."},
      {"oversize", good + QByteArray(studio_storage::MAX_BYTES + 1 - good.size(), ' '),
       "Studio save exceeds size limit."},
  };
  for (const read_case& c : cases) {
    write_file(path_of("plants"), c.text);
    EXPECT_EQ(studio_storage::read_state("plants").value("error").toString(), c.expected) << c.name;
    // The damaged file stays on disk byte for byte after a refused read.
    EXPECT_EQ(read_file(path_of("plants")), c.text) << c.name;
  }
  // Trailing blanks up to the cap are still a good file.
  write_file(path_of("plants"), good + QByteArray(studio_storage::MAX_BYTES - good.size(), ' '));
  EXPECT_FALSE(studio_storage::read_state("plants").contains("error"));

  // No file exists for these ids either, yet the answer is about the id, so the id is judged
  // before the file.
  EXPECT_EQ(studio_storage::read_state("robotics").value("error"), "Unknown studio.");
  EXPECT_EQ(studio_storage::read_state("biology_lab").value("error"), "Unknown studio.");
  // A known studio without a file gets the other message.
  EXPECT_EQ(studio_storage::read_state("heart").value("error"), "No local save for this studio.");
}

TEST_F(studio_storage_test, write_failures_keep_the_previous_file) {
  ASSERT_EQ(studio_storage::write_state("heart", state_at(1.0)), "");
  const QByteArray before = read_file(path_of("heart"));
  // The temporary file's name is taken by a folder: nothing can be written.
  ASSERT_TRUE(QDir().mkpath(path_of("heart") + ".tmp/x"));
  // The clock differs from the 1.0 on disk, so a write that slipped through would change the bytes
  // compared next.
  EXPECT_EQ(studio_storage::write_state("heart", state_at(2.0)), "Cannot write studio save.");
  EXPECT_EQ(read_file(path_of("heart")), before);
  // The save's own name is taken by a folder holding a file: the rename cannot replace it.
  ASSERT_TRUE(QDir().mkpath(path_of("orbits") + "/x"));
  EXPECT_EQ(studio_storage::write_state("orbits", state_at(2.0)), "Cannot replace studio save.");
  // Here the temporary file could be written before the rename failed, so the writer has to remove
  // it.
  EXPECT_FALSE(QFile::exists(path_of("orbits") + ".tmp"));
}

TEST_F(studio_storage_test, leftover_temporary_and_backup_files_are_never_read) {
  // These saves keep no backup: only the file itself counts.
  ASSERT_EQ(studio_storage::write_state("heart", state_at(3.0)), "");
  const QByteArray good = read_file(path_of("heart"));
  // Moves the save away, so that nothing is left under its own name.
  QFile::rename(path_of("heart"), path_of("heart") + ".bak");
  // The content is a complete valid save, so it can only be passed over because of its name.
  write_file(path_of("heart") + ".tmp", good);
  EXPECT_EQ(studio_storage::read_state("heart").value("error"), "No local save for this studio.");
  // The next save replaces the leftover temporary file.
  ASSERT_EQ(studio_storage::write_state("heart", state_at(4.0)), "");
  EXPECT_FALSE(QFile::exists(path_of("heart") + ".tmp"));
  // Reading 4.0 and not 3.0 shows that the new state was saved and not the leftover one.
  EXPECT_EQ(studio_storage::read_state("heart").value("state").toMap().value("elapsed_s").toDouble(), 4.0);
}

TEST(exploration_progress, merge_keeps_the_cap_and_saved_values_win) {
  QVariantMap current = progress_of(9998);
  const QVariantMap saved = {{"seen_00000", false}, {"zz_a", true}, {"zz_b", true}, {"zz_c", true}};
  // The 9998 current entries leave room for two new keys under a cap of 10000. seen_00000 exists
  // already, so its saved false replaces the true without using room; zz_a and zz_b fill the rest
  // and zz_c is left out.
  const QVariantMap merged = exploration_progress::merge(current, saved);
  EXPECT_EQ(merged.size(), exploration_progress::MAX_ENTRIES);
  EXPECT_EQ(merged.value("seen_00000"), false);
  EXPECT_TRUE(merged.contains("zz_a"));
  EXPECT_TRUE(merged.contains("zz_b"));
  EXPECT_FALSE(merged.contains("zz_c"));
  // Small merges simply join.
  EXPECT_EQ(exploration_progress::merge({{"a", true}}, {{"b", false}}),
            (QVariantMap{{"a", true}, {"b", false}}));
}

// A save the reader accepts can always be saved again: a file under the cap whose JSON grows
// when written again ("1e9" comes back as "1e+09") used to load and then make every "Save
// studio" fail with the size message.
TEST_F(studio_storage_test, reader_refuses_files_that_grow_past_the_cap_when_written_back) {
  // Builds a valid orbits save of exactly target_size bytes, with full history and short number
  // forms that grow when written back.
  auto crafted = [](qint64 target_size) {
    QByteArray head = R"({"version":1,"id":"orbits","state":{"parameters":{"size_m":2},)"
                      R"("elapsed_s":1e12},"history":[)";
    for (int i = 0; i < studio_storage::MAX_HISTORY_ROWS; ++i)
      head += i == 0 ? "[1e9,1e9]" : ",[1e9,1e9]";
    head += R"(],"ui":{"progress":{)";
    const QByteArray tail = "}}}";
    // Progress keys fill the file up to the wanted size.
    QByteArray progress;
    // An entry takes at most 265 bytes, so the loop ends with between 36 and 300 bytes still to
    // fill.
    for (int n = 0; head.size() + progress.size() + tail.size() < target_size - 300; ++n)
      progress += QStringLiteral("%1\"k%2_%3\":true").arg(n ? "," : "").arg(n, 5, 10, QChar('0'))
                      .arg(QString(250, 'x')).toUtf8();
    // The last entry costs eight bytes besides its key: a comma, two quotes and ":true". A key of
    // left - 8 characters therefore hits the target exactly; with 100 bytes left it has 92.
    const qint64 left = target_size - head.size() - progress.size() - tail.size();
    progress += QStringLiteral(",\"%1\":true").arg(QString(left - 8, 'y')).toUtf8();
    return head + progress + tail;
  };
  const QByteArray near_cap = crafted(studio_storage::MAX_BYTES - 100);
  // The margin below the cap is the point of the test, so the exact size is confirmed first.
  ASSERT_EQ(near_cap.size(), studio_storage::MAX_BYTES - 100);
  write_file(path_of("orbits"), near_cap);
  // The 600 rows hold 1200 numbers, so even one more byte for each outgrows the 100 bytes of room.
  EXPECT_EQ(studio_storage::read_state("orbits").value("error"), "Studio save exceeds size limit.");

  // Far enough below the cap, the same kind of file loads and saves again.
  write_file(path_of("orbits"), crafted(studio_storage::MAX_BYTES - 10000));
  // With 10000 bytes of room the same growth fits, so the loaded parts can go straight back to the
  // writer.
  const QVariantMap loaded = studio_storage::read_state("orbits");
  ASSERT_FALSE(loaded.contains("error")) << loaded.value("error").toString().toStdString();
  EXPECT_EQ(studio_storage::write_state("orbits", loaded.value("state").toMap(),
                                        loaded.value("history").toList(),
                                        loaded.value("ui").toMap()),
            "");
}

// When the new file is in place but the folder sync failed, the player hears that it was
// saved (it was) and not "Cannot write", whose meaning stays: the previous file is untouched.
TEST_F(studio_storage_test, a_failed_folder_sync_is_reported_as_saved_but_not_durable) {
  ASSERT_EQ(studio_storage::write_state("heart", state_at(1.0)), "");
  const QByteArray first = read_file(path_of("heart"));
  // Only the folder sync is made to fail, so the rename has already put the new file in place.
  atomic_store::set_step_hook(
      [](atomic_store::write_step step) { return step != atomic_store::write_step::sync; });
  EXPECT_EQ(studio_storage::write_state("heart", state_at(2.0)), studio_storage::NOT_DURABLE);
  // The reader sees the new state at once, although the write did not report plain success.
  EXPECT_EQ(studio_storage::read_state("heart").value("state").toMap().value("elapsed_s"), 2.0);

  const QByteArray second = read_file(path_of("heart"));
  // Now the temporary file step fails, which comes before the save is replaced, so the file from
  // the second write must stay.
  atomic_store::set_step_hook(
      [](atomic_store::write_step step) { return step != atomic_store::write_step::temporary; });
  EXPECT_EQ(studio_storage::write_state("heart", state_at(3.0)), "Cannot write studio save.");
  EXPECT_EQ(read_file(path_of("heart")), second);
  // Later tests would meet the same failure if the hook stayed, and the fixture does not remove
  // it.
  atomic_store::set_step_hook({});
  // Confirms that the second write did change the file, so the comparison above was not made
  // against the first save.
  EXPECT_NE(first, second);
}
