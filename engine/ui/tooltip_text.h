#pragma once
// Tooltips from plain text. Qt shows a tooltip as rich text whenever it looks like markup, so a
// player's or a service's text could draw bold letters, pictures or links there. plain() makes
// a tooltip that always shows the text exactly as written (line breaks kept).
#include <QString>

namespace tooltip_text {

QString plain(const QString& text);

}  // namespace tooltip_text
