/*
 * Drives offline_answers from its two sides, a chat host that records what is written to it and a
 * directory of fake walkers, and compares the exact lines, speakers and current visitor
 * afterwards. A question goes through answer_locally, which either answers as the current visitor
 * or hands the chat to another walker and writes the lines of both. The talking flag on the
 * walkers is the shared state: it marks a walker as taken, so the tests set it by hand to open a
 * chat or to make a specialist busy. Walkers are held through QPointer wherever the code under
 * test sees them, so a test can delete one in the middle of a conversation.
 */
#include "professionals/offline_answers.h"

#include <gtest/gtest.h>

#include "support/qstring_printer.h"

#include <QPointer>
#include <functional>
#include <memory>

#include "professionals/campus_visitor_directory.h"
#include "professionals/local_professional_knowledge.h"
#include "world/character_identities.h"

namespace {

using knowledge = local_professional_knowledge;

// A walking professional as the chat sees one.
class fake_walker : public QObject, public conversation_partner {
 public:
  // The title comes from character_identities, so a profession id without an entry there would
  // leave the occupation empty.
  fake_walker(QString name, QString profession)
      : name_(std::move(name)),
        profession_(std::move(profession)),
        occupation_(character_identities::profession(profession_).value("title").toString()) {}
  QString partner_name() const override { return name_; }
  QString partner_occupation() const override { return occupation_; }
  QString partner_profession_id() const override { return profession_; }
  bool partner_talking() const override { return talking; }
  void set_partner_talking(bool value) override { talking = value; }
  bool talking = false;

 private:
  // The order of declaration matters: occupation_ is looked up from profession_, and members are
  // initialised in this order whatever the initialiser list says.
  QString name_, profession_, occupation_;
};

struct line {
  QString content, speaker;
};

// The chat dialog's side: the professional, the thread's lines, the title, the releases.
class fake_host : public offline_answer_host {
 public:
  QObject* current_visitor() const override { return visitor.data(); }
  // Stored in a QPointer, so the visitor reads as null once its walker is deleted.
  void set_current_visitor(QObject* v) override { visitor = v; }
  void append_local_answer(const QString& content, const QString& speaker) override {
    lines.push_back({content, speaker});
  }
  void set_conversation_title(const QString& t) override { title = t; }
  void conversation_released(QObject* v) override {
    // Recorded before the callback runs, so the release is on the list even when the callback
    // deletes walkers.
    released.push_back(v);
    if (on_release) on_release(v);
  }
  QPointer<QObject> visitor;
  std::vector<line> lines;
  QString title;
  // Plain pointers, kept for comparing identity; an entry can outlive the walker it names, so it
  // must not be dereferenced.
  std::vector<QObject*> released;
  std::function<void(QObject*)> on_release;
};

class fake_directory : public visitor_directory {
 public:
  // Entries of deleted walkers are skipped, and the order of the list is kept, which decides who
  // is the first free specialist.
  QList<QObject*> visitors() const override {
    QList<QObject*> out;
    for (const QPointer<QObject>& w : walkers)
      if (w) out << w.data();
    return out;
  }
  QList<QPointer<QObject>> walkers;
};

// The ten professionals of the campus, talking to one of them.
struct offline_fixture : testing::Test {
  // Members are destroyed from the bottom up, so answers goes before the host and directory it was
  // given, and the walkers go last.
  std::vector<std::unique_ptr<fake_walker>> walkers;
  fake_directory directory;
  fake_host host;
  offline_answers answers{host, directory};

  void SetUp() override {
    for (const QVariantMap& v : character_identities::VISITORS) {
      walkers.push_back(std::make_unique<fake_walker>(v.value("name").toString(),
                                                      v.value("profession").toString()));
      directory.walkers << walkers.back().get();
    }
  }
  // Slots stay in the vector as null after a test resets them, hence the check on w. An unknown
  // name gives null.
  fake_walker* walker(const QString& name) {
    for (auto& w : walkers)
      if (w && w->partner_name() == name) return w.get();
    return nullptr;
  }
  // Sets up an open chat without going through offline_answers. The walker talked to before keeps
  // its talking flag and host.released keeps its entries, so a test that switches walkers has to
  // tidy those itself.
  void talk_to(fake_walker* w) {
    w->talking = true;
    host.visitor = w;
    host.lines.clear();
  }
  // Clearing first means the result holds just the lines of this question; it is a copy, so the
  // next ask does not change it.
  std::vector<line> ask(const QString& question) {
    host.lines.clear();
    answers.answer_locally(question);
    return host.lines;
  }
};

}  // namespace

