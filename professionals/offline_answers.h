#pragma once
// offline_answers: the chat's offline routing. In offline mode every question is answered
// without the network, from local_professional_knowledge: a common answer, a lesson of the
// professional's own field, a referral to another profession, directions, or, only when the
// player explicitly asks, a handover to another walking professional who is free.
//
// The chat dialog is the host: it holds the professional talked to, appends the answers to the
// shown thread and announces a professional it lets go. The walkers come from a visitor
// directory. The routing keeps no state of its own, so it runs headless against fakes.
#include <QObject>
#include <QString>

#include "professionals/conversation_partner.h"
#include "professionals/visitor_directory.h"

class offline_answer_host {
 public:
  virtual ~offline_answer_host() = default;
  // The professional talked to (a conversation_partner), or null (also once it was freed).
  virtual QObject* current_visitor() const = 0;
  virtual void set_current_visitor(QObject* visitor) = 0;
  // Appends a professional's line to the shown thread: role "assistant", source "local".
  virtual void append_local_answer(const QString& content, const QString& speaker) = 0;
  virtual void set_conversation_title(const QString& title) = 0;
  // The dialog's conversation_ended(visitor).
  virtual void conversation_released(QObject* visitor) = 0;
};

class offline_answers {
 public:
  offline_answers(offline_answer_host& host, const visitor_directory& directory)
      : host_(host), directory_(directory) {}

  // Answers one question (trimmed, at most 1,500 code points) with one to three lines: a single
  // answer, or the handover line, the specialist's greeting and the specialist's answer.
  void answer_locally(const QString& prompt);
  // The answer of the current professional when no handover or referral applies.
  QString local_answer(const QString& prompt) const;
  // True for questions about the professional themselves or directions to a place.
  static bool is_local_host_question(const QString& prompt);
  // Lets the current professional go (talking off, conversation_released) when still there;
  // the host has no professional afterwards.
  void end_conversation();
  // The conversation store's redaction, for the resume snapshot's texts.
  static QString redact_key(const QString& value);

  static const QString WALKING_REPLY;
  static const QString MOUNTAIN_DIRECTIONS;
  static const QString ROOFTOP_DIRECTIONS;
  static const QString MUSEUM_DIRECTIONS;

  // The walker's conversation side, or null when it is gone or is no professional.
  static conversation_partner* partner_of(QObject* visitor);

 private:
  QObject* free_specialist(const QString& profession_id) const;

  offline_answer_host& host_;
  const visitor_directory& directory_;
};
