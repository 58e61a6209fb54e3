/*
 * Checks the gear project's save on disk from both sides: a valid record is written and read back,
 * and records or files broken in one place must draw the expected message. The builders in the
 * unnamed namespace make a valid project, and the tests change one part of it. Tests that refuse
 * or fail a write over an existing save keep its bytes beforehand and compare them afterwards,
 * since the old save must survive. The fixture empties the data folder and has the stores probe
 * with size_model, so the simulation part holds size_m and not gear parameters.
 */
#include "models/storage.h"
#include "store_test_support.h"

#include "engine/core/atomic_store.h"

#include <limits>

using namespace store_test;

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

QString save_path() { return user_data::path(storage::PATH); }

QVariantMap gear_row(double t) {
  return {{"time_s", t},          {"ratio", 2.0},          {"input_rad_s", 3.14},
          {"output_rad_s", -1.57}, {"input_torque_nm", 2.0}, {"output_torque_nm", 3.8},
          {"input_power_w", 6.28}, {"output_power_w", 5.97}, {"loss_w", 0.31},
          {"driver_angle_rad", 0.5}, {"driven_angle_rad", -0.25}};
}

// Times are i * step, so the default three rows end at 0.1 s and 600 rows end at 599 * 0.05 =
// 29.95 s.
QVariantList gear_rows(int count, double step = 0.05) {
  QVariantList out;
  for (int i = 0; i < count; ++i) out << gear_row(i * step);
  return out;
}

QVariantMap project(double clock = 30.0, const QVariantList& history = gear_rows(3)) {
  return {{"version", 1},
          {"project", "gears"},
          {"simulation", state_at(clock)},
          {"history", history},
          {"settings", QVariantMap{{"light_theme", true}, {"time_scale", 0.5}}},
          {"progress", QVariantMap{{"gears_meshed", true}, {"ratio_read", false}}}};
}

class storage_test : public store_fixture {};

} // namespace

TEST_F(storage_test, round_trip_with_tab_indentation) {
  const QVariantMap data = project();
  ASSERT_EQ(storage::write_data(data), "");
  EXPECT_EQ(QFileInfo(save_path()).fileName(), "vantorel_v1.json");
  const QByteArray text = read_file(save_path());
  // Keys come out sorted, so driven_angle_rad opens a row, ahead of driver_angle_rad. The row's
  // brace sits at two tabs and its keys at three.
  EXPECT_TRUE(text.contains("\n\t\"history\": [\n\t\t{\n\t\t\t\"driven_angle_rad\""));
  // Four spaces are QJsonDocument's own indentation, and none may remain at the start of a line.
  EXPECT_FALSE(text.contains("\n    "));
  EXPECT_FALSE(QFile::exists(save_path() + ".tmp"));

  const QVariantMap back = storage::read_data();
  ASSERT_FALSE(back.contains("error")) << back.value("error").toString().toStdString();
  // Compared as JSON text, because the trip can turn an integral real such as 30.0 into an
  // integer.
  EXPECT_EQ(json_of(back), json_of(data));
}

TEST_F(storage_test, optional_settings_and_inclusive_limits) {
  QVariantMap data = project();
  data["settings"] = QVariantMap{{"light_theme", false}};
  EXPECT_EQ(storage::write_data(data), "");
  EXPECT_FALSE(storage::read_data().contains("error"));

  data = project(29.95, gear_rows(600));  // last row at 29.95 s, exactly the clock
  EXPECT_EQ(storage::write_data(data), "");
  // A row may lie 1e-6 s past the clock; 2e-6 s past it is refused in the next test.
  data = project(1.0, {gear_row(0.0), gear_row(1.0 + 1e-6)});
  EXPECT_EQ(storage::write_data(data), "");
  QVariantMap progress;
  for (int i = 0; i < 10000; ++i) progress.insert(QString::number(i), true);
  data = project();
  data["progress"] = progress;
  data["settings"] = QVariantMap{{"time_scale", 0.05}};
  EXPECT_EQ(storage::write_data(data), "");
}

