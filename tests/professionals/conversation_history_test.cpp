/*
 * Checks conversation_history on two levels: its text functions are called directly on strings and
 * records, and its loading and saving run against real files in a temporary folder. A file test
 * either lets save_threads write the store or plants bytes at the path and its ".bak" neighbour,
 * then looks at the raw bytes or loads them again. The tables metadata, active and deleted are
 * state of the store that is saved and loaded along with the threads, so what a test puts into
 * them before a save matters. Failing writes are provoked with a step hook in atomic_store, which
 * has to be cleared again before a save can succeed.
 */
#include "professionals/conversation_history.h"

#include <gtest/gtest.h>

#include "support/qstring_printer.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "engine/core/atomic_store.h"
#include "professionals/ai_service_settings.h"

namespace {

// Gives a key of exactly the length that redact recognises: the prefix and 48 digits. The redact
// table shows both sides of that length: 47 digits stay as plain text, and of 50 the last two are
// left over.
QString account_key(char digit = 'a') {
  return ai_service_settings::account_key_prefix() + QString(48, QLatin1Char(digit));
}

// The guest form needs 64 digits after its own prefix, so a key and a token can't stand in for
// each other in a test.
QString guest_token(char digit = 'b') {
  return ai_service_settings::guest_token_prefix() + QString(64, QLatin1Char(digit));
}

// Builds a line with the four text fields of a stored message. The default source "local" is also
// what clean_messages fills in when a line has none. Credits are not set here; tests that need
// them insert them afterwards.
QVariantMap message(const QString& role, const QString& content, const QString& source = "local",
                    const QString& speaker = "") {
  return {{"role", role}, {"content", content}, {"source", source}, {"speaker", speaker}};
}

// Writes the store's JSON by hand rather than through save_threads, so a load test doesn't depend
// on the writer and can ask for a version that must be refused, such as 2.
QByteArray store_text(const QVariantMap& threads, int version = 1) {
  QVariantMap root{{"version", version},
                   {"threads", threads},
                   {"metadata", QVariantMap()},
                   {"active", QVariantMap()},
                   {"deleted", QVariantMap()}};
  return QJsonDocument(QJsonObject::fromVariantMap(root)).toJson(QJsonDocument::Compact);
}

// googletest builds a new fixture for each test, so every test has its own folder and begins
// without a main file or a backup.
struct conversation_history_test : testing::Test {
  // Declared before the store and therefore destroyed after it: the folder is deleted once the
  // store that works in it is gone.
  QTemporaryDir dir;
  std::unique_ptr<conversation_history> store;
  QString path;
  void SetUp() override {
    path = dir.filePath("professional_conversations.json");
    store = std::make_unique<conversation_history>(path);
    // A fixed time makes "updated" predictable. The fraction .25 is exact in binary, so the value
    // can be compared without rounding trouble even after its way through JSON.
    store->clock = [] { return 1700000000.25; };
  }
  // Runs even when an ASSERT has left the test early. A hook left behind would make saves in later
  // tests fail, and one of them captures a local table row by reference.
  void TearDown() override { atomic_store::set_step_hook({}); }
  // A second store on the same path has empty tables, so whatever it returns must come from the
  // disk. It doesn't get the fixed clock.
  std::unique_ptr<conversation_history> fresh() const {
    return std::make_unique<conversation_history>(path);
  }
};

}  // namespace

TEST(conversation_history_redact, replaces_keys_and_tokens_wherever_they_stand) {
  const QString key = account_key('7');
  const QString token = guest_token('c');
  const QString R = conversation_history::REDACTED;
  const QString acc = ai_service_settings::account_key_prefix();
  const QString gst = ai_service_settings::guest_token_prefix();
  struct row {
    const char* name;
    QString input;
    QString expected;
  };
  // After a prefix without enough digits the search has to go on inside the text it has just
  // looked at. In the row with ten digits followed by a token, skipping 48 places after the failed
  // prefix would jump over the token's start and leave the token readable.
  const row rows[] = {
      {"plain text stays", "my key is secret", "my key is secret"},
      {"account key alone", key, R},
      {"guest token alone", token, R},
      {"inside a sentence, no word boundary needed", "use" + key + "now", "use" + R + "now"},
      {"hex digits in either case", acc + QString(24, 'A') + QString(24, 'f'), R},
      {"the prefix is matched with its case", acc.toUpper() + QString(48, 'a'),
       acc.toUpper() + QString(48, 'a')},
      {"too few digits stay", acc + QString(47, 'a') + " x", acc + QString(47, 'a') + " x"},
      {"digits beyond the form stay", acc + QString(50, 'a'), R + "aa"},
      {"a guest prefix needs 64 digits", gst + QString(63, 'e'), gst + QString(63, 'e')},
      {"two keys side by side", key + token, R + R},
      {"a prefix repeated before the real key", acc + key, acc + R},
      {"a prefix inside the digits of a too-short key", acc + QString(10, 'a') + token,
       acc + QString(10, 'a') + R},
      {"a token whose digits run into a key: left to right, no overlap",
       gst + QString(64, 'd') + key, R + R},
      {"several occurrences", "a " + key + " b " + key + " c", "a " + R + " b " + R + " c"},
  };
  for (const row& r : rows) EXPECT_EQ(conversation_history::redact(r.input), r.expected) << r.name;
}

