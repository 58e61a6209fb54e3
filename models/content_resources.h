#pragma once
// How the studio content reaches the game's packaged resources: the read-only files shipped
// with the game (engine/core's packaged_resources) and the scene paths the game can build (its
// scene_registry). The studio registry and its packages go through here, so that a path from a
// record or a package can never reach outside them.
#include <QString>

namespace content_resources {

// True when `path` is a well-formed packaged-resource path: relative, "/"-separated, without
// ".", ".." or empty parts, backslashes or control characters.
bool is_valid_path(const QString& path);

// Absolute file name of the packaged file, or "" when the path is refused or no packaged root
// holds a regular file by that name inside it.
QString find(const QString& path);

// True when the path names a packaged file or a scene the game can build.
bool exists(const QString& path);

} // namespace content_resources
