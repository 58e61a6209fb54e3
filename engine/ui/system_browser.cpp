/*
 * Trims the address, checks it with markup_text and only then hands it to the desktop, returning a
 * message at the first step that fails.
 */
#include "engine/ui/system_browser.h"

#include <QDesktopServices>
#include <QUrl>

#include "engine/ui/markup_text.h"

namespace system_browser {

QString open_url(const QString& address) {
  const QString trimmed = address.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("No address to open.");
  if (!markup_text::is_allowed_link(trimmed))
    return QStringLiteral("Only web addresses can be opened: ") + trimmed;
  // StrictMode keeps QUrl from repairing a malformed address.
  if (!QDesktopServices::openUrl(QUrl(trimmed, QUrl::StrictMode)))
    return QStringLiteral("The system browser could not be opened.");
  return QString();
}

}  // namespace system_browser
