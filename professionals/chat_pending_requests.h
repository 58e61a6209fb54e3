#pragma once
// chat_pending_requests: the AI questions the chat has sent and not yet seen answered, in the
// order they were made. Each keeps the composed prompt exactly as it was sent, so a retry sends
// the same text with the same request id (the service's idempotency key) and is never charged
// twice. A request stays until its answer arrives or its thread is deleted.
#include <QList>
#include <QString>
#include <QStringList>

struct pending_request {
  QString id;      // "vantorel-" and 32 hexadecimal digits, also the idempotency key
  QString key;     // the thread the question belongs to
  QString prompt;  // the composed prompt, as sent
  QString speaker;  // the professional asked
  bool retryable = false;
  bool guest_mode = false;  // the access it was sent with; a retry needs the same
};

class chat_pending_requests {
 public:
  // Appends a request; one with the same id is replaced where it stands.
  void add(const pending_request& request);
  pending_request* find(const QString& id);
  const pending_request* find(const QString& id) const;
  bool contains(const QString& id) const { return find(id) != nullptr; }
  void remove(const QString& id);
  // Removes every request of a thread; returns their ids.
  QStringList remove_thread(const QString& key);
  void clear() { requests_.clear(); }
  int size() const { return int(requests_.size()); }
  // Oldest first.
  const QList<pending_request>& in_order() const { return requests_; }

 private:
  QList<pending_request> requests_;
};
