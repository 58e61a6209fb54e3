/*
 * Checks that values survive being written as text and read back, singly through config_value and
 * as whole sections through config_file, and that damaged text or unstorable values are refused.
 * One table of named values feeds both round-trip tests, judged by a comparison stricter than
 * QVariant's own. The later tests go through the disk: saves that keep a backup, loads that fall
 * back to it, a size cap, and a check supplied by the caller that decides whether a file counts as
 * a record. Saving reports failure as a non-empty string, while parsing and loading put an "error"
 * entry in the map they return.
 */
#include "engine/core/config_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/config_value.h"
#include "engine/core/vec3.h"

namespace {

// Deep equality that also tells apart reals by their bits and integers from reals.
bool same(const QVariant& a, const QVariant& b) {
  // Must come first: QVariant's == converts between numeric types, so the real 2.0 and the integer
  // 2 would otherwise pass as equal.
  if (a.metaType() != b.metaType()) return false;
  switch (a.metaType().id()) {
    case QMetaType::Double: {
      const double x = a.toDouble(), y = b.toDouble();
      // NaN never equals itself, so two NaNs count as the same here whatever their bits.
      if (std::isnan(x)) return std::isnan(y);
      // Comparing the bytes separates -0.0 from 0.0, which == calls equal.
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case QMetaType::QVariantList: {
      const QVariantList l = a.toList(), m = b.toList();
      if (l.size() != m.size()) return false;
      // Recursing instead of using the list's own == applies the strict type and bit checks to
      // each element at any depth.
      for (qsizetype i = 0; i < l.size(); ++i)
        if (!same(l[i], m[i])) return false;
      return true;
    }
    case QMetaType::QVariantMap: {
      const QVariantMap l = a.toMap(), m = b.toMap();
      // QMap returns its keys sorted, so equal key lists mean equal key sets, and the lookups in m
      // below cannot miss.
      if (l.keys() != m.keys()) return false;
      for (auto it = l.begin(); it != l.end(); ++it)
        if (!same(it.value(), m.value(it.key()))) return false;
      return true;
    }
    default:
      // Null, bools, integers, texts and vec3 end up here, compared by the equality of their own
      // type.
      return a == b;
  }
}

QVariant v3(double x, double y, double z) {
  return QVariant::fromValue(vec3{x, y, z});
}

// The name labels failures and also serves as the key when the whole table is stored in one
// section, so it has to be unique: a repeated name would replace the earlier value.
struct value_case {
  const char* name;
  QVariant value;
};

std::vector<value_case> value_cases() {
  // Nesting brings its own edge cases: empty containers, a null inside a list, and keys that are
  // empty or contain a space.
  QVariantMap nested{
      {"inner", QVariantMap{{"list", QVariantList{qint64(1), 2.5, "x", QVariant()}}}},
      {"empty_map", QVariantMap{}},
      {"empty_list", QVariantList{}},
      {"with space key", true},
      {"", qint64(0)}};
  // The values sit at the edges of the format. The magnitude of int64_min is one more than
  // int64_max, so a reader cannot parse the digits as a positive qint64 and negate them
  // afterwards. 0.1 and 1/3 need enough digits to restore the same bits, 2.0 must not turn into an
  // integer, and 5e-324 is the smallest positive double. In the control text, the space after \x01
  // ends the escape; without it the e of "end" would be taken as another hex digit.
  return {
      {"null", QVariant()},
      {"true", true},
      {"false", false},
      {"zero", qint64(0)},
      {"int64_min", std::numeric_limits<qint64>::min()},
      {"int64_max", std::numeric_limits<qint64>::max()},
      {"real_whole", 2.0},
      {"real_negative_zero", -0.0},
      {"real_tenth", 0.1},
      {"real_third", 1.0 / 3.0},
      {"real_tiny", 5e-324},
      {"real_huge", 1.7976931348623157e308},
      {"real_big_whole", 1e21},
      {"real_inf", std::numeric_limits<double>::infinity()},
      {"real_minus_inf", -std::numeric_limits<double>::infinity()},
      {"real_nan", std::numeric_limits<double>::quiet_NaN()},
      {"text_empty", QString()},
      {"text_quotes", QString("say \"hi\" \\ back\\slash")},
      {"text_controls", QString("line1\nline2\ttab\r\b\f\x01 end")},
      {"text_unicode", QString::fromUtf8("Grüße — ω ≈ 2π · 🚀 日本")},
      {"text_lone_surrogate", QString(QChar(0xd800)) + "x"},
      {"text_like_syntax", QString("vec3(1,2,3) [a] {b} ; # = null")},
      {"vec3", v3(1.5, -0.0, 0.1)},
      {"vec3_extremes", v3(1e308, -5e-324, 3.0)},
      {"array_mixed", QVariantList{QVariant(), true, qint64(3), 4.5, "five", v3(6, 7, 8)}},
      {"array_nested", QVariantList{QVariantList{QVariantList{}}, QVariantList{qint64(1)}}},
      {"dict_nested", nested},
  };
}

}  // namespace

TEST(config_value, every_kind_round_trips_exactly) {
  for (const value_case& c : value_cases()) {
    QString error;
    const QString text = config_value::to_text(c.value, &error);
    // Stops at the first value that cannot be written, as its text would make the read below
    // meaningless.
    ASSERT_TRUE(error.isEmpty()) << c.name << ": " << error.toStdString();
    QString read_error;
    const QVariant back = config_value::parse(text, &read_error);
    EXPECT_TRUE(read_error.isEmpty()) << c.name << ": " << read_error.toStdString();
    EXPECT_TRUE(same(c.value, back)) << c.name << " wrote " << text.toStdString();
  }
}

TEST(config_value, reals_stay_reals_and_narrow_types_widen) {
  // The ".0" is what keeps a whole real a real: a bare "2" would be read back as an integer. In
  // 1e+21 the exponent already does that job.
  EXPECT_EQ(config_value::to_text(2.0), "2.0");
  EXPECT_EQ(config_value::to_text(1e21), "1e+21");
  // An int is written like a qint64 and the text carries no width, so 7 comes back as LongLong.
  // That is why the table above holds only qint64 integers.
  EXPECT_EQ(config_value::to_text(QVariant(int(7))), "7");
  EXPECT_EQ(config_value::parse("7", nullptr).metaType().id(), QMetaType::LongLong);
  // A dot with no digits after it is enough to make a real, and so is an exponent without a dot.
  EXPECT_EQ(config_value::parse("7.", nullptr).metaType().id(), QMetaType::Double);
  EXPECT_EQ(config_value::parse("-1e3", nullptr).metaType().id(), QMetaType::Double);
  // Spaces and line breaks between the tokens of an array carry no meaning.
  EXPECT_EQ(config_value::parse(" [ 1 ,\n 2 ] ", nullptr),
            QVariant(QVariantList{qint64(1), qint64(2)}));
}

// A refusal shows in two ways, an empty text and a filled error. The error is cleared between
// cases so that a message left over from one cannot satisfy the next.
TEST(config_value, refuses_what_it_cannot_store) {
  QString error;
  EXPECT_TRUE(config_value::to_text(QVariant(QByteArray("raw")), &error).isEmpty());
  EXPECT_FALSE(error.isEmpty());
  error.clear();
  // One unstorable element makes the whole list fail; no partial text is returned.
  EXPECT_TRUE(config_value::to_text(QVariantList{1, QVariant(QByteArray("x"))}, &error).isEmpty());
  EXPECT_FALSE(error.isEmpty());
  error.clear();
  // 1 << 63 is 9223372036854775808, one above the largest qint64, so it must be refused rather
  // than wrap to a negative number.
  EXPECT_TRUE(config_value::to_text(QVariant::fromValue(quint64(1) << 63), &error).isEmpty());
  EXPECT_FALSE(error.isEmpty());
}

TEST(config_file, file_round_trips_sections_in_order) {
  config_file cfg;
  cfg.set_value("", "top_level", qint64(1));
  for (const value_case& c : value_cases()) cfg.set_value("values", c.name, c.value);
  cfg.set_value("music", "volume_db", -6.5);
  // The section name contains the bracket that closes a header and the key contains the sign that
  // ends a key, so both return intact only if the writer protects them.
  cfg.set_value("odd ] section", "key=with=equals", QString("v"));
  cfg.set_value("character", "spawn", v3(1.5, 0, -2.25));
  cfg.set_value("music", "volume_db", -3.0);  // replacing keeps the position

  QString error;
  const QByteArray text = cfg.to_text(&error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();

  config_file back;
  back.set_value("stale", "gone", true);  // parse replaces everything
  const QVariantMap result = back.parse(QString::fromUtf8(text));
  ASSERT_FALSE(result.contains("error")) << result.value("error").toString().toStdString() << "\n"
                                         << text.toStdString();
  // These are list comparisons, so sections or keys that come back in a different order fail as
  // well as missing ones.
  EXPECT_EQ(back.sections(), cfg.sections());
  for (const QString& s : cfg.sections()) {
    EXPECT_EQ(back.section_keys(s), cfg.section_keys(s)) << s.toStdString();
    for (const QString& k : cfg.section_keys(s))
      EXPECT_TRUE(same(back.get_value(s, k), cfg.get_value(s, k)))
          << s.toStdString() << "/" << k.toStdString();
  }
  EXPECT_EQ(back.get_value("music", "volume_db"), QVariant(-3.0));
  // A key that does not exist yields the fallback passed by the caller, even though its section
  // exists.
  EXPECT_EQ(back.get_value("music", "missing", 5), QVariant(5));
  EXPECT_FALSE(back.has_section("stale"));
}

TEST(config_file, reads_hand_written_text) {
  config_file cfg;
  // Covers what a person or an editor may leave in the file: a byte order mark, both comment
  // signs, indentation, spaces around the equals sign, an array running over two lines and a
  // quoted key.
  const QVariantMap r = cfg.parse(
      "\xEF\xBB\xBF"
      "; preferences\n"
      "[music]\n"
      "  volume_db = -6.5   ; trailing comment\n"
      "playlist=[\"a.ogg\",\n"
      "          \"b.ogg\"]\n"
      "\n"
      "# another comment\n"
      "[character]\n"
      "spawn=vec3( 1 , 2.5 , -3 )\n"
      "\"key with space\"={\"a\": {\"b\": [null]}}\n");
  ASSERT_FALSE(r.contains("error")) << r.value("error").toString().toStdString();
  EXPECT_EQ(cfg.get_value("music", "volume_db"), QVariant(-6.5));
  EXPECT_EQ(cfg.get_value("music", "playlist"), QVariant(QVariantList{"a.ogg", "b.ogg"}));
  // Whole numbers are accepted as components, so 1 and -3 become reals. The extra parentheses keep
  // the macro from splitting its arguments at the commas inside the braces.
  EXPECT_EQ(cfg.get_value("character", "spawn").value<vec3>(), (vec3{1, 2.5, -3}));
  // A null counts as an element, so the expected list has one entry and is not empty.
  EXPECT_EQ(cfg.get_value("character", "key with space").toMap()["a"].toMap()["b"],
            QVariant(QVariantList{QVariant()}));
}

TEST(config_file, refuses_damaged_text_with_an_error_record) {
  struct bad_case {
    const char* name;
    const char* text;
    int line;
  };
  const bad_case cases[] = {
      {"unterminated text", "[a]\nk=\"abc\n", 2},
      {"unterminated array", "[a]\nk=[1, 2\n", 3},
      {"unterminated dict", "[a]\nk={\"x\": 1\n", 3},
      {"unterminated section", "[a\nk=1\n", 1},
      {"empty section", "[]\n", 1},
      {"unknown constructor", "[a]\nk=Object(1)\n", 2},
      {"unknown vector kind", "[a]\nk=Vector3(1, 2, 3)\n", 2},
      {"vec3 with two numbers", "[a]\nk=vec3(1, 2)\n", 2},
      {"vec3 with a text", "[a]\nk=vec3(1, \"2\", 3)\n", 2},
      {"bare word", "[a]\nk=hello\n", 2},
      {"missing value", "[a]\nk=\n", 2},
      {"missing value before the next key", "[a]\nk=\nj=1\n", 2},
      {"value is a comment", "[a]\nk= ; none\n", 2},
      {"missing equals", "[a]\nk 1\n", 2},
      {"garbage after value", "[a]\nk=1 2\n", 2},
      {"garbage after section", "[a] x\n", 1},
      {"bad escape", "[a]\nk=\"\\q\"\n", 2},
      {"bad unicode escape", "[a]\nk=\"\\u12G4\"\n", 2},
      {"integer overflow", "[a]\nk=9223372036854775808\n", 2},
      {"malformed number", "[a]\nk=1.2.3\n", 2},
      {"number glued to word", "[a]\nk=12abc\n", 2},
      {"dict key not a text", "[a]\nk={x: 1}\n", 2},
      {"dict duplicate key", "[a]\nk={\"x\": 1, \"x\": 2}\n", 2},
      {"duplicate key", "[a]\nk=1\nk=2\n", 3},
      {"trailing comma", "[a]\nk=[1,]\n", 2},
      {"too deep",
       "[a]\nk=[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
       "[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
       "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]\n",
       2},
  };
  for (const bad_case& c : cases) {
    config_file cfg;
    // Gives the object something to lose: parse may replace the contents only after the whole text
    // has been accepted.
    cfg.set_value("kept", "k", true);
    const QVariantMap r = cfg.parse(QString::fromUtf8(c.text));
    ASSERT_TRUE(r.contains("error")) << c.name;
    EXPECT_FALSE(r.value("error").toString().isEmpty()) << c.name;
    EXPECT_EQ(r.value("line").toInt(), c.line)
        << c.name << ": " << r.value("error").toString().toStdString();
    EXPECT_EQ(cfg.get_value("kept", "k"), QVariant(true)) << c.name << " changed the contents";
  }
}

TEST(config_file, save_and_load_with_backup_fallback) {
  QTemporaryDir dir;
  const QString path = dir.filePath("prefs.cfg");
  config_file first;
  first.set_value("voice", "rate", 0.25);
  // With true, the file being replaced is kept as the backup. This first save has nothing to keep;
  // the second moves 0.25 to the .bak file and leaves 0.5 in the main one.
  ASSERT_EQ(first.save(path, true), "");
  config_file second;
  second.set_value("voice", "rate", 0.5);
  ASSERT_EQ(second.save(path, true), "");

  config_file loaded;
  QVariantMap r = loaded.load(path);
  ASSERT_FALSE(r.contains("error"));
  EXPECT_FALSE(r.value("from_backup").toBool());
  EXPECT_EQ(loaded.get_value("voice", "rate"), QVariant(0.5));

  // Damage the main file: the previous save comes back from the backup.
  {
    // The inner scope closes the file, which flushes the damaged bytes to disk before the load
    // below.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[voice]\nrate=\"unterminated\n");
  }
  r = loaded.load(path);
  ASSERT_FALSE(r.contains("error")) << r.value("error").toString().toStdString();
  EXPECT_TRUE(r.value("from_backup").toBool());
  EXPECT_EQ(loaded.get_value("voice", "rate"), QVariant(0.25));

  // Neither file usable: an error record, contents untouched.
  QFile::remove(path + ".bak");
  // The damaged main file still exists, so this is an error but not "missing". That flag is set
  // further down, once both files are gone.
  r = loaded.load(path);
  EXPECT_TRUE(r.contains("error"));
  EXPECT_FALSE(r.value("missing").toBool());
  EXPECT_EQ(loaded.get_value("voice", "rate"), QVariant(0.25));
  QFile::remove(path);
  EXPECT_TRUE(loaded.load(path).value("missing").toBool());
}

TEST(config_file, load_refuses_files_over_the_cap) {
  QTemporaryDir dir;
  const QString path = dir.filePath("big.cfg");
  config_file cfg;
  // With its header, key and quotes the file is slightly over 2000 bytes, between the two caps
  // tried below.
  cfg.set_value("a", "text", QString(2000, 'x'));
  ASSERT_EQ(cfg.save(path), "");
  config_file loaded;
  // This path was saved only once, so there is no earlier version to fall back on and the cap
  // shows as an error.
  EXPECT_TRUE(loaded.load(path, 1000).contains("error"));
  EXPECT_FALSE(loaded.load(path, 4000).contains("error"));
}

TEST(config_file, save_reports_unstorable_values_and_keeps_the_old_file) {
  QTemporaryDir dir;
  const QString path = dir.filePath("p.cfg");
  config_file good;
  good.set_value("a", "k", qint64(1));
  ASSERT_EQ(good.save(path), "");
  config_file bad;
  bad.set_value("a", "k", QVariant(QByteArray("bytes")));
  // The values have to be turned into text before the target is touched; otherwise the failed save
  // would cost the file its old contents.
  EXPECT_NE(bad.save(path), "");
  config_file loaded;
  ASSERT_FALSE(loaded.load(path).contains("error"));
  EXPECT_EQ(loaded.get_value("a", "k"), QVariant(qint64(1)));
}

// A file can be well-formed and still hold no record: with the record's own check, such a main
// file is neither read nor rotated over the good backup, however often it is saved over.
TEST(config_file, record_check_keeps_empty_main_files_from_replacing_the_backup) {
  QTemporaryDir dir;
  const QString path = dir.filePath("record.cfg");
  // An empty string accepts the record and any other text refuses it. A missing version reads as a
  // null value, which toInt turns into 0, so a file without one fails like a file with the wrong
  // one.
  const config_file::record_check has_version = [](const config_file& f) {
    return f.get_value("meta", "version").toInt() == 2 ? QString()
                                                       : QStringLiteral("No record version.");
  };
  config_file good;
  good.set_value("meta", "version", qint64(2));
  good.set_value("meta", "activity", "gears");
  ASSERT_EQ(good.save(path, true, has_version), "");
  ASSERT_EQ(good.save(path, true, has_version), "");  // now .bak holds the good record too

  // Each of these parses without an error, so only has_version can turn it down.
  const struct {
    const char* name;
    QByteArray main;
  } damaged[] = {
      {"empty", ""},
      {"whitespace", "  \n\t\n"},
      {"comments only", "; nothing here\n# nor here\n"},
      {"header only", "[meta]\n"},
      {"other version", "[meta]\nversion=1\n"},
  };
  for (const auto& c : damaged) {
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.main);
    }
    config_file loaded;
    QVariantMap r = loaded.load(path, config_file::DEFAULT_MAX_BYTES, has_version);
    ASSERT_FALSE(r.contains("error")) << c.name;
    EXPECT_TRUE(r.value("from_backup").toBool()) << c.name;
    EXPECT_EQ(loaded.get_value("meta", "activity"), QVariant("gears")) << c.name;

    // A save over the damaged main file must leave the good backup in place.
    config_file next;
    next.set_value("meta", "version", qint64(2));
    next.set_value("meta", "activity", "solar");
    // The main file fails the check, so it is overwritten without being rotated: afterwards main
    // holds "solar" and .bak still "gears".
    ASSERT_EQ(next.save(path, true, has_version), "") << c.name;
    // With the main file gone, the next load can only read the backup, which shows which record
    // survived there.
    QFile::remove(path);
    config_file from_backup;
    r = from_backup.load(path, config_file::DEFAULT_MAX_BYTES, has_version);
    ASSERT_FALSE(r.contains("error")) << c.name;
    EXPECT_EQ(from_backup.get_value("meta", "activity"), QVariant("gears")) << c.name;
    ASSERT_EQ(good.save(path, true, has_version), "");  // back to good main + good backup
  }

  // Without the check such a file counts as good: a plain well-formed file.
  EXPECT_EQ(config_file::check_text(""), "");
  // A record the check refuses is not written at all.
  config_file unversioned;
  // Has an activity but no version, so the check sees 0 and save must leave the main file as the
  // last loop pass wrote it.
  unversioned.set_value("meta", "activity", "hub");
  EXPECT_NE(unversioned.save(path, true, has_version), "");
  config_file still;
  ASSERT_FALSE(still.load(path, config_file::DEFAULT_MAX_BYTES, has_version).contains("error"));
  EXPECT_EQ(still.get_value("meta", "activity"), QVariant("gears"));
}
