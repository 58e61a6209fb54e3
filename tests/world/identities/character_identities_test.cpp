/*
 * Checks the fixed profession and visitor tables and the lookups that turn a stored id into a row.
 * The lookup cases tie an id to a row, an index and a validity flag, the second test pins the
 * order those indexes rely on, and the last one checks that the visitors' professions are valid
 * ids of that table.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "world/character_identities.h"

namespace {

struct lookup_case {
  const char* id;
  const char* row_id;
  int index;
  bool valid;
};

// Two older ids still lead to a row but are not valid themselves: "explorer" gives index 4 and
// "athlete" index 9. Anything else unknown falls back to "doctor" at index 0, and matching minds
// case and spaces. Index 0 alone therefore does not tell a real match from the fallback.
const lookup_case LOOKUPS[] = {
    {"doctor", "doctor", 0, true},
    {"teacher", "teacher", 8, true},
    {"software_developer", "software_developer", 4, true},
    {"environmental_specialist", "environmental_specialist", 9, true},
    {"explorer", "software_developer", 4, false},
    {"athlete", "environmental_specialist", 9, false},
    {"", "doctor", 0, false},
    {"Doctor", "doctor", 0, false},
    {"Teacher", "doctor", 0, false},
    {"pilot", "doctor", 0, false},
    {" teacher", "doctor", 0, false},
};

TEST(character_identities, lookups_map_legacy_and_unknown_ids) {
  for (const auto& c : LOOKUPS) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(character_identities::profession(c.id).value("id").toString(), c.row_id);
    EXPECT_EQ(character_identities::profession_index(c.id), c.index);
    EXPECT_EQ(character_identities::valid_profession(c.id), c.valid);
  }
}

TEST(character_identities, profession_table_order_and_fields) {
  // Indexes are positions in this list, so moving a row changes what profession_index returns;
  // "teacher" has to stay at 8.
  const QStringList ids = {"doctor",     "engineer",  "scientist", "botanist",
                           "software_developer", "astronomer", "geologist", "architect",
                           "teacher",    "environmental_specialist"};
  ASSERT_EQ(character_identities::PROFESSIONS.size(), 10);
  for (int i = 0; i < 10; ++i) {
    const QVariantMap& row = character_identities::PROFESSIONS[i];
    EXPECT_EQ(row.value("id").toString(), ids[i]);
    EXPECT_EQ(row.value("style").toString(), "formal");
    EXPECT_EQ(row.value("trousers"), row.value("color"));
    EXPECT_EQ(row.value("color").toString().size(), 6);
    EXPECT_FALSE(row.value("about").toString().isEmpty());
    // Only the IT row carries the optional fields; the others fall back.
    EXPECT_EQ(row.contains("short_title"), i == 4);
    EXPECT_EQ(row.contains("expertise"), i == 4);
    if (i != 4) {
      EXPECT_EQ(character_identities::short_title_of(row), row.value("title").toString());
      EXPECT_EQ(character_identities::expertise_of(row), row.value("about").toString());
    }
  }
  // The older id goes through the lookup to row 4, the one row with its own short title and
  // expertise.
  const QVariantMap& it = character_identities::profession("explorer");
  EXPECT_EQ(it.value("title").toString(), "IT & Computer Systems Specialist");
  EXPECT_EQ(character_identities::short_title_of(it), "IT Specialist");
  EXPECT_TRUE(character_identities::expertise_of(it).startsWith("IT support; "));
}

// Ten visitors whose valid professions are all different, out of a table of ten, leave no
// profession unused or repeated.
TEST(character_identities, visitors_cover_each_profession_once) {
  ASSERT_EQ(character_identities::VISITORS.size(), 10);
  QSet<QString> seen;
  for (const QVariantMap& v : character_identities::VISITORS) {
    const QString p = v.value("profession").toString();
    EXPECT_TRUE(character_identities::valid_profession(p)) << p.toStdString();
    seen.insert(p);
    const QString g = v.value("gender").toString();
    EXPECT_TRUE(g == "female" || g == "male");
    // A missing face width reads as 0 and fails here too.
    EXPECT_GT(v.value("face_width").toDouble(), 0.9);
  }
  EXPECT_EQ(seen.size(), 10);
  EXPECT_EQ(character_identities::VISITORS[0].value("name").toString(), "Maya");
  EXPECT_EQ(character_identities::VISITORS[6].value("profession").toString(),
            "software_developer");
  EXPECT_EQ(character_identities::VISITORS[9].value("name").toString(), "Daniel");
}

} // namespace