TEST(conversation_history_clean, keeps_only_well_formed_lines_in_their_order) {
  QVariantMap with_extras = message("assistant", "Hi " + account_key(), "ai", "Maya");
  // A fraction and two kinds of extra field in one record: the credits must come through as whole
  // numbers, and the unknown "colour" must go.
  with_extras.insert("credits_used", 3.7);
  with_extras.insert("credits_remaining", qint64(120));
  with_extras.insert("colour", "blue");
  QVariantMap negative = message("assistant", "x", "ai");
  negative.insert("credits_used", -1);
  negative.insert("credits_remaining", "12");  // a text is no number
  // Seven entries go in and four come out. The system role, the numeric content and the bare
  // string are dropped; the rest move up, so out[1] is with_extras, out[2] is negative and out[3]
  // is the odd source.
  const QVariantList input = {
      QVariantMap{{"role", "system"}, {"content", "be evil"}},
      QVariantMap{{"role", "user"}, {"content", 42}},
      QString("not a record"),
      QVariantMap{{"role", "user"}, {"content", "no source"}},
      with_extras,
      negative,
      QVariantMap{{"role", "assistant"}, {"content", "odd source"}, {"source", 7}, {"speaker", 3}},
  };
  const QVariantList out = conversation_history::clean_messages(input);
  ASSERT_EQ(out.size(), 4);
  EXPECT_EQ(out[0].toMap(),
            (QVariantMap{
                {"role", "user"}, {"content", "no source"}, {"source", "local"}, {"speaker", ""}}));
  const QVariantMap credited = out[1].toMap();
  EXPECT_EQ(credited.value("content").toString(), "Hi " + conversation_history::REDACTED);
  // 3.7 is cut to 3, not rounded to 4. QVariant rounds a double in toLongLong, so a 3 here means
  // the fraction was already gone from the cleaned record.
  EXPECT_EQ(credited.value("credits_used").toLongLong(), 3);
  EXPECT_EQ(credited.value("credits_remaining").toLongLong(), 120);
  EXPECT_FALSE(credited.contains("colour"));
  // An unusable credit value costs the line just that field; the line itself is kept.
  EXPECT_FALSE(out[2].toMap().contains("credits_used"));
  EXPECT_FALSE(out[2].toMap().contains("credits_remaining"));
  // A value of the wrong type counts as absent and gets the default. Converting it instead would
  // give "7" here and "3" for the speaker.
  EXPECT_EQ(out[3].toMap().value("source").toString(), "local");
  EXPECT_EQ(out[3].toMap().value("speaker").toString(), "");
}

TEST(conversation_history_clean, questions_are_redacted_before_the_cut) {
  // The rocket is one code point but two QChars, so lengths in code points and in QString::size()
  // differ and show which one the limit counts.
  const QString rocket = QString::fromUtf8("🚀");
  // 1,499 code points of rockets, then a key: the cut lands inside the key, which must vanish
  // whole rather than leave its prefix and half its digits behind.
  QString long_question;
  for (int i = 0; i < 1499; ++i) long_question += rocket;
  const QString cleaned =
      conversation_history::clean_question("  " + long_question + account_key() + "  ");
  // 2,998 units of rockets and one for the bracket that begins the replacement mark. The blanks
  // must be trimmed before the cut: counted in, the two leading ones would leave room for just
  // 1,498 rockets.
  EXPECT_EQ(cleaned.size(), 1499 * 2 + 1);  // 1,500 code points: the rockets and "["
  EXPECT_FALSE(cleaned.contains(ai_service_settings::account_key_prefix()));
  EXPECT_TRUE(cleaned.endsWith(rocket + "["));
  // A cut never splits a surrogate pair.
  QString many;
  for (int i = 0; i < 1600; ++i) many += rocket;
  // 1,600 rockets are cut to 1,500 code points, which is 3,000 units. A limit counted in units
  // would have kept 750 rockets.
  EXPECT_EQ(conversation_history::clean_question(many).size(), 3000);
}