TEST_F(storage_test, refused_records_change_nothing) {
  ASSERT_EQ(storage::write_data(project()), "");
  const QByteArray before = read_file(save_path());

  // An invalid QVariant asks for the key to be removed, so one helper makes both wrong and missing
  // parts.
  auto with = [](const QString& key, const QVariant& value) {
    QVariantMap d = project();
    if (value.isValid())
      d[key] = value;
    else
      d.remove(key);
    return d;
  };
  // Breaks the second row behind a good one at 0.0 s, so the checks must look past the first row
  // and a time of -0.0001 counts as going back.
  auto with_row = [](const QString& key, const QVariant& value) {
    QVariantMap row = gear_row(0.1);
    if (value.isValid())
      row[key] = value;
    else
      row.remove(key);
    return project(30.0, {gear_row(0.0), row});
  };
  QVariantMap big_progress;
  for (int i = 0; i < 10001; ++i) big_progress.insert(QString::number(i), true);

  struct record_case {
    const char* name;
    QVariantMap data;
    QString expected;
  };
  const QString unsupported = "Unsupported save version or project.";
  const QString structure = "Invalid save structure.";
  const QString value = "Invalid measurement value.";
  const QString times = "Measurement times are inconsistent with saved time.";
  // Each case has one fault, so the message tells which check refused it. With 601 rows the last
  // lies at 600 * 0.05 = 30 s, and a clock of 40 s keeps the time check out of that case.
  const record_case cases[] = {
      {"version 2", with("version", 2), unsupported},
      {"version missing", with("version", QVariant()), unsupported},
      {"other project", with("project", "robotics"), unsupported},
      {"no simulation", with("simulation", QVariant()), structure},
      {"settings as list", with("settings", QVariantList{}), structure},
      {"progress missing", with("progress", QVariant()), structure},
      {"history missing", with("history", QVariant()), structure},
      {"601 rows", project(40.0, gear_rows(601)), "History exceeds limit."},
      {"bad parameters", with("simulation", state_at(1.0, 20.0)), "Invalid size: size_m"},
      {"bad clock", with("simulation", state_at(-0.5)), "Invalid elapsed time."},
      {"progress over the cap", with("progress", big_progress), "Progress exceeds limit."},
      {"progress value", with("progress", QVariantMap{{"a", "yes"}}), "Invalid progress entry."},
      {"speed too low", with("settings", QVariantMap{{"time_scale", 0.04}}), "Invalid gear time scale."},
      {"speed too high", with("settings", QVariantMap{{"time_scale", 2.5}}), "Invalid gear time scale."},
      {"speed as flag", with("settings", QVariantMap{{"time_scale", true}}), "Invalid gear time scale."},
      {"row not a record", project(30.0, {QVariantList{0.0, 1.0}}), "Invalid measurement row."},
      {"row lacks loss_w", with_row("loss_w", QVariant()), value},
      {"NaN power", with_row("input_power_w", NaN), value},
      {"text speed", with_row("output_rad_s", "fast"), value},
      {"times go back", with_row("time_s", -0.0001), times},
      {"negative first time", project(30.0, {gear_row(-1.0)}), times},
      {"row after the clock", project(1.0, {gear_row(1.0 + 2e-6)}), times},
  };
  for (const record_case& c : cases) {
    EXPECT_EQ(storage::validate(c.data), c.expected) << c.name;
    EXPECT_EQ(storage::write_data(c.data), c.expected) << c.name;
  }
  EXPECT_EQ(read_file(save_path()), before);
  EXPECT_FALSE(QFile::exists(save_path() + ".tmp"));
}

TEST_F(storage_test, damaged_files_are_refused_on_read) {
  EXPECT_EQ(storage::read_data().value("error"), "No local save yet.");
  const QByteArray good = json_of(project());
  QVariantMap wrong_time = project();
  // A speed that write_data would refuse, so this record has to be put on disk directly.
  wrong_time["settings"] = QVariantMap{{"time_scale", 9.0}};
  struct read_case {
    const char* name;
    QByteArray text;
    QString expected;
  };
  // The oversize text is the good save padded with blanks to one byte over the cap. It is still
  // valid JSON, so only its size can be the reason for refusal.
  const read_case cases[] = {
      {"truncated", good.left(good.size() - 10), "Invalid JSON save."},
      {"array", "[]", "Invalid JSON save."},
      {"text", "\"gears\"", "Invalid JSON save."},
      {"out of range", json_of(wrong_time), "Invalid gear time scale."},
      {"oversize", good + QByteArray(storage::MAX_BYTES + 1 - good.size(), ' '),
       "Save is unreadable or too large."},
  };
  for (const read_case& c : cases) {
    write_file(save_path(), c.text);
    EXPECT_EQ(storage::read_data().value("error").toString(), c.expected) << c.name;
    // Reading must not repair, rewrite or delete a file it refuses.
    EXPECT_EQ(read_file(save_path()), c.text) << c.name;
  }
  // A folder under the save's name exists but cannot be read as a file, so the answer differs from
  // that for a missing save.
  QFile::remove(save_path());
  ASSERT_TRUE(QDir().mkpath(save_path()));
  EXPECT_EQ(storage::read_data().value("error"), "Save is unreadable or too large.");
}

