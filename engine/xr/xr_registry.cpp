/*
 * Keeps one process-wide list of weak pointers, so an interface destroyed elsewhere leaves a null
 * entry that the next add, find or all sweeps out before calling through any pointer.
 */
#include "engine/xr/xr_registry.h"

#include <QPointer>

#include "engine/xr/xr_interface.h"

namespace {

QList<QPointer<xr_interface>>& entries() {
  static QList<QPointer<xr_interface>> list;
  return list;
}

void prune() { entries().removeIf([](const QPointer<xr_interface>& p) { return p.isNull(); }); }

}  // namespace

namespace xr_registry {

void add(xr_interface* xr) {
  if (!xr) return;
  prune();
  // Relies on the prune above, because the name test dereferences each entry. Adding an interface
  // again moves it to the end.
  entries().removeIf([xr](const QPointer<xr_interface>& p) {
    return p == xr || p->interface_name() == xr->interface_name();
  });
  entries().append(xr);
}

void remove(xr_interface* xr) {
  entries().removeIf([xr](const QPointer<xr_interface>& p) { return p.isNull() || p == xr; });
}

xr_interface* find(const QString& name) {
  prune();
  for (const auto& p : entries())
    if (p->interface_name() == name) return p.data();
  return nullptr;
}

QList<xr_interface*> all() {
  prune();
  QList<xr_interface*> out;
  for (const auto& p : entries()) out << p.data();
  return out;
}

}  // namespace xr_registry
