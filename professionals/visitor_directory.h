#pragma once
// visitor_directory: where the chat finds the walking professionals, in scene-tree order (the
// specialist handover takes the first free one of a profession).
#include <QList>
#include <QObject>

class visitor_directory {
 public:
  virtual ~visitor_directory() = default;
  // The live walkers, in order. Each is meant to implement conversation_partner; others are
  // skipped by the callers.
  virtual QList<QObject*> visitors() const = 0;
};
