#pragma once
// Work deferred to the end of the current frame.
//
// The frame loop flushes its queue after the frame's physics and frame steps have run, so a
// node can ask for something to happen "once everyone has finished this frame" (rebuilding a
// panel after a batch of changes, freeing a node that is still on the call stack).
//
// Rules the caller can rely on:
// - Calls run in the order they were queued.
// - Work queued while the queue is being flushed does NOT run in that flush; it runs on the
//   next one (the next frame). A call that re-queues itself therefore runs once per frame and
//   can never hang the loop.
// - A call queued with a context object is dropped when that object has been destroyed
//   before the flush (it is held weakly).
// - free_at_frame_end() deletes the object in the flush, in queue order; freeing an object
//   twice, or one that was already destroyed, is harmless. Do not free the frame loop that
//   owns this queue through it.
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class deferred_queue {
 public:
  deferred_queue() = default;
  deferred_queue(const deferred_queue&) = delete;
  deferred_queue& operator=(const deferred_queue&) = delete;
  ~deferred_queue();  // pending work is dropped, objects queued for freeing are freed

  // Queues `work` for the next flush.
  void call(std::function<void()> work);

  // Queues `work`, run only if `context` is still alive at the flush.
  void call(QObject* context, std::function<void()> work);

  // Queues `work` to run at the `flushes`-th flush from now (1: the next one, like call();
  // 0 or less runs it at once), only if `context` is still alive then. Waiting two frames is
  // call_after(2, ...).
  void call_after(int flushes, QObject* context, std::function<void()> work);

  // Deletes `object` at the next flush (null is ignored).
  void free_at_frame_end(QObject* object);

  // Runs everything queued before this call, in order. Returns how many entries ran.
  int flush();

  // Entries waiting for the next flush.
  int pending() const { return int(entries_.size()); }

 private:
  struct entry {
    bool has_context = false;
    QPointer<QObject> context;  // the context, or the object to free
    bool free_object = false;
    std::function<void()> work;
  };
  QList<entry> entries_;
};
