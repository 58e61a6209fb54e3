#include "engine/ui/tooltip_text.h"

namespace tooltip_text {

QString plain(const QString& text) {
  if (text.isEmpty()) return {};
  // Marked as rich text on purpose, with every character escaped: then nothing in it is markup.
  QString escaped = text.toHtmlEscaped();
  escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  return QStringLiteral("<qt>") + escaped + QStringLiteral("</qt>");
}

}  // namespace tooltip_text
