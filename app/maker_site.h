#pragma once
// The maker's web site: its secure origin (scheme and host, no path), shared by the release
// catalogue, the apps page, trusted download links, the account pages and the AI service.
//
// The origin is fixed when the game is built (VANTOREL_WEB_ORIGIN in the top CMakeLists.txt,
// checked there to be an https origin) and never read from files or replies.
#include <QString>

namespace maker_site {

// "https://host" (an optional port, no trailing "/").
QString origin();
// The origin followed by `path` (which should begin with "/").
QString url(const QString& path);

}  // namespace maker_site
