#pragma once
// chat_resume_snapshot: the chat's part of the session record (key "chat"), so that a player who
// comes back (for example after buying credits in the browser) finds the same conversation,
// draft, professional and interrupted AI questions.
//
// The record:
//   threads           thread key -> its last 60 ChatMessages, cleaned (credentials redacted)
//   key               the thread shown
//   draft             the question field's text, redacted
//   visible, account, ai_mode   the dialog, the AI account panel, AI mode
//   pending           the last 10 pending requests, oldest first, as a list of
//                     {id, key, prompt (redacted), retryable (true), speaker, guest_mode}
//   failed_id         the request "Retry same request" would send
//   scroll            the body's scroll position
//   guest_mode        the AI client's access mode
//   history_metadata  the store's thread metadata
//   visitor, position, route_option, waypoint   the professional talked to, where it stood and
//                     where its tour went on (only while one is talked to)
// The account key is never part of it.
//
// The threads are what the conversation file also holds: they only fill in a thread the file
// lost. So that the record stays far below the session record's size cap, at most
// THREAD_BUDGET characters of message text go in, the shown thread first, then the threads by
// their latest activity; a thread unchanged since the last capture costs nothing to add again.
//
// Reading (read()) trusts nothing: a thread that is deleted or already in memory is skipped; a
// pending request is kept only with a request id of the client's own form (it travels as an
// HTTP header), a prompt in the prompt builder's layout of at most MAX_PROMPT code points, and
// a thread that exists; a position only when finite and nearer than 1000 m to the origin.
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector3D>
#include <optional>

#include "professionals/chat_pending_requests.h"

class chat_resume_snapshot {
 public:
  static constexpr int THREAD_MESSAGES = 60;
  static constexpr int PENDING_LIMIT = 10;
  static constexpr qint64 THREAD_BUDGET = 2 * 1024 * 1024;
  static constexpr double POSITION_LIMIT_M = 1000.0;
  static constexpr int DRAFT_LIMIT = 1500;

  // What the dialog hands in at a capture.
  struct state {
    const QVariantMap* threads = nullptr;   // key -> array of ChatMessage
    const QVariantMap* deleted = nullptr;   // the store's tombstones
    const QVariantMap* metadata = nullptr;  // the store's thread metadata
    const chat_pending_requests* requests = nullptr;
    QString key;
    QString draft;
    bool visible = false;
    bool account = false;
    bool ai_mode = false;
    QString failed_id;
    int scroll = 0;
    bool guest_mode = false;
    // The professional talked to, when there is one.
    bool has_visitor = false;
    QString visitor;
    QVector3D position;
    int route_option = 0;
    int waypoint = 1;
  };

  // What a saved record gives back, checked.
  struct restored {
    QVariantMap threads;   // key -> its last 60 messages, cleaned (only threads not in memory)
    QVariantMap metadata;  // key -> the saved metadata record of those threads
    QString key;
    bool key_deleted = false;
    QList<pending_request> pending;  // oldest first, all retryable
    QString failed_id;
    bool visible = false;
    bool account = false;
    bool ai_mode = false;
    QString visitor;
    std::optional<QVector3D> position;
    std::optional<qint64> route_option;
    std::optional<qint64> waypoint;
    QString draft;
    int scroll = 0;
  };

  QVariantMap build(const state& s);
  // Nothing is restored (nullopt) when `threads` is not a dictionary.
  static std::optional<restored> read(const QVariantMap& data, const QVariantMap& deleted,
                                      const QVariantMap& in_memory);

  // The last 60 messages of a thread, cleaned.
  static QVariantList trimmed_thread(const QVariantList& messages);
  // True for a prompt the prompt builder could have made: an instruction, then after the last
  // newline one JSON object with a text `question` and an array `history`.
  static bool builder_layout(const QString& prompt);
  // True for "vantorel-" followed by 32 lowercase hexadecimal digits.
  static bool request_id_form(const QString& id);

 private:
  struct cached_thread {
    QVariantList source;  // shares the dialog's list: any change to it detaches
    QVariantList trimmed;
    qint64 characters = 0;
  };
  QHash<QString, cached_thread> cache_;
};