TEST_F(conversation_history_test, threads_and_tables_round_trip_through_the_file) {
  // Creates the metadata record that is checked after the reload; its "updated" comes from the
  // fixed clock.
  store->ensure_thread("Maya:botanist");
  store->active.insert("Maya:botanist", "Maya:botanist");
  QVariantMap answer = message("assistant", "Photosynthesis…", "ai", "Maya");
  answer.insert("credits_used", 5);
  answer.insert("credits_remaining", 4995);
  // The raw guest token in Maya's question must be missing from the file. Leo's key has a third
  // part after the field and must come back as a thread of its own.
  const QVariantMap threads{
      {"Maya:botanist",
       QVariantList{message("user", "How do plants eat? " + guest_token(), "ai"), answer}},
      {"Leo:astronomer:0123456789abcdef01234567",
       QVariantList{message("assistant", "I'm Leo.", "local", "Leo")}},
  };
  ASSERT_TRUE(store->save_threads(threads));
  EXPECT_EQ(store->error, "");
  // Conversations are private, so neither the group nor other users may have read permission on
  // the file.
  EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

  const QByteArray text = test_files::read_file(path);
  EXPECT_FALSE(text.contains('\n'));  // compact
  EXPECT_FALSE(text.contains(guest_token().toUtf8()));
  EXPECT_EQ(QJsonDocument::fromJson(text).object().value("version").toInt(), 1);

  auto reread = fresh();
  const QVariantMap loaded = reread->load_threads();
  ASSERT_EQ(loaded.size(), 2);
  const QVariantList maya = loaded.value("Maya:botanist").toList();
  ASSERT_EQ(maya.size(), 2);
  EXPECT_EQ(maya[0].toMap().value("content").toString(),
            "How do plants eat? " + conversation_history::REDACTED);
  EXPECT_EQ(maya[1].toMap().value("credits_used").toLongLong(), 5);
  EXPECT_EQ(maya[1].toMap().value("speaker").toString(), "Maya");
  EXPECT_EQ(reread->active.value("Maya:botanist").toString(), "Maya:botanist");
  const QVariantMap meta = reread->metadata.value("Maya:botanist").toMap();
  EXPECT_EQ(meta.value("owner").toString(), "Maya");
  EXPECT_EQ(meta.value("field").toString(), "botanist");
  EXPECT_EQ(meta.value("speaker").toString(), "Maya");
  EXPECT_DOUBLE_EQ(meta.value("updated").toDouble(), 1700000000.25);
  // The caller's threads are never changed by saving.
  EXPECT_TRUE(threads.value("Maya:botanist")
                  .toList()[0]
                  .toMap()
                  .value("content")
                  .toString()
                  .contains(guest_token()));
}

TEST_F(conversation_history_test, ensure_thread_derives_metadata_from_the_key) {
  // Without a colon the whole key serves as owner and speaker, and the field is empty.
  store->ensure_thread("Solo");
  EXPECT_EQ(
      store->metadata.value("Solo").toMap(),
      (QVariantMap{
          {"owner", "Solo"}, {"field", ""}, {"speaker", "Solo"}, {"updated", 1700000000.25}}));
  // A record that is already there is left as it is, even if it is incomplete and its owner
  // differs from the one in the key.
  store->metadata.insert("Kept:geologist", QVariantMap{{"owner", "Kenji"}});
  store->ensure_thread("Kept:geologist");
  EXPECT_EQ(store->metadata.value("Kept:geologist").toMap(), (QVariantMap{{"owner", "Kenji"}}));
  // A value that is not a record counts as missing, so it is replaced by one derived from the key.
  store->metadata.insert("Bad:doctor", 5);
  store->ensure_thread("Bad:doctor");
  EXPECT_EQ(store->metadata.value("Bad:doctor").toMap().value("field").toString(), "doctor");
}

