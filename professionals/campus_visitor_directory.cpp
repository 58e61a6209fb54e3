/*
 * Lists visitors by asking the node group anew each call.
 */
#include "professionals/campus_visitor_directory.h"

QList<QObject*> campus_visitor_directory::visitors() const {
  return groups_.members(QString::fromLatin1(GROUP));
}
