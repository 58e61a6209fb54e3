/*
 * Turns square-bracket markup into Qt rich text and checks what a reader would see and could
 * click. Most tests render the result in a QTextDocument and read back its plain text or link
 * targets, so they don't depend on the exact HTML. A few look at the HTML itself, where a stray
 * tag would leave no trace in the rendered text. Known tags take effect, and everything else must
 * appear just as it was typed.
 */
#include <gtest/gtest.h>

#include <QTextDocument>
#include <QTextFragment>
#include <QTextBlock>

#include "engine/ui/markup_text.h"

namespace {

// What a reader sees: the rich text rendered by Qt, as plain text.
QString shown(const QString& markup) {
  // toPlainText undoes the escaping and gives ordinary spaces for non-breaking ones, so the result
  // can be compared directly with the typed text.
  QTextDocument doc;
  doc.setHtml(markup_text::to_rich_text(markup));
  return doc.toPlainText();
}

// Every link target of the rendered document.
QStringList links(const QString& markup) {
  QTextDocument doc;
  doc.setHtml(markup_text::to_rich_text(markup));
  QStringList out;
  // Walks each block and its fragments, the runs of text that share one format. A link split over
  // several fragments would be listed more than once, hence the removal of duplicates.
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isAnchor()) out << it.fragment().charFormat().anchorHref();
  out.removeDuplicates();
  return out;
}

TEST(markup_text, injected_html_is_shown_as_typed) {
  const char* cases[] = {
      "<b>not bold</b>",
      "<img src=\"file:///etc/passwd\">",
      "<a href=\"javascript:alert(1)\">x</a>",
      "a & b < c > d \" e ' f",
      "<script>alert(1)</script>",
      "&lt;already escaped&gt;",
  };
  // Text that already looks escaped must keep its entities in view: the & of "&lt;" is escaped
  // once more, so the reader sees "&lt;" and not "<".
  for (const char* c : cases) {
    EXPECT_EQ(shown(c), QString::fromUtf8(c)) << c;
    EXPECT_TRUE(links(c).isEmpty()) << c;
    EXPECT_FALSE(markup_text::to_rich_text(c).contains("<b>")) << c;
  }
  // Inside tags too: a link target cannot break out of its attribute.
  const QString html = markup_text::to_rich_text(
      "[url=https://example.org/\"><img src=x>]t[/url][b]<i>x</i>[/b]");
  // These look at the HTML because an image or italic tag that got through would not show in the
  // plain text. The quote in the target tries to end the attribute, and the <i> sits inside a
  // valid [b].
  EXPECT_FALSE(html.contains("<img"));
  EXPECT_FALSE(html.contains("<i>"));
}

TEST(markup_text, tags_become_rich_text) {
  const QString html = markup_text::to_rich_text(
      "[font_size=26]Heading[/font_size]\n\n[b]Model[/b] text\n[url=https://example.org/a?b=1&c=2]Source[/url]");
  EXPECT_TRUE(html.contains("<b>Model</b>"));
  EXPECT_TRUE(html.contains("font-size:26px"));
  EXPECT_EQ(shown("[font_size=26]Heading[/font_size]\n\n[b]Model[/b] text"),
            "Heading\n\nModel text");
  // The & between the query parts must survive the trip: escaped in the attribute, then decoded by
  // Qt, it gives the same address again.
  EXPECT_EQ(links("[url=https://example.org/a?b=1&c=2]Source[/url]"),
            QStringList{"https://example.org/a?b=1&c=2"});
  EXPECT_EQ(shown("[url=https://example.org/a]Source[/url]"), "Source");
  // Without a value the tag takes its content as the target, and the full stop after the closing
  // tag stays out of it.
  EXPECT_EQ(links("see [url]https://example.org/x[/url]."), QStringList{"https://example.org/x"});
  EXPECT_EQ(shown("see [url]https://example.org/x[/url]."), "see https://example.org/x.");
  EXPECT_EQ(links("[url=mailto:help@example.org]mail[/url]"),
            QStringList{"mailto:help@example.org"});

  QTextDocument doc;
  doc.setHtml(markup_text::to_rich_text("[b]bold[/b] plain"));
  // This is the first fragment of the first block. It holds just "bold", as the format changes
  // after it.
  EXPECT_EQ(doc.begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST(markup_text, odd_markup_is_shown_as_typed) {
  struct c {
    const char* in;
    const char* seen;
  } cases[] = {
      {"[i]x[/i]", "[i]x[/i]"},                          // unknown tag
      {"a [/b] b", "a [/b] b"},                           // closing without opening
      {"[font_size=0]x[/font_size]", "[font_size=0]x[/font_size]"},  // size out of range
      {"[font_size=abc]x", "[font_size=abc]x"},
      {"[b]open to the end", "open to the end"},         // closed at the end
      {"[url]https://example.org", "[url]https://example.org"},  // unterminated
      {"[b]x[/font_size][/b]", "x[/font_size]"},          // mismatched closing
      {"[ b ]", "[ b ]"},
      {"1 [ 2 ] 3  spaces   kept", "1 [ 2 ] 3  spaces   kept"},
  };
  // In "[b]x[/font_size][/b]" the [b] opens, [/font_size] matches no open tag and stays as text,
  // and [/b] closes the bold, which leaves "x[/font_size]". An open [b] is closed at the end, but
  // an open [url] stays literal.
  for (const auto& k : cases) EXPECT_EQ(shown(k.in), QString::fromUtf8(k.seen)) << k.in;
}

TEST(markup_text, only_web_and_mail_targets_become_links) {
  const char* refused[] = {"javascript:alert(1)", "file:///etc/passwd", "relative/page.html",
                           "vantorel://cheat",    "https://",           "mailto:nobody",
                           "data:text/html,<b>x</b>"};
  for (const char* t : refused) {
    EXPECT_FALSE(markup_text::is_allowed_link(t)) << t;
    // arg fills both places marked %1, so each target is tried as a tag value and as tag content.
    // When refused, the first form keeps its label and the second shows the target as text. The
    // "data:" entry also carries HTML that must come out as typed.
    const QString m = QStringLiteral("[url=%1]text[/url] and [url]%1[/url]").arg(t);
    EXPECT_TRUE(links(m).isEmpty()) << t;
    EXPECT_EQ(shown(m), QStringLiteral("text and %1").arg(t)) << t;
  }
  EXPECT_TRUE(markup_text::is_allowed_link("http://example.org"));
  // The scheme is accepted in capitals too.
  EXPECT_TRUE(markup_text::is_allowed_link("HTTPS://example.org/a#b"));
}

TEST(markup_text, plain_text_is_fully_escaped) {
  QTextDocument doc;
  const QString text = "[b]tags[/b] <b>and</b> html\nsecond line";
  doc.setHtml(markup_text::plain_to_rich_text(text));
  // Here even the known [b] tag stays as typed, and the newline must come back as a line break.
  EXPECT_EQ(doc.toPlainText(), text);
}

}  // namespace