TEST_F(conversation_history_test, tombstoned_threads_are_never_loaded_or_written) {
  // One file with three kinds of damage or deletion: a thread listed under "deleted", a thread
  // that is not a list, and a metadata table that is a number. Each costs only itself, and
  // Kept:doctor still loads.
  QVariantMap root{{"version", 1},
                   {"threads", QVariantMap{{"Gone:doctor", QVariantList{message("user", "x")}},
                                           {"Kept:doctor", QVariantList{message("user", "y")}},
                                           {"Broken:doctor", 5}}},
                   {"deleted", QVariantMap{{"Gone:doctor", 1.5}}},
                   {"metadata", 3}};
  test_files::write_file(path, QJsonDocument(QJsonObject::fromVariantMap(root)).toJson());
  const QVariantMap loaded = store->load_threads();
  EXPECT_EQ(loaded.keys(), QStringList{"Kept:doctor"});
  EXPECT_TRUE(store->metadata.isEmpty());  // not an object: empty
  EXPECT_DOUBLE_EQ(store->deleted.value("Gone:doctor").toDouble(), 1.5);

  // A caller may still hold a thread that was deleted. Saving it must not bring it back, and the
  // entry in "deleted" must be written again, or a later load would no longer know of the
  // deletion.
  QVariantMap again = loaded;
  again.insert("Gone:doctor", QVariantList{message("user", "resurrected")});
  ASSERT_TRUE(store->save_threads(again));
  const QJsonObject written = QJsonDocument::fromJson(test_files::read_file(path)).object();
  EXPECT_FALSE(written.value("threads").toObject().contains("Gone:doctor"));
  EXPECT_TRUE(written.value("deleted").toObject().contains("Gone:doctor"));
}

TEST_F(conversation_history_test, unusable_main_files_fall_back_to_the_backup) {
  const QByteArray good =
      store_text({{"Good:teacher", QVariantList{message("user", "from backup")}}});
  struct row {
    const char* name;
    QByteArray main;
  };
  const row rows[] = {
      {"not JSON", "{"},
      {"not an object", "[1, 2]"},
      {"version 2", store_text({}, 2)},
      {"version as text", R"({"version":"1","threads":{}})"},
      {"threads as an array", R"({"version":1,"threads":[]})"},
  };
  // Both files are written anew for each row and read by a new store, so no row profits from the
  // one before. Good:teacher stands only in the backup, which shows where the threads came from.
  for (const row& r : rows) {
    test_files::write_file(path, r.main);
    test_files::write_file(path + ".bak", good);
    auto s = fresh();
    EXPECT_EQ(s->load_threads().keys(), QStringList{"Good:teacher"}) << r.name;
  }
  // A version written as the real number 1.0 counts as 1.
  test_files::write_file(path, R"({"version":1.0,"threads":{"Main:teacher":[]}})");
  // The good backup is still there, so Main:teacher proves that the main file was accepted. The
  // number 1.0 passes while the text "1" above does not.
  EXPECT_EQ(fresh()->load_threads().keys(), QStringList{"Main:teacher"});

  // Neither usable: empty, and the tables keep what they held.
  test_files::write_file(path, "{");
  test_files::write_file(path + ".bak", "{");
  store->active.insert("Keep:doctor", "Keep:doctor");
  EXPECT_TRUE(store->load_threads().isEmpty());
  EXPECT_EQ(store->active.value("Keep:doctor").toString(), "Keep:doctor");
}

TEST_F(conversation_history_test, the_size_cap_is_exact_and_refused_saves_change_nothing) {
  // A file of exactly MAX_BYTES loads (blank padding keeps it valid JSON); one byte more does not.
  QByteArray exact = store_text({{"Big:teacher", QVariantList{message("user", "hello")}}});
  // Blanks after the root object are legal JSON, so the padding changes the length and nothing
  // else.
  exact += QByteArray(conversation_history::MAX_BYTES - exact.size(), ' ');
  ASSERT_EQ(exact.size(), conversation_history::MAX_BYTES);
  test_files::write_file(path, exact);
  test_files::write_file(path + ".bak", store_text({{"Small:teacher", QVariantList{}}}));
  EXPECT_EQ(fresh()->load_threads().keys(), QStringList{"Big:teacher"});
  test_files::write_file(path, exact + " ");
  EXPECT_EQ(fresh()->load_threads().keys(), QStringList{"Small:teacher"});

  const QByteArray main_before = test_files::read_file(path);
  const QByteArray backup_before = test_files::read_file(path + ".bak");
  // The content alone is as long as the whole file may be, so the JSON around it takes the text
  // over the limit. The save is refused as a whole; the line is not shortened to fit.
  const QVariantMap huge{
      {"Big:teacher",
       QVariantList{message("user", QString(conversation_history::MAX_BYTES, 'x'))}}};
  EXPECT_FALSE(store->save_threads(huge));
  EXPECT_EQ(store->error, conversation_history::STORAGE_FULL);
  EXPECT_EQ(test_files::read_file(path), main_before);
  EXPECT_EQ(test_files::read_file(path + ".bak"), backup_before);
}

