#include "app/maker_site.h"

namespace maker_site {

QString origin() { return QStringLiteral(VANTOREL_WEB_ORIGIN); }

QString url(const QString& path) { return origin() + path; }

}  // namespace maker_site
