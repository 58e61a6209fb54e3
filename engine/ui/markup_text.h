#pragma once
// The game's simple text markup, converted to Qt rich text.
//
// Tags (lower case):  [b]bold[/b]   [font_size=26]big[/font_size]
//                     [url]https://example.org/page[/url]   [url=https://example.org]text[/url]
// Everything else is text and is HTML-escaped, so "<b>" or "<img src=...>" typed into a note
// shows exactly as typed. Unknown tags, closing tags without their opening tag, font sizes
// outside 1..200 and an unterminated [url] are shown as typed; tags left open at the end are
// closed. Line breaks and runs of spaces are kept.
//
// Links: only http, https and mailto targets become links (with the address fully encoded);
// any other target (javascript:, file:, relative paths) keeps its text but is no link, so a
// click can never reach anything but a web page or a mail program.
#include <QString>

class markup_text {
 public:
  static constexpr int MIN_FONT_SIZE = 1;
  static constexpr int MAX_FONT_SIZE = 200;

  // The markup as a Qt rich-text (HTML subset) document fragment.
  static QString to_rich_text(const QString& markup);
  // Plain text as a rich-text fragment: everything escaped, line breaks kept.
  static QString plain_to_rich_text(const QString& text);
  // Whether a link target may be opened from markup (http, https, mailto with a host or
  // address).
  static bool is_allowed_link(const QString& target);
};
