#pragma once
// The one-way collision test shared by every query of the module: an object is met when its
// body's layer set shares a bit with the query's mask, unless the body is the mover itself or one
// of the excluded bodies. Internal to engine/physics.
#include <QList>
#include <QtGlobal>

class btCollisionObject;
class physics_body;

class query_filter {
 public:
  query_filter(quint32 mask, const physics_body* mover = nullptr,
               const QList<const physics_body*>& excluded = {})
      : mask_(mask), mover_(mover), excluded_(excluded) {}

  bool accepts(const btCollisionObject* object) const;
  bool accepts_body(const physics_body* body) const;

 private:
  quint32 mask_;
  const physics_body* mover_;
  QList<const physics_body*> excluded_;
};
