/*
 * Collects added objects as weak pointers in a pending list and reports them from a queued flush;
 * further arrivals do not queue another while one is waiting. The event filter and add_node both
 * feed the list through enqueue, and the root test is left to the flush, when parents may have
 * changed.
 */
#include "engine/core/tree_watch.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QMetaObject>

tree_watch::tree_watch(QObject* parent) : QObject(parent) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

tree_watch::~tree_watch() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void tree_watch::set_root(QObject* root) {
  root_ = root;
  // Kept apart from root_, which turns null when the root is destroyed and would then look like no
  // root set.
  has_root_ = root != nullptr;
}

void tree_watch::add_node(QObject* node) {
  if (node) enqueue(node);
}

bool tree_watch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ChildAdded) {
    QObject* child = static_cast<QChildEvent*>(event)->child();
    if (child && child != this) enqueue(child);
  }
  return QObject::eventFilter(watched, event);
}

void tree_watch::enqueue(QObject* node) {
  pending_.append(QPointer<QObject>(node));
  if (flush_queued_) return;
  flush_queued_ = true;
  QMetaObject::invokeMethod(this, &tree_watch::flush, Qt::QueuedConnection);
}

bool tree_watch::below_root(const QObject* node) const {
  if (!has_root_) return true;
  if (!root_) return false;  // the root is gone: nothing is in its tree
  for (const QObject* o = node; o; o = o->parent())
    if (o == root_.data()) return true;
  return false;
}

void tree_watch::flush() {
  flush_queued_ = false;
  // Swapped out before emitting, since a slot may add objects during the loop; those go into a new
  // batch with its own queued flush.
  QList<QPointer<QObject>> batch;
  batch.swap(pending_);
  QList<QObject*> seen;
  for (const QPointer<QObject>& p : batch) {
    QObject* node = p.data();
    if (!node || seen.contains(node)) continue;
    seen.append(node);
    if (below_root(node)) emit node_added(node);
  }
}