// The same table of questions runs for each professional, with the expected text built from that
// professional's own knowledge entries.
TEST_F(offline_fixture, quick_questions_and_own_field_answers_for_every_profession) {
  for (const QVariantMap& v : character_identities::VISITORS) {
    const QString name = v.value("name").toString();
    const QString field = v.value("profession").toString();
    SCOPED_TRACE(name.toStdString());
    talk_to(walker(name));
    const QString intro = knowledge::introduction(name, field);
    // The foreign topic must lie outside the professional's own field. A botanist is asked about
    // galaxies and should point to the astronomer; everyone else is asked about photosynthesis and
    // should point to the botanist.
    const QString other_lesson = field == "botanist" ? "galaxies" : "photosynthesis";
    const QString other_field = field == "botanist" ? "astronomer" : "botanist";
    const knowledge_lesson* own = nullptr;
    // Takes the first lesson of the field in table order. The loop variable is a reference, so the
    // address kept is that of the table entry and outlives the loop.
    for (const knowledge_lesson& l : knowledge::LESSONS)
      if (l.field == field && !own) own = &l;
    // Must stop the test here, because the table below dereferences own.
    ASSERT_NE(own, nullptr);
    struct row {
      QString question;
      QString expected;
    };
    const row rows[] = {
        {"Tell me about your profession", intro},
        {"Where are you going?", offline_answers::WALKING_REPLY},
        {"Mountain and plants", offline_answers::MOUNTAIN_DIRECTIONS},
        {"Rooftop and galaxies", offline_answers::ROOFTOP_DIRECTIONS},
        {"Inside the museum", offline_answers::MUSEUM_DIRECTIONS},
        {"How do I learn?", knowledge::LEARNING_PLANS.value(field)},
        {"What is your job?", intro + " " + knowledge::ROLE_DEFINITIONS.value(field)},
        {own->keys.first(), own->answer},
        {other_lesson,
         QString("That topic is outside my built-in %1 lessons. Our %2 covers it. I'll stay here "
                 "with you; if you want to change professionals, explicitly ask to speak to them. "
                 "You can also ask me for learning materials in my own field.")
             .arg(walker(name)->partner_occupation().toLower(),
                  character_identities::profession(other_field)
                      .value("title")
                      .toString()
                      .toLower())},
        {"qwerty zxcv",
         "My offline lessons cover " + knowledge::topics(field) +
             ". Could you name the topic you want explained? I will stay with you unless you "
             "explicitly ask to speak to another specialist. For questions beyond these built-in "
             "lessons, AI mode provides open-ended conversation using your QUORVANE account."},
        {"museum", ""},  // the topic list too (checked below)
    };
    for (const row& r : rows) {
      const auto got = ask(r.question);
      ASSERT_EQ(got.size(), 1u) << r.question.toStdString();
      // An empty expectation marks the row whose text is only checked by its opening, on the next
      // check.
      if (!r.expected.isEmpty()) {
        EXPECT_EQ(got[0].content, r.expected) << r.question.toStdString();
      }
      // Holds trivially for the other rows; only "museum" reaches the comparison. The bare place
      // name must lead to the topic list, not to directions as "Inside the museum" does.
      EXPECT_TRUE(r.question != "museum" || got[0].content.startsWith("My offline lessons cover"));
      EXPECT_EQ(got[0].speaker, name);
    }
    // The list is not cleared between professionals, so this covers all the questions asked so
    // far.
    EXPECT_TRUE(host.released.empty());  // nobody was handed over
    EXPECT_EQ(host.visitor.data(), walker(name));
    // talk_to does not free the previous walker, so it is done here before the next one starts.
    walker(name)->talking = false;
  }
}

