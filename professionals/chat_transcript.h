#pragma once
// chat_transcript: the texts of the chat's transcript and status line, as plain functions.
//
// format_reply turns the AI service's light Markdown into the plain text the transcript shows:
// "**" removed, [text](target) as "text (target)" (mailto: dropped), code fences dropped (the
// lines between them kept), "# " headings as their text with a blank line around, "- ", "* "
// and "+ " bullets as "• ", and runs of empty lines reduced to one. Single asterisks, numbered
// lines and rules stay as they are.
//
// render gives the whole transcript of a thread: per message the speaker line, a blank line,
// the content and a blank line; a professional's line reads "<name> · <profession title>
// (AI)" or "(Offline)", the player's "You"; an online answer that was charged is followed by its
// receipt "Credits used: N · Balance after reply: M".
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class chat_transcript {
 public:
  chat_transcript() = delete;

  static QString format_reply(const QString& value);
  // The speaker line of one ChatMessage; `current_key` names the speaker of a professional's
  // line that names nobody.
  static QString speaker_line(const QVariantMap& message, const QString& current_key);
  static QString render(const QVariantList& messages, const QString& current_key);

  // The status line after an online answer: `usage` is the service's whole reply,
  // `client_balance` the client's balance when the reply names none.
  static QString reply_status(const QVariantMap& usage, qint64 client_balance);
  // True when the service says it answered without the AI.
  static bool is_local_reply(const QVariantMap& usage);
};