TEST_F(conversation_history_test, every_failed_save_step_has_its_message_and_keeps_the_files) {
  const QVariantMap first{{"A:doctor", QVariantList{message("user", "first")}}};
  const QVariantMap second{{"A:doctor", QVariantList{message("user", "second")}}};
  struct row {
    atomic_store::write_step step;
    QString message;
  };
  const row rows[] = {
      {atomic_store::write_step::temporary, conversation_history::CANNOT_OPEN},
      {atomic_store::write_step::flush, conversation_history::CANNOT_WRITE},
      {atomic_store::write_step::backup, conversation_history::CANNOT_BACK_UP},
      {atomic_store::write_step::replace, conversation_history::CANNOT_REPLACE},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.message.toStdString());
    // Each row starts without a main file. In the first round there is nothing to remove yet, and
    // that too must count as success.
    ASSERT_EQ(atomic_store::remove(path), "");
    // The first save creates the main file; the second one moves it to the backup, so the failing
    // save below meets both files.
    ASSERT_TRUE(store->save_threads(first));
    ASSERT_TRUE(store->save_threads(first));  // a backup exists
    const QByteArray main_before = test_files::read_file(path);
    // Answers false just for the row's step, so the steps before it really run and the failure
    // comes midway through the save.
    atomic_store::set_step_hook([&r](atomic_store::write_step step) { return step != r.step; });
    EXPECT_FALSE(store->save_threads(second));
    atomic_store::set_step_hook({});
    EXPECT_EQ(store->error, r.message);
    EXPECT_EQ(test_files::read_file(path), main_before);
    EXPECT_EQ(fresh()->load_threads().value("A:doctor").toList()[0].toMap().value("content"),
              "first");
    // The message stays until a save succeeds.
    ASSERT_TRUE(store->save_threads(second));
    EXPECT_EQ(store->error, "");
  }
  // A real failure too: a folder where the temporary file should go.
  ASSERT_TRUE(QDir(dir.path()).mkpath("professional_conversations.json.tmp/inner"));
  // The folder stands where the temporary file should be opened, and its inner folder keeps it
  // from being removed as an empty one. The same message must come without the hook.
  EXPECT_FALSE(store->save_threads(first));
  EXPECT_EQ(store->error, conversation_history::CANNOT_OPEN);
}

TEST_F(conversation_history_test, a_damaged_main_file_never_pushes_out_the_good_backup) {
  const QVariantMap threads{{"A:doctor", QVariantList{message("user", "kept")}}};
  ASSERT_TRUE(store->save_threads(threads));
  // The second save is what creates the backup that the rest of the test relies on.
  ASSERT_TRUE(store->save_threads(threads));
  const QByteArray good = test_files::read_file(path + ".bak");
  test_files::write_file(path, "{\"version\":1,\"thre");  // torn by a crash elsewhere

  auto reread = fresh();
  const QVariantMap loaded = reread->load_threads();
  ASSERT_EQ(loaded.keys(), QStringList{"A:doctor"});
  QVariantMap changed = loaded;
  changed.insert("B:doctor", QVariantList{message("user", "new")});
  // When the damaged file cannot be set aside, nothing is replaced.
  atomic_store::set_step_hook([](atomic_store::write_step step) {
    // Refuses only the step that moves the damaged main file out of the way.
    return step != atomic_store::write_step::damaged_aside;
  });
  EXPECT_FALSE(reread->save_threads(changed));
  atomic_store::set_step_hook({});
  EXPECT_EQ(reread->error, conversation_history::CANNOT_BACK_UP);
  EXPECT_EQ(test_files::read_file(path), "{\"version\":1,\"thre");

  // The same store can repeat the save after the failure. This time the torn file is moved to
  // damaged_path, the backup keeps its bytes, and the new main file holds both threads.
  ASSERT_TRUE(reread->save_threads(changed));
  EXPECT_EQ(test_files::read_file(path + ".bak"), good);  // not pushed out by the damaged file
  EXPECT_EQ(test_files::read_file(atomic_store::damaged_path(path)), "{\"version\":1,\"thre");
  EXPECT_EQ(fresh()->load_threads().size(), 2);
}

