/*
 * Answers questions by matching their text against word lists and tables. common_answer()
 * normalises the question and tries its rules in a fixed order, the first that applies deciding
 * the answer; lesson_for() scores the lessons instead, and requested_specialist() reads requests
 * to talk to someone else. An empty text or a null pointer means that nothing matched.
 */
#include "professionals/local_professional_knowledge.h"

#include <QRegularExpression>

#include "world/character_identities.h"

namespace {

// Compared with the whole normalised question, so "help me with the map" is not one of these.
// Entries in these lists must be in normalised form: lowercase, with a blank for each apostrophe
// ("what s your name").
const QStringList HELP_QUESTIONS = {"help", "help me", "what can you do", "what can i ask",
                                    "what do you know"};
const QStringList IDENTITY_QUESTIONS = {
    "who are you",      "what is your name",       "what s your name",   "what do you do",
    "what is your job", "what is your profession", "who am i talking to"};
const QStringList GAME_MARKERS = {"where",       "how",  "this app", "this game",
                                  "in the game", "help", "open",     "find"};
const QStringList GREETINGS = {"hi", "hello", "hey", "thanks", "thank you"};
const QStringList DEFINITION_MARKERS = {"what is", "what does", "what s", "define"};
const QStringList OVERVIEW_MARKERS = {
    "this app",     "this game", "vantorel", "app knowledge",   "how to play", "how do i play",
    "offline mode", "ai mode",   "get key",  "connect account", "how to chat"};

// These count only as the entire question: "study" alone asks for a plan, "case study" does not.
const QStringList LEARNING_WORDS = {"learning",  "study", "studying", "resources",
                                    "materials", "books", "courses"};
const QStringList LEARNING_TERMS = {
    "recommend",     "recommendations", "suggest",           "suggestions", "resources",
    "materials",     "textbook",        "textbooks",         "book",        "books",
    "course",        "courses",         "study plan",        "study guide", "learning path",
    "learning plan", "teach me",        "practice exercises"};
const QStringList LEARNING_PHRASES = {
    "how to learn",          "how do i learn",       "how can i learn",
    "what should i learn",   "what can i learn",     "what do i need to learn",
    "how should i study",    "how can i study",      "what should i study",
    "what can you teach me", "where should i start", "where do i start",
    "how do i get started",  "i want to learn",      "help me learn"};

// A plain substring test, so a marker also hits inside a longer word: "find" is found in
// "finding".
bool contains_any(const QString& value, const QStringList& markers) {
  for (const QString& m : markers)
    if (value.contains(m)) return true;
  return false;
}

bool contains_any_phrase(const QString& value, const QStringList& phrases) {
  for (const QString& p : phrases)
    if (local_professional_knowledge::contains_phrase(value, p)) return true;
  return false;
}

// Lowercase, and every character but a-z, 0-9 and blank replaced by a blank.
QString replaced(const QString& text) {
  // Accented letters and punctuation become blanks as well: "café" ends up as "caf" and a blank.
  QString out = text.toLower();
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == ' ')) c = QLatin1Char(' ');
  }
  return out;
}

// True when `keyword` (words separated by one blank) occurs in `padded_text` at the start of a
// word, its last word as a prefix followed only by letters up to the end of that word.
bool prefix_matches(const QString& padded_text, const QString& keyword) {
  const QString needle = QLatin1Char(' ') + keyword;
  for (qsizetype at = padded_text.indexOf(needle); at >= 0;
       at = padded_text.indexOf(needle, at + 1)) {
    // Example: "star" in " the stars " is found at 4, i starts at 9, steps over the "s" and stops
    // at the blank at 10, a match. "star2" stops at the digit and fails. The closing blank from
    // padded() is needed for a keyword in the last word.
    qsizetype i = at + needle.size();
    while (i < padded_text.size() && padded_text[i] >= QLatin1Char('a') &&
           padded_text[i] <= QLatin1Char('z'))
      ++i;
    if (i < padded_text.size() && padded_text[i] == QLatin1Char(' ')) return true;
  }
  return false;
}

}  // namespace

QString local_professional_knowledge::normalised(const QString& text) {
  return replaced(text).simplified();
}

// Unlike normalised(), this keeps runs of blanks: "black, hole" has two between its words, so a
// keyword "black hole" does not match it.
QString local_professional_knowledge::padded(const QString& text) {
  return QLatin1Char(' ') + replaced(text) + QLatin1Char(' ');
}

// The added blanks make whole words match at either end too: "book" is found in "a book" but not
// in "notebook" or "books". Expects `value` already normalised.
bool local_professional_knowledge::contains_phrase(const QString& value, const QString& phrase) {
  return (QLatin1Char(' ') + value + QLatin1Char(' '))
      .contains(QLatin1Char(' ') + phrase + QLatin1Char(' '));
}

// Each matching key adds the lesson's weight. With weights of 2, one key gives 2, or 3 in the
// preferred field, while two keys elsewhere give 4 and win. Returns a pointer into LESSONS, or
// null when no key matches.
const knowledge_lesson* local_professional_knowledge::lesson_for(const QString& prompt,
                                                                 const QString& preferred_field) {
  const QString text = padded(prompt);
  const knowledge_lesson* best = nullptr;
  int best_score = 0;
  for (const knowledge_lesson& lesson : LESSONS) {
    int score = 0;
    for (const QString& key : lesson.keys)
      if (prefix_matches(text, key)) score += lesson.weight;
    // The bonus needs a matching key first; the preferred field alone never selects a lesson.
    if (score > 0 && lesson.field == preferred_field) ++score;
    // Strictly greater, so on a tie the earlier lesson in the table stays.
    if (score > best_score) {
      best = &lesson;
      best_score = score;
    }
  }
  return best;
}

