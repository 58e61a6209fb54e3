#pragma once
// The maker's web site: its secure origin (scheme and host, no path), shared by the release
// catalogue, the apps page, trusted download links, the account pages and the AI service.
//
// The origin is fixed when the game is built (VANTOREL_WEB_ORIGIN in the top CMakeLists.txt,
// checked there to be an https origin) and never read from files or replies.
#include <QString>

namespace maker_site {

// The account pages, reached through the site's game entry (see page_url).
inline constexpr const char* ACCOUNT_KEYS_PATH = "/ai_access_keys";
inline constexpr const char* CREDITS_PATH = "/ai-credits/checkout";
inline constexpr const char* GAME_ENTRY = "/account/game-access?destination=";

// "https://host" (an optional port, no trailing "/").
QString origin();
// The origin followed by `path` (which should begin with "/").
QString url(const QString& path);

// The address of one of the maker's pages on `origin`: the two account pages become the game
// entry followed by their percent-encoded path ("/account/game-access?destination=%2Fai_access_keys");
// any other path is used as it is, percent-encoded but for its separators. A path must begin
// with "/", so that nothing it holds can reach into the origin's host or port; "" for any other
// path, and for one whose address would not stay on the origin's host.
QString page_url(const QString& origin, const QString& path);

}  // namespace maker_site
