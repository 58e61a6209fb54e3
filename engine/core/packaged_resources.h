#pragma once
// Read-only files shipped with the game, found by path ("assets/icons/gear.png",
// "scenes/main.cfg", ...).
//
// Search roots, first match wins:
//   - $VANTOREL_RESOURCE_DIRS when set (colon-separated folders; the test runner sets it), and
//     then nothing else;
//   - otherwise the build tree's generated folder, the source tree, and the folder of the
//     executable (an installed game keeps its resources beside the program).
// Paths are relative, "/"-separated, without "." or ".." parts, backslashes or empty parts;
// anything else is refused, and a file reached through a link that leads out of its root is
// refused too, so a path from a file or a player can never read outside the packaged roots.
// Nothing here writes.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace packaged_resources {

// Default cap for read(): 64 MiB.
inline constexpr qint64 DEFAULT_MAX_BYTES = 64LL * 1024 * 1024;

// The search roots in order (only those that exist).
QStringList roots();

// True when `path` is a well-formed resource path (see above).
bool is_valid_path(const QString& path);

// Absolute file name of the resource, or an empty string when the path is refused or no root
// holds a regular file by that name.
QString find(const QString& path);

bool exists(const QString& path);

// {"data": QByteArray, "file": absolute name} or {"error": message} when the path is refused,
// missing, larger than `max_bytes` (checked before reading) or unreadable.
QVariantMap read(const QString& path, qint64 max_bytes = DEFAULT_MAX_BYTES);

// Names of the entries of a resource folder ("assets/music" -> ["a.ogg", ...]), merged over all
// roots, sorted, without duplicates; empty when refused or missing.
QStringList list(const QString& folder);

}  // namespace packaged_resources
