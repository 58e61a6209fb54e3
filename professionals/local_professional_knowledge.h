#pragma once
// local_professional_knowledge: the built-in knowledge of the offline chat. Offline mode needs no
// network, account or credits: every professional can introduce themselves, define their role,
// give a learning path for their field, explain the game's features and directions, and answer
// subject questions from a small set of lessons, each owned by one profession.
//
// Four constant tables and the static selection operations that read them. Profession ids are
// those of character_identities::PROFESSIONS.
//
// Keywords (APP_HELP and LESSONS) are lowercase letters and blanks only; punctuation such as an
// apostrophe is written as a blank ("why can t you answer"), because questions are normalised
// the same way before matching. APP_HELP keys are whole phrases; LESSONS keys are word prefixes
// ("neurolog" matches neurology and neurologist).
//
// Three forms of a question are matched:
//   normalised  lowercase, every character but a-z, 0-9 and blank made a blank, trimmed, runs of
//               blanks reduced to one (common_answer and the tests it calls)
//   padded      the same replacement without trimming or reducing, one blank added at each end
//               (lesson_for)
//   lowercased  lowercase only (requested_specialist also trims)
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct knowledge_help_entry {
  QStringList keys;  // whole phrases
  QString answer;
  bool navigation = false;  // answers only questions that look like questions about the game
};

struct knowledge_lesson {
  QString field;     // profession id of the owner
  QStringList keys;  // word prefixes
  int weight = 10;   // added once per matching keyword
  QString answer;
};

class local_professional_knowledge {
 public:
  local_professional_knowledge() = delete;

  // Profession id -> learning path (materials, order of topics, a practice, what is explained
  // offline), ending with a question inviting a starting topic.
  static const QMap<QString, QString> LEARNING_PLANS;
  // Profession id -> one or two sentences on what the profession studies or does.
  static const QMap<QString, QString> ROLE_DEFINITIONS;
  // 11 entries in order; the first with a matching phrase wins; the last three are navigation.
  static const QList<knowledge_help_entry> APP_HELP;
  // 21 lessons in order; highest score wins, the earlier of equal scores.
  static const QList<knowledge_lesson> LESSONS;

  // The game overview: what Vantorel is, where to go, how to chat, offline and AI modes.
  static QString game_overview();

  // The best lesson for `prompt` (nullptr when no keyword matched). A lesson with a score above
  // 0 whose field is `preferred_field` gets 1 more.
  static const knowledge_lesson* lesson_for(const QString& prompt, const QString& preferred_field);
  // "I'm <name>, a/an <title in lowercase>. <about>".
  static QString introduction(const QString& person_name, const QString& field);
  // A help, identity, learning, game-help, greeting, definition or overview answer; "" when none.
  static QString common_answer(const QString& prompt, const QString& person_name,
                               const QString& field);
  // True when `phrase` occurs in `value` as whole words (both padded with a blank).
  static bool contains_phrase(const QString& value, const QString& phrase);
  // For a normalised value: asks how to learn, or for materials or recommendations.
  static bool wants_learning_guidance(const QString& value);
  // The profession id of a specialist the player explicitly asks for ("talk to Leo", "can you
  // ask the astronomer ..."), or "".
  static QString requested_specialist(const QString& prompt);
  // The first three keywords of each of the field's lessons, "a, b, c; d, e, f".
  static QString topics(const QString& field);

  // The three matching forms.
  static QString normalised(const QString& text);
  static QString padded(const QString& text);
};