// A handover writes three lines: the old professional's announcement, the specialist's greeting,
// and the specialist's answer to the question that was passed along.
TEST_F(offline_fixture, an_explicit_request_hands_over_to_a_free_specialist) {
  fake_walker* maya = walker("Maya");
  fake_walker* leo = walker("Leo");
  talk_to(maya);
  const auto got = ask("Can you ask the astronomer about stars?");
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].content,
            "You asked to speak with our astronomer. Let me bring in Leo, our astronomer, to "
            "explain it. I'll pass along your question so you don't need to repeat it.");
  EXPECT_EQ(got[0].speaker, "Maya");
  EXPECT_EQ(got[1].content, "Thank you for the introduction. " +
                                knowledge::introduction("Leo", "astronomer") +
                                " I'll answer your question here.");
  EXPECT_EQ(got[1].speaker, "Leo");
  // Picks the lesson by position, so inserting a lesson before it in the table breaks this check.
  EXPECT_EQ(got[2].content, knowledge::LESSONS[10].answer);  // lesson 11, stars
  EXPECT_EQ(got[2].speaker, "Leo");
  EXPECT_EQ(host.visitor.data(), leo);
  EXPECT_EQ(host.title, "Leo · Astronomer — specialist handover");
  ASSERT_EQ(host.released.size(), 1u);
  // The release is reported for the professional who leaves, and the talking flags swap, so Maya
  // can be asked for again while Leo counts as busy.
  EXPECT_EQ(host.released[0], maya);
  EXPECT_FALSE(maya->talking);
  EXPECT_TRUE(leo->talking);

  // The specialist answers with their own common answer when the question has one.
  const auto plan = ask("talk to the doctor: how do I learn?");
  // Leo is the current visitor by now, so this is a second handover in a row, and the plan must be
  // the doctor's, not his.
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan[2].content, knowledge::LEARNING_PLANS.value("doctor"));
  EXPECT_EQ(plan[2].speaker, "Amara");
  EXPECT_EQ(host.visitor.data(), walker("Amara"));
}

TEST_F(offline_fixture, a_busy_or_missing_specialist_leaves_the_professional_in_place) {
  fake_walker* maya = walker("Maya");
  talk_to(maya);
  // The flag alone makes Leo unavailable; he is still listed in the directory.
  walker("Leo")->talking = true;
  auto got = ask("Can you ask the astronomer about stars?");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].content,
            "That question is best answered by our astronomer. They are not available for a "
            "handover right now. Please try them when they are free.");
  EXPECT_EQ(got[0].speaker, "Maya");
  EXPECT_EQ(host.visitor.data(), maya);
  EXPECT_TRUE(host.released.empty());

  // A second astronomer further down the walkers is free: the first free one is taken.
  fake_walker second("Vera", "astronomer");
  // The local walker dies before the fixture does; the directory's QPointer then turns null, so no
  // stale entry remains.
  directory.walkers << &second;
  got = ask("talk to an astronomer");  // "astronom" is also a keyword of lesson 11
  ASSERT_EQ(got.size(), 3u);
  // Leo is still talking and stands earlier in the list, so he is passed over and Vera is taken.
  EXPECT_EQ(host.visitor.data(), &second);
  EXPECT_EQ(got[1].speaker, "Vera");
  EXPECT_EQ(got[2].content, knowledge::LESSONS[10].answer);
}

// Asking for the profession one is already talking to gives a single line and no handover, while a
// name works like a profession does.
TEST_F(offline_fixture, asking_for_the_own_profession_or_a_person_by_name) {
  fake_walker* maya = walker("Maya");
  talk_to(maya);
  auto got = ask("talk to the botanist");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].content, knowledge::introduction("Maya", "botanist") +
                                " What would you like to learn about my field?");
  EXPECT_TRUE(host.released.empty());

  got = ask("Talk to Leo");
  // The request holds no topic besides the name, so the third line is an introduction with a
  // counter-question.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2].content, knowledge::introduction("Leo", "astronomer") +
                                " What would you like to learn about my field?");
  got = ask("Talk to Leonardo");  // no one by that name: the astronomer's own topic list
  // Leo is the current visitor here. "Leonardo" merely begins with his name and must not count as
  // a match, so the text is treated as an ordinary question.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].content.startsWith("My offline lessons cover star, galaxy, galaxies"));
}

