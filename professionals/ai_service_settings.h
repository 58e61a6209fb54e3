#pragma once
// ai_service_settings: the fixed facts of the maker's AI web service that the game is built
// with: its https origin, the bare domain named in messages, and the forms of its two
// credentials. All are settings of the build (the top CMakeLists.txt), never read at run time.
//
// Credential forms:
//   account key  the 8-character account-key prefix (matched with its case) followed by 48
//                hexadecimal digits in either case: 56 characters; typed by the player
//   guest token  the 3-character guest-token prefix followed by 64 hexadecimal digits: 67
//                characters; made by the game from 32 strong random bytes
#include <QString>

class ai_service_settings {
 public:
  ai_service_settings() = delete;

  static constexpr int ACCOUNT_KEY_DIGITS = 48;
  static constexpr int GUEST_TOKEN_DIGITS = 64;

  // "https://host" (no path, no trailing slash).
  static QString origin();
  // The origin's host without a leading "www.", as the player would type it.
  static QString bare_domain();
  static QString account_key_prefix();
  static QString guest_token_prefix();

  // True for a whole text of exactly that form.
  static bool is_account_key(const QString& text);
  static bool is_guest_token(const QString& text);
  // True when `count` characters from `from` are all hexadecimal digits (either case).
  static bool hex_run(const QString& text, qsizetype from, qsizetype count);
};
