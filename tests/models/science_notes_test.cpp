/*
 * Checks the text of the studio notes and the table of studio titles. Notes are fetched by
 * activity id and examined as markup: a heading in a fixed font tag, a body with balanced bold
 * tags, then one to three links that close the text. The tables below repeat the expected ids and
 * headings by hand, so a new or renamed note needs a change here as well. Some tests look for
 * exact phrases and figures, which ties the wording of the notes to the behaviour of the studios.
 */
#include "models/science_notes.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

namespace {

const QStringList NOTED = {"aeronautics", "earth_science", "plants", "biology_lab", "circuit",
                           "solar",       "gravity",       "orbits", "heart",       "molecules"};

// The heading of each note, as the notes dialog shows it.
const QMap<QString, QString> NOTE_HEADINGS = {
    {"aeronautics", "Wing forces"},
    {"earth_science", "Rainfall, soil storage and runoff"},
    {"plants", "Plant resources and photosynthesis"},
    {"biology_lab", "Plant resources and photosynthesis"},
    {"circuit", "Resistive DC circuits"},
    {"solar", "Solar photovoltaic energy system"},
    {"gravity", "Vacuum free fall"},
    {"orbits", "Solar system observatory"},
    {"heart", "Four chambers, two circuits"},
    {"molecules", "Molecular geometry"},
};

// Returns the link targets in the order they appear. A label must have at least one character and
// no '[', so a link with an empty label or with markup inside it is not matched and drops out of
// the counts.
QStringList links_of(const QString& note) {
  QStringList out;
  static const QRegularExpression LINK(R"(\[url=([^\]]*)\][^\[]+\[/url\])");
  for (auto it = LINK.globalMatch(note); it.hasNext();) out << it.next().captured(1);
  return out;
}

} // namespace

TEST(science_notes, every_note_starts_with_its_heading_and_ends_with_full_links) {
  // Gathered across the notes; a target used by two notes counts once, so biology_lab, which
  // shares the plants note, adds nothing to the total.
  QSet<QString> addresses;
  for (const QString& id : NOTED) {
    const QString note = science_notes::for_activity(id);
    EXPECT_TRUE(note.startsWith("[font_size=26]" + NOTE_HEADINGS.value(id) + "[/font_size]\n"))
        << id.toStdString();
    const QStringList links = links_of(note);
    EXPECT_GE(links.size(), 1) << id.toStdString();
    EXPECT_LE(links.size(), 3) << id.toStdString();
    for (const QString& url : links) {
      EXPECT_TRUE(url.startsWith("https://")) << url.toStdString();
      addresses.insert(url);
    }
    // Links close the note: nothing but links after the first one.
    const int first = note.indexOf("[url=");
    QString tail = note.mid(first);
    // Cuts out each link with the line break after it. Anything left over is text standing between
    // or after the links.
    tail.remove(QRegularExpression(R"(\[url=[^\]]*\][^\[]+\[/url\]\n?)"));
    EXPECT_TRUE(tail.isEmpty()) << id.toStdString();
    // Markup tags are balanced.
    EXPECT_EQ(note.count("[b]"), note.count("[/b]")) << id.toStdString();
  }
  EXPECT_EQ(addresses.size(), 17);
}

TEST(science_notes, shared_and_missing_notes) {
  EXPECT_EQ(science_notes::for_activity("biology_lab"), science_notes::for_activity("plants"));
  // The lookup is exact, so "Plants" with a capital finds nothing, and an id without a note gives
  // an empty string, not an error. "gears" has a title but no note.
  for (const char* id : {"gears", "robotics", "galaxy", "hub", "", "Plants"})
    EXPECT_TRUE(science_notes::for_activity(id).isEmpty()) << id;
}

TEST(science_notes, notes_describe_what_the_studios_do) {
  // The rainfall studio steps one model minute; the orbit view rotates on a plain drag.
  const QString rain = science_notes::for_activity("earth_science");
  EXPECT_TRUE(rain.contains("Each Step adds one model minute"));
  EXPECT_TRUE(rain.contains("\"Advance 1 model hour\" adds a whole hour"));
  EXPECT_FALSE(rain.contains("hour per step"));
  const QString orbits = science_notes::for_activity("orbits");
  EXPECT_TRUE(orbits.contains("Drag or swipe to rotate"));
  EXPECT_TRUE(orbits.contains("Shift-drag or middle-drag pans"));
  EXPECT_TRUE(orbits.contains("5000 Earth days per real second"));
  for (const char* section : {"[b]Electrical model[/b]", "[b]Battery model[/b]",
                              "[b]Conservation[/b]", "[b]Reference[/b]", "[b]Limits[/b]"})
    EXPECT_TRUE(science_notes::for_activity("solar").contains(section)) << section;
  // The same figure as the solar model's reference run: 180000 J at the start plus 117 W stored
  // for 10 s.
  EXPECT_TRUE(science_notes::for_activity("solar").contains("181170 J"));
  EXPECT_TRUE(science_notes::for_activity("circuit").contains("0.96 A"));
  EXPECT_TRUE(science_notes::for_activity("gravity").contains("y = 5.095 m"));
}

TEST(science_notes, titles_cover_the_studios_and_number_them_once) {
  // The ten numbered studios below plus biology_lab, which has a heading without a number.
  EXPECT_EQ(science_notes::TITLES.size(), 11);
  EXPECT_FALSE(science_notes::TITLES.contains("robotics"));
  EXPECT_FALSE(science_notes::TITLES.contains("galaxy"));
  const QStringList numbered = {"gears",  "gravity", "orbits",      "heart",
                                "molecules", "solar", "circuit",   "plants",
                                "aeronautics", "earth_science"};
  for (int i = 0; i < numbered.size(); ++i) {
    const QString heading = science_notes::TITLES.value(numbered[i]).heading;
    // The position in the list gives the number, padded to two digits: index 0 expects "01 / " and
    // index 9 expects "10 / ". Reordering the list therefore changes what is expected.
    EXPECT_TRUE(heading.startsWith(QString("%1 / ").arg(i + 1, 2, 10, QChar('0'))))
        << heading.toStdString();
    EXPECT_EQ(heading, heading.toUpper());
  }
  EXPECT_EQ(science_notes::TITLES.value("biology_lab").heading, "VR BIOLOGY LAB");
  EXPECT_EQ(science_notes::TITLES.value("gravity").panel_title, "Vacuum drop tower");
  EXPECT_EQ(science_notes::TITLES.value("earth_science").instruction,
            "Run a storm over dry or wet soil. Watch storage fill and measure where the water goes.");
  for (auto it = science_notes::TITLES.begin(); it != science_notes::TITLES.end(); ++it) {
    // The gears entry is exempt from the check for a panel title and an instruction.
    if (it.key() == "gears") continue;
    EXPECT_FALSE(it->panel_title.isEmpty()) << it.key().toStdString();
    EXPECT_FALSE(it->instruction.isEmpty()) << it.key().toStdString();
  }
}
