#pragma once
// conversation_history: every chat thread between the player and the campus professionals, kept
// in one JSON file (professional_conversations.json in the per-user data folder) so that
// conversations survive restarts. A plain object; the chat dialog owns one for the whole run,
// keeps all threads in memory and hands the whole set to save_threads() after every change.
//
// Thread keys: a professional's first thread is their base key "<display name>:<profession id>"
// (Maya:botanist); later threads add ":" and 24 lowercase hexadecimal digits. The first
// ":"-part of a key is its owner, the second its field.
//
// ChatMessage (a QVariantMap; a thread is a QVariantList of them, oldest first):
//   role               "user" or "assistant"
//   content            what was said (credentials redacted whenever messages are cleaned)
//   source             "local" (offline mode and introductions), "ai" (online), or
//                      "platform_local" (online, answered by the service without the AI);
//                      any other text read from a file is kept
//   speaker            the professional who said it; "" for the player's lines
//   credits_used       optional integer >= 0, online answers only
//   credits_remaining  optional integer >= 0, online answers only
//
// File: {"version": 1, "threads": {key: [ChatMessage...]}, "metadata": {...}, "active": {...},
// "deleted": {...}}, compact UTF-8, at most MAX_BYTES. A thread with a tombstone in `deleted` is
// never loaded or written, and tombstones are never removed.
//
// Saving goes through engine/core's atomic store (".tmp", fsync, ".bak", rename); a damaged main
// file is never rotated over a good backup but set aside as ".damaged", and loading falls back
// to the backup when the main file is missing, too large or not a version-1 store.
//
// Cost: every save rewrites the whole file. A thread handed in unchanged since the last save
// (the same shared list: Qt's copy-on-write detaches any list that is changed) reuses its
// cleaned JSON text, and a main file that still holds what this store last wrote needs no
// second parse before it becomes the backup, so a save costs little more than writing the file.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class conversation_history {
 public:
  static constexpr qint64 MAX_BYTES = 16LL * 1024 * 1024;
  // The longest question, in code points, that is stored or asked.
  static constexpr int QUESTION_LIMIT = 1500;
  // What every account key and guest token is replaced by.
  static const QString REDACTED;

  // The save messages, in the order of the steps that can fail.
  static const QString STORAGE_FULL;
  static const QString CANNOT_OPEN;
  static const QString CANNOT_WRITE;
  static const QString CANNOT_BACK_UP;
  static const QString CANNOT_REPLACE;

  // `file` defaults to professional_conversations.json in the per-user data folder.
  explicit conversation_history(QString file = QString());

  QString path;
  bool enabled = true;   // false under "--test-mode": nothing is read or written
  QVariantMap metadata;  // thread key -> {owner, field, speaker, updated}
  QVariantMap active;    // base key -> thread key opened next for that professional
  QVariantMap deleted;   // thread key -> deletion time (Unix seconds, with fraction)
  QString error;         // message of the last failed save; "" after a successful one
  // Unix time in seconds with fraction (replaceable by tests).
  std::function<double()> clock;

  // `value` with every account key and guest token replaced by REDACTED: each occurrence of a
  // prefix (matched with its case) followed by at least the form's number of hexadecimal
  // digits, searched left to right without overlap and without word boundaries; digits beyond
  // the form's count stay.
  static QString redact(const QString& value);
  // The cleaned copy of a thread: only dictionaries with role "user"/"assistant" and a text
  // content survive, as {role, content (redacted), source ("local" when absent or not text),
  // speaker ("" when absent or not text)} plus credits_used / credits_remaining when they are
  // numbers >= 0 (kept as whole numbers).
  static QVariantList clean_messages(const QVariantList& messages);
  // A question as it is stored and asked: trimmed, redacted, then cut to QUESTION_LIMIT code
  // points (redacting first, so a credential crossing the cut never leaves a part behind).
  static QString clean_question(const QString& text);
  // A credit field of a message or a reply: a number >= 0 as a whole count (fraction dropped),
  // or -1 when `v` is no such number (a flag, a text, a negative or a non-finite value).
  static qint64 credit_count(const QVariant& v);

  // The threads of the file (or its backup); replaces metadata, active and deleted with the
  // file's. Nothing changes when neither file is usable; nothing is reported.
  QVariantMap load_threads();
  // Gives `key` a metadata record when it has none (or a non-dictionary one).
  void ensure_thread(const QString& key);
  // Writes the whole store; true on success, else false with `error` set. Never changes the
  // threads passed in.
  bool save_threads(const QVariantMap& threads);

  // "" when `data` is a usable store file, else why not (also the backup rule's check).
  static QString check_file(const QByteArray& data);

 private:
  double now() const;

  struct cached_thread {
    QVariantList source;  // shares the caller's list: any change to it detaches
    QByteArray json;      // its cleaned messages as compact JSON
  };
  QHash<QString, cached_thread> cache_;
  QByteArray last_written_;  // the main file's contents as this store last wrote or read them
};
