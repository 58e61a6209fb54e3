/*
 * Checks the texts and keyword tables behind the offline answers, and the functions that choose
 * among them. The lint tests hold the tables to their sizes, flags, keyword form and required
 * statements, while the later tests send prompts through lesson_for, requested_specialist and
 * common_answer and compare the choice. It all works on static data, so the tests need no setup
 * and run in any order. Lessons and help entries are identified by their position, so reordering a
 * table means updating the numbers here.
 */
#include "professionals/local_professional_knowledge.h"

#include <gtest/gtest.h>

#include "support/qstring_printer.h"

#include <QRegularExpression>

#include "professionals/ai_service_settings.h"
#include "world/character_identities.h"

namespace {

using knowledge = local_professional_knowledge;

// The ids from the game's own list of professions, against which the knowledge tables are checked.
QStringList profession_ids() {
  QStringList ids;
  for (const QVariantMap& row : character_identities::PROFESSIONS)
    ids << row.value("id").toString();
  return ids;
}

// Within about 20 % of the size the slot was written for.
void expect_size(const QString& text, int target, const std::string& what) {
  // Both limits are inclusive. A target of 85 allows 68 to 102 characters, so small edits pass
  // while a text that is cut off or doubled does not.
  EXPECT_GE(text.size(), target * 0.8) << what << ": " << text.size() << " vs " << target;
  EXPECT_LE(text.size(), target * 1.2) << what << ": " << text.size() << " vs " << target;
}

// Turns a lesson into its 1-based place by comparing addresses, so the pointer has to lead into
// LESSONS itself; a copy would give 0. A null pointer, meaning no lesson was found, gives 0 as
// well.
int lesson_number(const knowledge_lesson* lesson) {
  for (int i = 0; i < knowledge::LESSONS.size(); ++i)
    if (&knowledge::LESSONS[i] == lesson) return i + 1;
  return 0;
}

}  // namespace

