#pragma once
// Named groups of nodes ("campus_visitors", "campus_players", ...), so that one service can
// find every node of a kind without knowing who created them.
//
// Members are held weakly: a destroyed node simply drops out of its groups (no need to
// remove it first). members() lists the live members in the order they joined; joining a
// group twice keeps the first position. Main thread only.
//
// shared() is the process-wide table the game's nodes use; tests may build their own.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class node_groups {
 public:
  node_groups() = default;
  node_groups(const node_groups&) = delete;
  node_groups& operator=(const node_groups&) = delete;

  static node_groups& shared();

  // Adds `node` to `group` (null nodes and empty names are ignored).
  void add(const QString& group, QObject* node);
  // Removes `node` from `group`; unknown nodes or groups are ignored.
  void remove(const QString& group, QObject* node);
  // Removes `node` from every group.
  void remove_everywhere(QObject* node);

  bool contains(const QString& group, const QObject* node) const;
  // Live members in joining order.
  QList<QObject*> members(const QString& group) const;
  // The first live member, or null.
  QObject* first(const QString& group) const;
  int count(const QString& group) const { return int(members(group).size()); }
  // Names of the groups `node` belongs to, sorted.
  QStringList groups_of(const QObject* node) const;

  // Live members that are of type T (qobject_cast), in joining order.
  template <typename T>
  QList<T*> members_of_type(const QString& group) const {
    QList<T*> out;
    for (QObject* o : members(group))
      if (T* t = qobject_cast<T*>(o)) out.append(t);
    return out;
  }

 private:
  void prune(const QString& group) const;
  mutable QHash<QString, QList<QPointer<QObject>>> groups_;
};