TEST_F(offline_fixture, walkers_that_are_gone_are_never_touched) {
  fake_walker* maya = walker("Maya");
  talk_to(maya);
  // A listener of the release frees the specialist (an exhibit rebuild, say): nobody is left.
  host.on_release = [this](QObject*) {
    // Runs inside the handover, after Maya is released. Deleting Leo here turns the QPointers to
    // him null while answer_locally is still at work, so his greeting and answer must be left out.
    for (auto& w : walkers)
      if (w && w->partner_name() == "Leo") w.reset();
  };
  const auto got = ask("talk to Leo");
  ASSERT_EQ(got.size(), 1u);  // only the handover line
  EXPECT_EQ(host.visitor.data(), nullptr);
  host.on_release = nullptr;

  // The professional itself is gone: nothing is asked, ending releases nobody.
  fake_walker* kenji = walker("Kenji");
  talk_to(kenji);
  // From here kenji dangles and is not used again; the host's QPointer has become null by itself.
  for (auto& w : walkers)
    if (w.get() == kenji) w.reset();
  EXPECT_TRUE(ask("rocks").empty());
  // Maya's release from the first half is still on the list and would spoil the check below.
  host.released.clear();
  answers.end_conversation();
  EXPECT_TRUE(host.released.empty());
  EXPECT_EQ(host.visitor.data(), nullptr);
}

// The first call empties the current visitor, which leaves the second with nobody to release.
TEST_F(offline_fixture, ending_releases_the_professional_once) {
  fake_walker* amara = walker("Amara");
  talk_to(amara);
  answers.end_conversation();
  EXPECT_FALSE(amara->talking);
  ASSERT_EQ(host.released.size(), 1u);
  EXPECT_EQ(host.released[0], amara);
  EXPECT_EQ(host.visitor.data(), nullptr);
  answers.end_conversation();
  EXPECT_EQ(host.released.size(), 1u);
}

// Naming a place is not enough ("rooftop"), and neither is asking where something is ("where are
// rocks"); the two together count, as in "where is the bench".
TEST(offline_host_questions, places_and_the_professional_themselves) {
  struct row {
    const char* question;
    bool host;
  };
  const row rows[] = {{"What is your name?", true},
                      {"where is the bench", true},
                      {"How do I get to the campus", true},
                      {"directions to the lookout", true},
                      {"the museum is nice", false},
                      {"rooftop", false},
                      {"where are rocks", false}};
  for (const row& r : rows)
    EXPECT_EQ(offline_answers::is_local_host_question(r.question), r.host) << r.question;
}

// Checks the real directory on top of node_groups: it filters by group and keeps the joining
// order.
TEST(campus_visitor_directory_test, lists_live_walkers_of_the_group_in_joining_order) {
  node_groups groups;
  campus_visitor_directory directory(groups);
  auto first = std::make_unique<fake_walker>("Maya", "botanist");
  fake_walker second("Leo", "astronomer");
  QObject not_a_walker;
  groups.add("campus_visitors", first.get());
  // Sits between the two walkers, so a directory that ignored the group name would show it in the
  // middle.
  groups.add("campus_players", &not_a_walker);
  groups.add("campus_visitors", &second);
  EXPECT_EQ(directory.visitors(), (QList<QObject*>{first.get(), &second}));
  // The walker is deleted without being taken out of the group first, and the list must still
  // shrink to one.
  first.reset();
  EXPECT_EQ(directory.visitors(), (QList<QObject*>{&second}));

  // Through the directory a handover finds the walker of the group.
  fake_host host;
  // This Maya is not in the group; the current visitor need not be listed, only the specialist who
  // is looked for.
  fake_walker maya("Maya", "botanist");
  host.visitor = &maya;
  offline_answers answers(host, directory);
  answers.answer_locally("talk to Leo");
  EXPECT_EQ(host.visitor.data(), &second);
}
