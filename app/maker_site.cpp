/*
 * Joins page paths to one compile-time web origin and returns an empty string for a page path that
 * would leave it. The address is assembled as text, then parsed strictly and compared with the
 * bare site's scheme, host and port.
 */
#include "app/maker_site.h"

#include <QUrl>

namespace maker_site {

QString origin() { return QStringLiteral(VANTOREL_WEB_ORIGIN); }

QString url(const QString& path) { return origin() + path; }

QString page_url(const QString& site, const QString& path) {
  if (!path.startsWith(QLatin1Char('/'))) return {};
  QString destination;
  if (path == QLatin1String(ACCOUNT_KEYS_PATH) || path == QLatin1String(CREDITS_PATH)) {
    // Without an exclusion list "/" is encoded too, so the path travels as a single query value.
    destination = QLatin1String(GAME_ENTRY) + QString::fromLatin1(QUrl::toPercentEncoding(path));
  } else {
    // Separators stay (a page may carry a query); spaces, controls, backslashes, "%" and "#"
    // are encoded.
    destination = QString::fromLatin1(QUrl::toPercentEncoding(path, "/:@!$&'()*+,;=?"));
  }
  const QString address = site + destination;
  const QUrl parsed(address, QUrl::StrictMode);
  const QUrl base(site, QUrl::StrictMode);
  if (!parsed.isValid() || !base.isValid() || parsed.host().isEmpty() ||
      parsed.scheme() != base.scheme() || parsed.host() != base.host() ||
      parsed.port() != base.port() || !parsed.userInfo().isEmpty())
    return {};
  return address;
}

}  // namespace maker_site
