#pragma once
// release_info: the About text ("About & licenses" in the settings).
//
//   const QString about = release_info::notice_text();
//
// Parts, joined with a blank line: the name and version; the publisher (maker, web address,
// where to find support); the privacy paragraph; the disclaimer about the models; the platform
// and its version; the platform's own licence notice; the credit files of our packaged assets;
// the credits of every component the game ships with (each: its name, then per credited piece
// its credit lines and "License: <id>"); and the full text of each licence those name.
//
// Credits and licence texts are packaged files (COMPONENTS lists them; see
// assets/licenses/components.cfg); a credit file that is missing is left out, and a licence
// whose text is missing is named with a sentence saying the text is not included. The text is
// plain text: the settings show it without markup.
#include <QString>
#include <QStringList>

class release_info {
 public:
  static const QString MAKER;             // "Quorvane"
  static const QString COMPONENTS;        // "assets/licenses/components.cfg"
  static const QString PLATFORM_LICENSE;  // "assets/licenses/platform.txt"
  static const QStringList CREDIT_FILES;  // our assets' credit texts, in order
  static const QString DISCLAIMER;
  static const QString MISSING_LICENSE;   // follows a licence's name when its text is missing

  // The whole About text.
  static QString notice_text();
  // The same as parts, in order (what notice_text joins).
  static QStringList notice_parts();
};
