#include "engine/core/deferred_queue.h"

#include <utility>

deferred_queue::~deferred_queue() {
  for (entry& e : entries_) {
    if (e.free_object && e.context) delete e.context.data();
  }
}

void deferred_queue::call(std::function<void()> work) {
  if (!work) return;
  entry e;
  e.work = std::move(work);
  entries_.append(std::move(e));
}

void deferred_queue::call(QObject* context, std::function<void()> work) {
  if (!work || !context) return;
  entry e;
  e.has_context = true;
  e.context = context;
  e.work = std::move(work);
  entries_.append(std::move(e));
}

void deferred_queue::call_after(int flushes, QObject* context, std::function<void()> work) {
  if (!work || !context) return;
  if (flushes <= 0) {
    work();
    return;
  }
  if (flushes == 1) {
    call(context, std::move(work));
    return;
  }
  // Each hop re-queues itself during a flush, so it lands in the next one.
  call(context, [this, flushes, context, work = std::move(work)]() mutable {
    call_after(flushes - 1, context, std::move(work));
  });
}

void deferred_queue::free_at_frame_end(QObject* object) {
  if (!object) return;
  entry e;
  e.free_object = true;
  e.context = object;
  entries_.append(std::move(e));
}

int deferred_queue::flush() {
  // Take the current batch: anything queued while it runs lands in entries_ for next time.
  QList<entry> batch;
  batch.swap(entries_);
  int ran = 0;
  for (entry& e : batch) {
    if (e.free_object) {
      if (e.context) {
        delete e.context.data();
        ++ran;
      }
      continue;
    }
    if (e.has_context && !e.context) continue;
    e.work();
    ++ran;
  }
  return ran;
}
