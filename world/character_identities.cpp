/*
 * Builds two constant tables once, at static initialisation, and answers lookups by scanning the
 * profession table for an id. The row builders turn literal arguments into string-keyed records,
 * so key names are spelled in one place and the rest of the code depends on them. A lookup first
 * translates old ids, then searches, then falls back to row 0, while the validity test skips the
 * translation and the fallback. The two text helpers work on a row the caller already holds and
 * touch no table.
 */
#include "world/character_identities.h"

namespace {

// The one colour argument fills both "color" and "trousers", and "style" is the same for every
// row. A row that needs more keys gets them from the caller after this returns.
QVariantMap profession_row(const char* id, const char* title, const char* color,
                           const char* about) {
  QVariantMap row;
  row.insert("id", QString::fromUtf8(id));
  row.insert("title", QString::fromUtf8(title));
  row.insert("style", QStringLiteral("formal"));
  row.insert("color", QString::fromUtf8(color));
  row.insert("trousers", QString::fromUtf8(color));
  row.insert("about", QString::fromUtf8(about));
  return row;
}

QList<QVariantMap> make_professions() {
  QList<QVariantMap> rows;
  rows << profession_row("doctor", "Doctor", "26364e",
                         "General medicine, neurology, psychiatry and surgery.");
  rows << profession_row("engineer", "Engineer", "343c48",
                         "Mechanical, electrical, civil and robotics engineering.");
  rows << profession_row("scientist", "Scientist", "30455a",
                         "Physics, chemistry, biology and scientific experiments.");
  rows << profession_row("botanist", "Botanist", "354a43",
                         "Plants, crops, photosynthesis and plant health.");
  // This row is kept in a variable because two optional keys are added before it joins the list.
  // Its place fixes its index at 4, so a row inserted above it would shift the index of every
  // later profession.
  QVariantMap it = profession_row(
      "software_developer", "IT & Computer Systems Specialist", "283b50",
      "Computers and IT support, cybersecurity, websites, programming, networks and office "
      "tools.");
  it.insert("short_title", QStringLiteral("IT Specialist"));
  it.insert("expertise",
            QStringLiteral(
                "IT support; computer engineering foundations; computer hardware, diagnostics "
                "and repair; operating systems; networks and Wi-Fi; defensive cybersecurity; "
                "website design, development, hosting and accessibility; programming, "
                "applications, games, AI and automation; databases, backups, email, "
                "spreadsheets and office software."));
  rows << it;
  rows << profession_row("astronomer", "Astronomer", "26364e",
                         "Stars, planets, telescopes and galaxies.");
  rows << profession_row("geologist", "Geologist", "3d414a",
                         "Rocks, minerals, formations and Earth's history.");
  rows << profession_row("architect", "Architect", "4e4658",
                         "Building design, planning and structures.");
  rows << profession_row("teacher", "Teacher", "424d60",
                         "Science lessons, experiment guidance and learning.");
  rows << profession_row("environmental_specialist", "Environmental Specialist", "293b50",
                         "Ecosystems, pollution, conservation and climate.");
  return rows;
}

QVariantMap visitor_row(const char* name, const char* gender, const char* profession,
                        const char* skin, const char* hair, const char* hairstyle,
                        double face_width) {
  QVariantMap row;
  row.insert("name", QString::fromUtf8(name));
  row.insert("gender", QString::fromUtf8(gender));
  row.insert("profession", QString::fromUtf8(profession));
  row.insert("skin", QString::fromUtf8(skin));
  row.insert("hair", QString::fromUtf8(hair));
  row.insert("hairstyle", QString::fromUtf8(hairstyle));
  row.insert("face_width", face_width);
  return row;
}

// Each profession here must be spelled exactly as an id in the other table: a misspelt one would
// not fail on lookup but quietly resolve to the doctor row.
QList<QVariantMap> make_visitors() {
  return {
      visitor_row("Maya", "female", "botanist", "b98460", "241812", "bun", 0.94),
      visitor_row("Leo", "male", "astronomer", "d9a980", "513426", "short", 1.04),
      visitor_row("Nina", "female", "environmental_specialist", "986345", "181518", "bun", 0.98),
      visitor_row("Arun", "male", "scientist", "a56d4b", "201a19", "short", 0.96),
      visitor_row("Amara", "female", "doctor", "704833", "1b1615", "bob", 1.05),
      visitor_row("Ethan", "male", "engineer", "e0b494", "805839", "short", 1.08),
      visitor_row("Sofia", "female", "software_developer", "c58e6b", "603b25", "bob", 0.96),
      visitor_row("Kenji", "male", "geologist", "c99972", "211d1b", "short", 1.02),
      visitor_row("Isabel", "female", "architect", "deb198", "73432b", "bob", 1.0),
      visitor_row("Daniel", "male", "teacher", "855b43", "5d5954", "short", 1.06),
  };
}

// Any other id passes through unchanged and unchecked, so the caller still has to handle an id
// that matches no row.
QString mapped_legacy_id(const QString& id) {
  if (id == QLatin1String("explorer")) return QStringLiteral("software_developer");
  if (id == QLatin1String("athlete")) return QStringLiteral("environmental_specialist");
  return id;
}

// The comparison is exact and case-sensitive, and the first match wins, so ids must stay unique.
// "Doctor" gives -1, "doctor" gives 0.
int row_of(const QString& id) {
  const auto& rows = character_identities::PROFESSIONS;
  for (int i = 0; i < rows.size(); ++i)
    if (rows[i].value("id").toString() == id) return i;
  return -1;
}

} // namespace

// The tables are filled by dynamic initialisation, so static initialisers in other source files
// must not use them: the order between source files is not defined.
const QList<QVariantMap> character_identities::PROFESSIONS = make_professions();
const QList<QVariantMap> character_identities::VISITORS = make_visitors();

// The index is within range for any input because profession_index never returns -1. The reference
// points into the constant table and stays good until the program shuts down.
const QVariantMap& character_identities::profession(const QString& id) {
  return PROFESSIONS[profession_index(id)];
}

bool character_identities::valid_profession(const QString& id) {
  return row_of(id) >= 0;
}

// Translation comes before the search, since the old ids have no rows of their own. "explorer"
// becomes "software_developer" and gives 4, "athlete" gives 9, and an unknown id gives -1 from the
// search and so 0 here.
int character_identities::profession_index(const QString& id) {
  const int row = row_of(mapped_legacy_id(id));
  return row < 0 ? 0 : row;
}

// A missing key reads as an empty string, so an absent short title and an empty one both fall back
// to the full title.
QString character_identities::short_title_of(const QVariantMap& row) {
  const QString s = row.value("short_title").toString();
  return s.isEmpty() ? row.value("title").toString() : s;
}

QString character_identities::expertise_of(const QVariantMap& row) {
  const QString s = row.value("expertise").toString();
  return s.isEmpty() ? row.value("about").toString() : s;
}