QString local_professional_knowledge::introduction(const QString& person_name,
                                                   const QString& field) {
  const QVariantMap& row = character_identities::profession(field);
  const QString title = row.value(QStringLiteral("title")).toString().toLower();
  // The article follows the first letter of the title: "a botanist", "an astronomer". The empty
  // check keeps title[0] from being read on an unknown title.
  const bool vowel = !title.isEmpty() && QStringLiteral("aeiou").contains(title[0]);
  // One arg() call fills all the places in a single pass, so a "%1" inside a name or description
  // is not replaced again.
  return QStringLiteral("I'm %1, %2 %3. %4")
      .arg(person_name, vowel ? QStringLiteral("an") : QStringLiteral("a"), title,
           row.value(QStringLiteral("about")).toString());
}

bool local_professional_knowledge::wants_learning_guidance(const QString& value) {
  return LEARNING_WORDS.contains(value) || contains_any_phrase(value, LEARNING_TERMS) ||
         contains_any_phrase(value, LEARNING_PHRASES);
}

QString local_professional_knowledge::common_answer(const QString& prompt,
                                                    const QString& person_name,
                                                    const QString& field) {
  const QString q = normalised(prompt);
  // Comes first because learning questions also contain words of later rules, such as "help me
  // learn" or "where do i start". A field without a plan returns empty text here, and the later
  // rules are not tried.
  if (wants_learning_guidance(q)) return LEARNING_PLANS.value(field);

  const QString intro = introduction(person_name, field);
  if (HELP_QUESTIONS.contains(q))
    return intro + QStringLiteral(
                       " Ask about my profession, a subject lesson, or the game: controls, map, "
                       "museum, telescopes, saving, journal, offline mode or AI account setup.");
  if (IDENTITY_QUESTIONS.contains(q))
    return intro + QLatin1Char(' ') +
           ROLE_DEFINITIONS.value(character_identities::profession(field).value("id").toString());

  // Entries marked as navigation need a game marker in the question as well, so a subject question
  // that merely shares a key falls through to the later rules.
  const bool game_question = contains_any(q, GAME_MARKERS);
  for (const knowledge_help_entry& entry : APP_HELP) {
    if (entry.navigation && !game_question) continue;
    if (contains_any_phrase(q, entry.keys)) return entry.answer;
  }

  // A greeting must be the whole question, while "can i ask" may stand anywhere in it.
  if (GREETINGS.contains(q) || q.contains(QLatin1String("can i ask"))) {
    if (q.contains(QLatin1String("thank")))
      return QStringLiteral("You're welcome! Ask me a question about my field or about Vantorel.");
    return QStringLiteral("Hello! Of course you can ask. ") + intro +
           QStringLiteral(" You can also ask me how to use Vantorel.");
  }

  if (contains_any(q, DEFINITION_MARKERS)) {
    for (const QVariantMap& row : character_identities::PROFESSIONS) {
      const QString id = row.value(QStringLiteral("id")).toString();
      const QString title = normalised(row.value(QStringLiteral("title")).toString());
      // A label that is empty after normalising matches nothing here, since the padded question
      // never holds two blanks in a row.
      QStringList labels = {title, QString(id).replace(QLatin1Char('_'), QLatin1Char(' ')),
                            normalised(character_identities::short_title_of(row))};
      if (id == QLatin1String("botanist")) labels << QStringLiteral("botany");
      // "What's botany?" becomes "what s botany", passes the marker test through "what s" and
      // returns the botanist's definition. The first profession in table order wins.
      if (contains_any_phrase(q, labels)) return ROLE_DEFINITIONS.value(id);
    }
  }

  // Tried last because its markers are broad; earlier, a mention of "this game" would hide the
  // specific help entries.
  if (contains_any(q, OVERVIEW_MARKERS)) return game_overview();
  return {};
}

// Works on the lowercased prompt with its punctuation kept. "Can you ask the botanist, please?"
// captures "botanist, please?", which starts with the label "botanist" followed by a comma, so
// that profession's id is returned.
QString local_professional_knowledge::requested_specialist(const QString& prompt) {
  static const QRegularExpression request(
      QStringLiteral(
          "^(?:please |can you |could you |i want to |i would like to )?"
          "(?:talk to|speak to|switch to|bring in|connect me to|ask) (?:the |a |an |our )?(.+)$"),
      QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch m = request.match(prompt.toLower().trimmed());
  if (!m.hasMatch()) return {};
  const QString target = m.captured(1);
  for (const QVariantMap& visitor : character_identities::VISITORS) {
    const QString id = visitor.value(QStringLiteral("profession")).toString();
    const QVariantMap& row = character_identities::profession(id);
    const QStringList labels = {visitor.value(QStringLiteral("name")).toString().toLower(),
                                row.value(QStringLiteral("title")).toString().toLower(),
                                character_identities::short_title_of(row).toLower(),
                                QString(id).replace(QLatin1Char('_'), QLatin1Char(' '))};
    for (const QString& label : labels) {
      // An empty label would be a prefix of every target, so it is skipped.
      if (label.isEmpty() || !target.startsWith(label)) continue;
      // The label must end at a word boundary: the end, a blank or punctuation.
      if (target.size() == label.size() || !target[label.size()].isLetterOrNumber()) return id;
    }
  }
  return {};
}

// Up to three leading keys stand for each lesson, so the order of keys in the table decides what
// is shown: "a, b, c; d, e, f" for two lessons.
QString local_professional_knowledge::topics(const QString& field) {
  QStringList groups;
  for (const knowledge_lesson& lesson : LESSONS)
    if (lesson.field == field)
      groups << QStringList(lesson.keys.mid(0, 3)).join(QStringLiteral(", "));
  return groups.join(QStringLiteral("; "));
}
