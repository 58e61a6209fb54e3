/*
 * Maps group names to ordered lists of weak pointers. Lookups skip pointers whose node has died,
 * while add() and remove() clear them out of the group they touch, so dead entries may linger in a
 * group until its next change.
 */
#include "engine/core/node_groups.h"

#include <algorithm>

node_groups& node_groups::shared() {
  static node_groups table;
  return table;
}

// Callable on a const table because groups_ is mutable; a group left without members is erased.
void node_groups::prune(const QString& group) const {
  auto it = groups_.find(group);
  if (it == groups_.end()) return;
  it->removeIf([](const QPointer<QObject>& p) { return p.isNull(); });
  if (it->isEmpty()) groups_.erase(it);
}

void node_groups::add(const QString& group, QObject* node) {
  if (!node || group.isEmpty()) return;
  prune(group);
  // Fetched after prune(), which may erase the group and would leave an earlier reference
  // dangling.
  QList<QPointer<QObject>>& list = groups_[group];
  for (const QPointer<QObject>& p : list)
    if (p.data() == node) return;
  list.append(QPointer<QObject>(node));
}

void node_groups::remove(const QString& group, QObject* node) {
  auto it = groups_.find(group);
  if (it == groups_.end()) return;
  it->removeIf([node](const QPointer<QObject>& p) { return p.isNull() || p.data() == node; });
  if (it->isEmpty()) groups_.erase(it);
}

void node_groups::remove_everywhere(QObject* node) {
  // Works from a copy of the names, since remove() may erase a group and upset an iteration over
  // the table.
  const QStringList names = groups_.keys();
  for (const QString& name : names) remove(name, node);
}

bool node_groups::contains(const QString& group, const QObject* node) const {
  // Without this check, null would match the entry of a destroyed node, whose data() is null too.
  if (!node) return false;
  auto it = groups_.constFind(group);
  if (it == groups_.constEnd()) return false;
  for (const QPointer<QObject>& p : *it)
    if (p.data() == node) return true;
  return false;
}

// The result holds plain pointers, which do not turn null if a node is destroyed later.
QList<QObject*> node_groups::members(const QString& group) const {
  QList<QObject*> out;
  auto it = groups_.constFind(group);
  if (it == groups_.constEnd()) return out;
  for (const QPointer<QObject>& p : *it)
    if (p) out.append(p.data());
  return out;
}

QObject* node_groups::first(const QString& group) const {
  auto it = groups_.constFind(group);
  if (it == groups_.constEnd()) return nullptr;
  for (const QPointer<QObject>& p : *it)
    if (p) return p.data();
  return nullptr;
}

QStringList node_groups::groups_of(const QObject* node) const {
  QStringList out;
  for (auto it = groups_.constBegin(); it != groups_.constEnd(); ++it)
    if (contains(it.key(), node)) out.append(it.key());
  // QHash has no defined order, so sorting is what makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}
