#pragma once
// A notice whenever a node (any QObject, widgets included) is added to the tree.
//
// How it works: the watch installs an event filter on the application object, which sees
// every event of every main-thread object, and catches QEvent::ChildAdded, which Qt sends to a
// parent whenever an object gets it as parent (construction with a parent, setParent, layouts
// adopting widgets). ChildAdded arrives while the child's own constructor is still running
// (it is only a bare QObject then), so the notice is not sent at once: the child is held
// weakly and `node_added` is emitted from the event loop right after the current event is
// done, once per object, in the order the objects were added. Objects destroyed before that
// are never reported. By the time the notice arrives, qobject_cast to the full type works and
// the creator has usually finished setting texts and properties.
//
// What it does not see: objects without a parent (top-level windows and dialogs) and objects
// of other threads. Announce those with add_node(). Objects moved between parents are
// reported again. With a root set, only nodes below the root (at the time of the notice) are
// reported; Qt's own helper objects elsewhere are then left out.
//
// Needs a QCoreApplication. Several watches may exist; each reports independently.
#include <QList>
#include <QObject>
#include <QPointer>

class tree_watch : public QObject {
  Q_OBJECT

 public:
  explicit tree_watch(QObject* parent = nullptr);
  ~tree_watch() override;

  // Only report nodes at or below `root` (null: report everything).
  void set_root(QObject* root);
  QObject* root() const { return root_; }

  // Announces a node the event filter cannot see (e.g. a top-level window); reported the same
  // deferred way.
  void add_node(QObject* node);

  // Reports pending nodes now instead of waiting for the event loop.
  void flush();

 signals:
  void node_added(QObject* node);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void enqueue(QObject* node);
  bool below_root(const QObject* node) const;

  QPointer<QObject> root_;
  bool has_root_ = false;
  QList<QPointer<QObject>> pending_;
  bool flush_queued_ = false;
};
