#pragma once
// Packaged resources by path, as the UI conventions load them ("assets/ui/back.svg").
//
// The packaged roots are the colon-separated folders of $VANTOREL_RESOURCE_DIRS, searched in
// order (generated files first, then the source tree, in a build); when it is unset, the
// program's folder and the folder above it. Paths are relative and "/"-separated; one that is
// absolute, has empty, "." or ".." parts or a backslash is refused. The function has the name
// and meaning of the engine's packaged-resource lookup, find(), which it stands for.
#include <QString>

namespace ui_resource_access {

// The file of a packaged path, or an empty text when no root holds it.
QString find(const QString& packaged_path);

}  // namespace ui_resource_access