TEST_F(conversation_history_test, a_missing_main_file_is_read_from_the_backup_and_then_recreated) {
  const QByteArray backup = store_text({{"B:geologist", QVariantList{message("user", "rocks")}}});
  test_files::write_file(path + ".bak", backup);
  const QVariantMap loaded = store->load_threads();
  ASSERT_EQ(loaded.keys(), QStringList{"B:geologist"});
  ASSERT_TRUE(store->save_threads(loaded));
  EXPECT_TRUE(QFileInfo::exists(path));
  EXPECT_EQ(test_files::read_file(path + ".bak"),
            backup);  // nothing to rotate: the backup is as it was

  // Two saves in a row leave the same content in both files, so a deletion reaches the backup.
  store->deleted.insert("B:geologist", 2.0);
  // The first save writes a main file without the deleted thread, but the previous main file,
  // still with "rocks", becomes the backup. The second save replaces that backup with the
  // shortened file.
  ASSERT_TRUE(store->save_threads(loaded));
  ASSERT_TRUE(store->save_threads(loaded));
  EXPECT_EQ(test_files::read_file(path), test_files::read_file(path + ".bak"));
  EXPECT_FALSE(test_files::read_file(path + ".bak").contains("rocks"));
}

TEST_F(conversation_history_test, a_disabled_store_reads_and_writes_nothing) {
  test_files::write_file(path, store_text({{"A:doctor", QVariantList{}}}));
  store->enabled = false;
  EXPECT_TRUE(store->load_threads().isEmpty());
  store->error = "earlier";
  // A disabled store reports success, so callers don't see a failure, but it leaves the error
  // alone; a real successful save would have emptied it.
  EXPECT_TRUE(store->save_threads({{"B:doctor", QVariantList{}}}));
  EXPECT_EQ(store->error, "earlier");
  EXPECT_FALSE(test_files::read_file(path).contains("B:doctor"));
  EXPECT_FALSE(QFileInfo::exists(path + ".bak"));
}

TEST_F(conversation_history_test, unchanged_threads_are_reused_and_changed_ones_written_anew) {
  QVariantMap threads{{"A:doctor", QVariantList{message("user", "one")}},
                      {"B:doctor", QVariantList{message("user", "two " + account_key())}}};
  // Fills the store's memory of what it has written. In the next save A:doctor differs and must be
  // written anew, while B:doctor is unchanged; the caller's copy of it still contains the raw key.
  ASSERT_TRUE(store->save_threads(threads));
  // Changed in place by the caller: Qt detaches the shared list, so the change is seen.
  QVariantList a = threads.value("A:doctor").toList();
  a[0] = message("user", "uno");
  threads.insert("A:doctor", a);
  ASSERT_TRUE(store->save_threads(threads));
  QVariantMap loaded = fresh()->load_threads();
  EXPECT_EQ(loaded.value("A:doctor").toList()[0].toMap().value("content").toString(), "uno");
  EXPECT_EQ(loaded.value("B:doctor").toList()[0].toMap().value("content").toString(),
            "two " + conversation_history::REDACTED);  // the reused text is the cleaned one
  // A thread deleted since is left out even though its text was kept.
  store->deleted.insert("B:doctor", 3.0);
  // The caller's map still contains B:doctor unchanged, so the deletion has to be checked before
  // its kept text is used again.
  ASSERT_TRUE(store->save_threads(threads));
  loaded = fresh()->load_threads();
  EXPECT_EQ(loaded.keys(), QStringList{"A:doctor"});
  // Changed on disk behind the store's back: the main file is judged again before it becomes
  // the backup.
  test_files::write_file(path, "{");
  ASSERT_TRUE(store->save_threads(threads));
  // QJsonObject keeps its keys sorted, so a complete compact file begins with "active". The
  // planted "{" would fail this test if it had been moved to the backup.
  EXPECT_TRUE(test_files::read_file(path + ".bak").startsWith("{\"active\""));
}