TEST(knowledge_lint, tables_have_their_rows_sizes_and_keyword_form) {
  const QStringList ids = profession_ids();
  // The counts catch a surplus row, the loop below a missing or misspelt id.
  EXPECT_EQ(QStringList(knowledge::LEARNING_PLANS.keys()).size(), 10);
  EXPECT_EQ(QStringList(knowledge::ROLE_DEFINITIONS.keys()).size(), 10);
  for (const QString& id : ids) {
    EXPECT_TRUE(knowledge::LEARNING_PLANS.contains(id)) << id.toStdString();
    EXPECT_TRUE(knowledge::ROLE_DEFINITIONS.contains(id)) << id.toStdString();
  }
  // Target lengths in characters, not exact ones: 617 accepts 494 to 740. A plan rewritten beyond
  // that needs a new number here.
  const QMap<QString, int> plan_sizes{{"scientist", 617},  {"botanist", 385},
                                      {"astronomer", 412}, {"geologist", 382},
                                      {"engineer", 394},   {"software_developer", 399},
                                      {"doctor", 417},     {"architect", 404},
                                      {"teacher", 370},    {"environmental_specialist", 385}};
  const QMap<QString, int> role_sizes{{"doctor", 174},
                                      {"engineer", 140},
                                      {"scientist", 127},
                                      {"botanist", 173},
                                      {"software_developer", 207},
                                      {"astronomer", 133},
                                      {"geologist", 119},
                                      {"architect", 159},
                                      {"teacher", 85},
                                      {"environmental_specialist", 134}};
  for (auto it = plan_sizes.begin(); it != plan_sizes.end(); ++it) {
    const QString plan = knowledge::LEARNING_PLANS.value(it.key());
    expect_size(plan, it.value(), "plan " + it.key().toStdString());
    EXPECT_TRUE(plan.endsWith('?')) << it.key().toStdString();  // invites a starting topic
    EXPECT_TRUE(plan.contains("Offline") || plan.contains("offline")) << it.key().toStdString();
  }
  for (auto it = role_sizes.begin(); it != role_sizes.end(); ++it)
    expect_size(knowledge::ROLE_DEFINITIONS.value(it.key()), it.value(),
                "role " + it.key().toStdString());

  // In the order of APP_HELP, as are the lesson sizes below in the order of LESSONS. Moving an
  // entry shifts every later number.
  const int help_sizes[] = {291, 332, 350, 292, 144, 252, 301, 259, 148, 151, 157};
  ASSERT_EQ(knowledge::APP_HELP.size(), 11);
  for (int i = 0; i < 11; ++i) {
    expect_size(knowledge::APP_HELP[i].answer, help_sizes[i], "help " + std::to_string(i + 1));
    // The last three entries, 9 to 11, are the navigation ones. The flag matters in common_answer,
    // where such an entry is used only if the prompt is a question about the game.
    EXPECT_EQ(knowledge::APP_HELP[i].navigation, i >= 8) << "help " << i + 1;
  }

  const int lesson_sizes[] = {321, 447, 390, 378, 349, 292, 303, 275, 447, 241, 305,
                              289, 347, 332, 313, 328, 288, 295, 293, 333, 335};
  ASSERT_EQ(knowledge::LESSONS.size(), 21);
  QMap<QString, int> per_field;
  for (int i = 0; i < 21; ++i) {
    const knowledge_lesson& l = knowledge::LESSONS[i];
    expect_size(l.answer, lesson_sizes[i], "lesson " + std::to_string(i + 1));
    // Lessons 1 and 3 count double for each keyword that matches, so one hit there equals two hits
    // in another lesson.
    EXPECT_EQ(l.weight, i == 0 || i == 2 ? 20 : 10) << "lesson " << i + 1;
    EXPECT_TRUE(ids.contains(l.field));
    EXPECT_EQ(l.answer.contains("\n\n"), i == 8) << "lesson " << i + 1;  // only 9 has two
    EXPECT_FALSE(l.answer.contains("\n\n\n"));
    ++per_field[l.field];
  }
  // The counts add up to the 21 lessons and give each profession at least one, so every field has
  // something for topics() to list.
  EXPECT_EQ(per_field, (QMap<QString, int>{{"software_developer", 6},
                                           {"scientist", 3},
                                           {"doctor", 2},
                                           {"engineer", 2},
                                           {"geologist", 2},
                                           {"astronomer", 2},
                                           {"botanist", 1},
                                           {"architect", 1},
                                           {"teacher", 1},
                                           {"environmental_specialist", 1}}));

  expect_size(knowledge::game_overview(), 540, "game overview");

  // Lower-case letters and single blanks only. Prompts are compared in lower case with punctuation
  // turned into blanks, so a keyword with a capital or a hyphen could never match.
  static const QRegularExpression keyword("^[a-z]+( [a-z]+)*$");
  for (const knowledge_help_entry& e : knowledge::APP_HELP)
    for (const QString& k : e.keys) EXPECT_TRUE(keyword.match(k).hasMatch()) << k.toStdString();
  for (const knowledge_lesson& l : knowledge::LESSONS)
    for (const QString& k : l.keys) EXPECT_TRUE(keyword.match(k).hasMatch()) << k.toStdString();
}

TEST(knowledge_lint, answers_carry_the_statements_their_rows_require) {
  const auto& plans = knowledge::LEARNING_PLANS;
  const auto& roles = knowledge::ROLE_DEFINITIONS;
  const auto& lessons = knowledge::LESSONS;
  const auto& help = knowledge::APP_HELP;
  // The required phrases are matched exactly, including case and line breaks. Rewording an answer
  // can fail here even when its meaning is kept.
  struct row {
    const char* what;
    QString text;
    QStringList must_contain;
  };
  const row rows[] = {
      {"doctor plan", plans["doctor"], {"not training to diagnose or treat", "heart studio"}},
      {"astronomer plan",
       plans["astronomer"],
       {"Never look at the Sun through a telescope", "supervision", "orbit studio",
        "rooftop telescopes"}},
      {"architect plan", plans["architect"], {"engineering coordination", "professional review"}},
      {"scientist plan",
       plans["scientist"],
       {"\n\n1. Scientific method", "\n2. Physics", "\n3. Chemistry", "\n4. Biology",
        "gravity, orbit and molecule studios", "one setting at a time",
        "Science Knowledge Journal"}},
      {"teacher plan", plans["teacher"], {"subject", "level?"}},
      {"engineer plan", plans["engineer"], {"gear and circuit studios", "design notebook"}},
      {"environmental plan", plans["environmental_specialist"], {"measured", "infer"}},
      {"doctor role", roles["doctor"], {"educational", "cannot diagnose or treat"}},
      {"botanist role", roles["botanist"], {"Botany is the study of plants"}},
      {"IT role",
       roles["software_developer"],
       {"IT specialist", "Software developers", "computers, networks, websites, programming",
        "defensive cybersecurity"}},
      {"offline help", help[1].answer, {"no internet, account or credits", "explicitly"}},
      {"AI help",
       help[2].answer,
       {"5,000 free online credits", ai_service_settings::bare_domain(), "QUORVANE",
        "Never share your account key"}},
      {"repair lesson",
       lessons[1].answer,
       {"back up", "Power down", "Power supplies need trained repair"}},
      {"security lesson",
       lessons[2].answer,
       {"Never share passwords, recovery codes or private API keys"}},
      {"specialties lesson", lessons[5].answer, {"not a diagnosis or treatment plan"}},
      {"rock lesson",
       lessons[8].answer,
       {"Igneous", "Sedimentary", "Metamorphic", "rock cycle", "not a fourth rock group"}},
      {"body lesson",
       lessons[13].answer,
       {"cannot diagnose or advise treatment", "qualified clinician"}},
      {"architecture lesson", lessons[18].answer, {"building regulations", "professional review"}},
      {"overview",
       knowledge::game_overview(),
       {"Vantorel", "press T", "teleport map", "5,000 free online credits", "QUORVANE"}},
  };
  // Each missing phrase is reported on its own, so one run shows everything an edited text has
  // lost.
  for (const row& r : rows)
    for (const QString& needle : r.must_contain)
      EXPECT_TRUE(r.text.contains(needle)) << r.what << " lacks \"" << needle.toStdString() << "\"";
}

