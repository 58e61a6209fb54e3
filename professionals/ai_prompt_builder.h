#pragma once
// ai_prompt_builder: turns one question asked in AI mode into the composed prompt that the AI
// client sends. The prompt is the instruction (two to four paragraphs, each ending with one
// newline: persona, role when the profession is known, format, game context when the question
// is about the game) followed, after its last newline, by one line of compact JSON
// {"history": [{"content", "role"}...], "question": text}. JSON escaping keeps that line free
// of raw newlines, so the client splits the prompt there into context and question.
//
// The recent AI-mode exchange goes in the history, newest first until the budget runs out;
// offline lines (source "local") and answers the service gave without the AI ("platform_local")
// never do. Every length counts Unicode code points. The result is at most MAX_PROMPT code
// points whenever the instruction leaves room: the oldest history goes first, then the question
// loses its end in steps.
//
// Credentials never reach the prompt: the question and every history line are redacted before
// they are cut or composed, so the prompt stored with a pending request, the one sent and the one
// rebuilt after a restart are the same text. The names are stripped of control characters and
// line breaks, so a player's name cannot add lines to the instruction.
#include <QString>
#include <QVariantList>

class ai_prompt_builder {
 public:
  ai_prompt_builder() = delete;

  static constexpr int MESSAGE_CUT = 700;      // each history message's content
  static constexpr int HISTORY_BUDGET = 1500;  // all selected history contents together
  static constexpr int QUESTION_CUT = 1500;
  static constexpr int SHORTEN_STEP = 100;  // each cut of the question while too long

  // actor_name: the professional's display name; profession: their shown title or a profession
  // id; player_name: the player's character name; history: the thread's ChatMessages before this
  // question, oldest first; question: the player's question.
  static QString build_prompt(const QString& actor_name, const QString& profession,
                              const QString& player_name, const QVariantList& history,
                              const QString& question);
  // True when the question mentions the game or one of its places.
  static bool asks_about_game(const QString& question);
  // `name` without control characters, format characters and line or paragraph separators,
  // trimmed.
  static QString clean_name(const QString& name);
};
