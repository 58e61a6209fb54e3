#pragma once
// The XR interfaces of this run, found by name ("OpenXR"; tests register a simulated one under
// the same name). The registry does not own them: an interface that is freed drops out.
#include <QList>
#include <QString>

class xr_interface;

namespace xr_registry {

// Adds the interface under its `interface_name()`; replaces an earlier one of that name.
void add(xr_interface* xr);
void remove(xr_interface* xr);
// The live interface of that name, or nullptr.
xr_interface* find(const QString& name);
QList<xr_interface*> all();

}  // namespace xr_registry
