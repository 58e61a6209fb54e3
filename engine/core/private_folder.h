#pragma once
// Folders that hold the player's files (saves, chat history, account keys) are created
// readable by the user only (0700), whatever the umask says. Folders that already exist keep
// their mode: the player may have chosen it.
#include <QString>

namespace private_folder {

// Creates `path` and any missing parents with mode 0700. True when the folder exists
// afterwards (also when it existed before).
bool make(const QString& path);

}  // namespace private_folder
