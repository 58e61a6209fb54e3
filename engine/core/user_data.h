#pragma once
// The per-user data folder: $VANTOREL_DATA_DIR when set, else the platform's application
// data folder. Every store of the game keeps its files here.
#include <QString>

namespace user_data {

// The folder, created readable by the user only (0700) when missing. Never empty.
QString folder();

// A file inside the folder. `name` must be a plain relative name (no "..", no leading "/").
QString path(const QString& name);

}  // namespace user_data