TEST_F(storage_test, writer_refuses_what_its_reader_would_refuse) {
  ASSERT_EQ(storage::write_data(project()), "");
  const QByteArray before = read_file(save_path());
  QVariantMap data = project();
  QVariantMap settings = data["settings"].toMap();
  // The label alone has MAX_BYTES characters, so the JSON around it takes the encoded save over
  // the cap.
  settings["label"] = QString(storage::MAX_BYTES, 'x');  // settings keys beyond the checked ones
  data["settings"] = settings;
  EXPECT_EQ(storage::write_data(data), "Gear workspace exceeds the save size limit.");
  EXPECT_EQ(read_file(save_path()), before);
}

TEST_F(storage_test, write_failures_keep_the_previous_file) {
  ASSERT_EQ(storage::write_data(project()), "");
  const QByteArray before = read_file(save_path());
  // A folder now holds the temporary file's name, so the write fails before the save itself is
  // touched.
  ASSERT_TRUE(QDir().mkpath(save_path() + ".tmp/x"));
  EXPECT_EQ(storage::write_data(project(40.0)), "Cannot write local save.");
  EXPECT_EQ(read_file(save_path()), before);
  // Frees the temporary name again, so that the next write gets as far as the replace step.
  QDir(save_path() + ".tmp").removeRecursively();

  QFile::remove(save_path());
  ASSERT_TRUE(QDir().mkpath(save_path() + "/x"));
  const QString message = storage::write_data(project());
  EXPECT_TRUE(message.startsWith("Cannot replace save: ")) << message.toStdString();
  bool numeric = false;
  // The text after the prefix must be a positive whole number; toInt clears the flag if it is
  // anything else.
  EXPECT_GT(message.mid(QString("Cannot replace save: ").size()).toInt(&numeric), 0);
  EXPECT_TRUE(numeric);
}

// The gear store's reader accepts only what its writer can write back, and a failed folder
// sync after the rename is reported as saved but not yet durable.
TEST_F(storage_test, reader_refuses_growth_past_the_cap_and_sync_failures_say_saved) {
  // One history row written with short number forms, then padded with progress keys: the tab
  // indented form the writer makes is larger than the compact file.
  QByteArray text = R"({"version":1,"project":"gears","simulation":{"parameters":{"size_m":2},)"
                    R"("elapsed_s":1e12},"settings":{},"history":[)";
  for (int i = 0; i < storage::MAX_HISTORY_ROWS; ++i)
    text += QByteArray(i ? "," : "") +
            R"({"time_s":1e9,"output_rad_s":1e9,"output_torque_nm":1e9,"input_power_w":1e9,)"
            R"("output_power_w":1e9,"loss_w":1e9})";
  text += R"(],"progress":{)";
  // An entry takes at most 265 bytes: 257 for the key, two quotes, ":true" and a comma. Stopping
  // within 400 bytes of the cap therefore leaves room for the closing braces.
  for (int n = 0; text.size() < storage::MAX_BYTES - 400; ++n)
    text += QStringLiteral("%1\"k%2_%3\":true").arg(n ? "," : "").arg(n, 5, 10, QChar('0'))
                .arg(QString(250, 'x')).toUtf8();
  text += "}}";
  // The file as it stands fits the cap, so the refusal below must come from the size of its
  // rewritten form.
  ASSERT_LE(text.size(), storage::MAX_BYTES);
  write_file(save_path(), text);
  EXPECT_EQ(storage::read_data().value("error"), "Save is unreadable or too large.");

  ASSERT_EQ(storage::write_data(project()), "");
  // The hook returns false for the step that is to fail, here only the folder sync, and true for
  // the others.
  atomic_store::set_step_hook(
      [](atomic_store::write_step step) { return step != atomic_store::write_step::sync; });
  EXPECT_EQ(storage::write_data(project(40.0)), storage::NOT_DURABLE);
  // The fixture's TearDown resets the maker but not this hook, so the test removes it itself.
  atomic_store::set_step_hook({});
  EXPECT_FALSE(storage::read_data().contains("error"));
}