TEST(knowledge_lessons, scores_pick_the_best_lesson_with_the_earlier_one_on_ties) {
  // The preferred column is the profession of the one being asked. It may settle a tie but must
  // not replace a better match.
  struct row {
    const char* prompt;
    const char* preferred;
    int lesson;  // 1-based, 0 for none
  };
  // Each matching keyword adds its lesson's weight, so "What is biology?" scores 10 + 10 = 20 for
  // lesson 8. A lesson without a match stays out even in the asker's own field: "nothing here"
  // finds none for the doctor, who has two lessons, and "the moon and stars" stays with lesson 11
  // for the botanist.
  const row rows[] = {
      {"Tell me about electrical engineering", "engineer", 15},  // 20 beats 7's 10
      {"electrical engineering", "teacher", 15},
      {"What is biology?", "teacher", 8},     // "biology" and "biolog": 20
      {"neurologist", "teacher", 6},          // a prefix matches a longer word
      {"Is HTML hard?", "engineer", 1},       // weight 20 ...
      {"password tips please", "doctor", 3},  // ... beats a single hit
      {"stars", "botanist", 11},
      {"the moon and stars", "astronomer", 11},  // tie 10:10, earlier wins (11 before 12)
      {"the moon and stars", "botanist", 11},
      {"plants", "doctor", 13},
      {"heart", "doctor", 14},
      {"wi-fi trouble", "teacher", 4},  // punctuation reads as a blank
      {"star2", "astronomer", 0},       // a digit after the letters spoils it
      {"superstar", "astronomer", 0},   // must start a word
      {"nothing here", "doctor", 0},
      {"computer engineering", "engineer", 2},  // three of lesson 2's keys, plus 15's
  };
  for (const row& r : rows)
    EXPECT_EQ(lesson_number(knowledge::lesson_for(r.prompt, r.preferred)), r.lesson) << r.prompt;
}

TEST(knowledge_lessons, the_own_field_bonus_breaks_ties_only) {
  // Lessons 12 (astronomer) and 13 (botanist) both score 10 for "moon plant"; the bonus decides.
  EXPECT_EQ(lesson_number(knowledge::lesson_for("moon plant", "botanist")), 13);
  // Lesson 12 wins here with the bonus and also as the earlier one; the botanist's row above is
  // the one that proves the bonus works.
  EXPECT_EQ(lesson_number(knowledge::lesson_for("moon plant", "astronomer")), 12);
  // The teacher owns neither lesson, so no bonus applies and the earlier of the two wins.
  EXPECT_EQ(lesson_number(knowledge::lesson_for("moon plant", "teacher")), 12);
}

