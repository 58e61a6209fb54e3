/*
 * Requests sit in one list in the order they were added, and every lookup scans it by id;
 * replacing an entry in place keeps its position.
 */
#include "professionals/chat_pending_requests.h"

void chat_pending_requests::add(const pending_request& request) {
  if (pending_request* same = find(request.id)) {
    *same = request;
    return;
  }
  requests_.append(request);
}

// The pointer leads into the list itself, so a later add or remove can leave it dangling; use it
// at once.
pending_request* chat_pending_requests::find(const QString& id) {
  for (pending_request& r : requests_)
    if (r.id == id) return &r;
  return nullptr;
}

const pending_request* chat_pending_requests::find(const QString& id) const {
  for (const pending_request& r : requests_)
    if (r.id == id) return &r;
  return nullptr;
}

void chat_pending_requests::remove(const QString& id) {
  requests_.removeIf([&](const pending_request& r) { return r.id == id; });
}

QStringList chat_pending_requests::remove_thread(const QString& key) {
  QStringList ids;
  requests_.removeIf([&](const pending_request& r) {
    if (r.key != key) return false;
    ids << r.id;
    return true;
  });
  return ids;
}