TEST(knowledge_specialists, requests_name_a_profession_by_person_title_or_id) {
  // An empty profession means that the prompt is not a request to be passed to someone else, or
  // that it names nobody known.
  struct row {
    const char* prompt;
    const char* profession;
  };
  // A request needs both an opening such as "talk to", "ask" or "switch to" and a known name,
  // title or id after it. "talk to" lacks the second and "What does the doctor do?" lacks the
  // first, so both give nothing. "Could you please" fails because it stacks two courtesies, while
  // "Please" alone is accepted. Case, outer blanks and closing punctuation make no difference.
  const row rows[] = {
      {"Talk to Leo", "astronomer"},
      {"talk to leo!", "astronomer"},
      {"Talk to Leonardo", ""},                     // the name must end at a word boundary
      {"Could you please talk to the doctor", ""},  // one courtesy prefix only
      {"Please talk to the doctor", "doctor"},
      {"Can you ask the astronomer about stars?", "astronomer"},
      {"I would like to speak to an IT specialist", "software_developer"},
      {"connect me to our software developer", "software_developer"},
      {"switch to Sofia", "software_developer"},
      {"bring in the environmental specialist", "environmental_specialist"},
      {"ask Kenji", "geologist"},
      {"  Speak to Isabel  ", "architect"},
      {"talk to", ""},
      {"talk to nobody in particular", ""},
      {"What does the doctor do?", ""},
  };
  for (const row& r : rows)
    EXPECT_EQ(knowledge::requested_specialist(r.prompt), r.profession) << r.prompt;
}

TEST(knowledge_common, answers_follow_their_order_of_checks) {
  // Checked on its own first, because several expected answers below are built from it.
  const QString maya = knowledge::introduction("Maya", "botanist");
  EXPECT_EQ(maya, "I'm Maya, a botanist. " +
                      character_identities::profession("botanist").value("about").toString());
  // The title is put in lower case as a whole, which is why "IT" appears as "it", and the article
  // follows its first letter.
  EXPECT_TRUE(knowledge::introduction("Sofia", "software_developer")
                  .startsWith("I'm Sofia, an it & computer systems specialist. "));

  struct row {
    const char* prompt;
    QString expected;
  };
  const auto& help = knowledge::APP_HELP;
  const row rows[] = {
      {"How do I learn astronomy?", knowledge::LEARNING_PLANS["botanist"]},  // own plan first
      {"recommend something", knowledge::LEARNING_PLANS["botanist"]},
      {"a recommendation", ""},  // the singular does not count
      {"books", knowledge::LEARNING_PLANS["botanist"]},
      {"Help!", maya + " Ask about my profession, a subject lesson, or the game: controls, map, "
                       "museum, telescopes, saving, journal, offline mode or AI account setup."},
      {"What's your name?", maya + " " + knowledge::ROLE_DEFINITIONS["botanist"]},
      {"Where is the map?", help[4].answer},
      {"map", help[4].answer},
      {"museum", ""},  // a navigation entry needs a game question
      {"Where is the museum?", help[10].answer},
      {"Show me the rooftop", help[8].answer},  // "show" holds "how"
      {"why can't you answer", help[1].answer},
      {"Thanks!", "You're welcome! Ask me a question about my field or about Vantorel."},
      {"hi", "Hello! Of course you can ask. " + maya + " You can also ask me how to use Vantorel."},
      {"What is botany?", knowledge::ROLE_DEFINITIONS["botanist"]},
      {"What is an IT specialist?", knowledge::ROLE_DEFINITIONS["software_developer"]},
      {"define geologist", knowledge::ROLE_DEFINITIONS["geologist"]},
      {"Tell me about Vantorel", knowledge::game_overview()},
      {"the heart", ""},
  };
  // Every prompt is put to Maya the botanist, so a role or plan of another profession can only
  // come from the prompt itself.
  for (const row& r : rows)
    EXPECT_EQ(knowledge::common_answer(r.prompt, "Maya", "botanist"), r.expected) << r.prompt;
}

TEST(knowledge_common, topics_list_the_first_keywords_of_each_lesson) {
  // At most three keywords are taken per lesson, joined by commas, with a semicolon between
  // lessons. The geologist has two lessons and the teacher one.
  EXPECT_EQ(knowledge::topics("geologist"), "rock, geology, geolog; earthquake, volcano, tectonic");
  EXPECT_EQ(knowledge::topics("teacher"), "teacher, learn, study");
  // An unknown profession gives an empty text rather than an error.
  EXPECT_EQ(knowledge::topics("nobody"), "");
  // Puts the text in lower case, turns punctuation into blanks, then reduces runs of blanks to one
  // and trims the ends. The apostrophe therefore splits "What's" into "what s".
  EXPECT_EQ(knowledge::normalised("  What's   UP?! "), "what s up");
  // Adds one blank at each end, so the first and last words have a border on both sides like the
  // others. Runs are not reduced here: the comma and the blank after it leave two blanks.
  EXPECT_EQ(knowledge::padded("Hi, you"), " hi  you ");
}
