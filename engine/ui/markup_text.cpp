/*
 * Converts bracket markup to Qt rich text in one pass from left to right. `to_rich_text` gathers
 * ordinary characters in a run, lets `read_tag` examine a "[" it meets, and escapes the run before
 * it writes HTML of its own. A stack of open tags decides which closing tags count and what is
 * still to be closed at the end. An address becomes an href only after `is_allowed_link` accepts
 * it.
 */
#include "engine/ui/markup_text.h"

#include <QList>
#include <QStringView>
#include <QUrl>

namespace {

// Without pre-wrap, HTML would fold line breaks and runs of spaces into one space.
const QString OPEN_BLOCK = QStringLiteral("<div style=\"white-space: pre-wrap;\">");
const QString CLOSE_BLOCK = QStringLiteral("</div>");

// A `dead_link` is a [url=...] with a refused target: it writes no HTML, but stays on the stack so
// that its [/url] is consumed instead of shown.
enum class tag_kind { bold, font_size, link, dead_link };

struct open_tag {
  tag_kind kind;
};

// Encodes the address as a URL first and escapes it for HTML second, so a quote cannot end the
// attribute and the "&" in "a=1&b=2" is written as an entity.
QString escaped_href(const QString& target) {
  return QUrl(target, QUrl::StrictMode).toString(QUrl::FullyEncoded).toHtmlEscaped();
}

QString closing_html(tag_kind k) {
  switch (k) {
    case tag_kind::bold: return QStringLiteral("</b>");
    case tag_kind::font_size: return QStringLiteral("</span>");
    case tag_kind::link: return QStringLiteral("</a>");
    case tag_kind::dead_link: return QString();
  }
  return QString();
}

tag_kind kind_of(const QString& name, bool link_alive) {
  if (name == QLatin1String("b")) return tag_kind::bold;
  if (name == QLatin1String("font_size")) return tag_kind::font_size;
  return link_alive ? tag_kind::link : tag_kind::dead_link;
}

bool same_tag(tag_kind open, const QString& name) {
  // A closing tag does not tell whether its target was accepted, so "url" matches both link kinds.
  if (name == QLatin1String("url")) return open == tag_kind::link || open == tag_kind::dead_link;
  return open == kind_of(name, true);
}

bool is_link(tag_kind k) { return k == tag_kind::link || k == tag_kind::dead_link; }

// One tag at a "[": "[b]", "[/b]", "[font_size=...]", "[url]", "[url=...]" (a parameter holds
// no brackets). Read by hand rather than by a regular expression: each call looks at most up
// to the next bracket, so the whole conversion stays linear in the text.
struct tag {
  bool found = false;
  bool closing = false;
  QString name;
  bool has_param = false;
  QString param;
  qsizetype end = 0;  // just past the "]"
};

tag read_tag(const QString& text, qsizetype at) {
  // Names match as prefixes, and the check for "]" further down completes the test: "[bold]"
  // matches "b", then meets "o" and stays not found. No name here is a prefix of another, so their
  // order does not matter.
  static const QString NAMES[] = {QStringLiteral("font_size"), QStringLiteral("url"),
                                  QStringLiteral("b")};
  tag t;
  const qsizetype n = text.size();
  qsizetype i = at + 1;
  if (i < n && text[i] == QLatin1Char('/')) {
    t.closing = true;
    ++i;
  }
  for (const QString& name : NAMES) {
    if (QStringView(text).mid(i).startsWith(name)) {
      t.name = name;
      break;
    }
  }
  if (t.name.isEmpty()) return t;
  i += t.name.size();
  if (i < n && text[i] == QLatin1Char('=')) {
    const qsizetype start = ++i;
    while (i < n && text[i] != QLatin1Char(']') && text[i] != QLatin1Char('[')) ++i;
    // Set even for an empty parameter, so "[b=]" is not taken for "[b]".
    t.has_param = true;
    t.param = text.mid(start, i - start);
  }
  if (i >= n || text[i] != QLatin1Char(']')) return t;
  t.found = true;
  t.end = i + 1;
  return t;
}

}  // namespace

bool markup_text::is_allowed_link(const QString& target) {
  const QUrl url(target.trimmed(), QUrl::StrictMode);
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  // Web links need a host; a scheme followed by only a path is refused.
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
    return !url.host().isEmpty();
  if (scheme == QLatin1String("mailto")) return url.path().contains(QLatin1Char('@'));
  return false;
}

QString markup_text::plain_to_rich_text(const QString& text) {
  return OPEN_BLOCK + text.toHtmlEscaped() + CLOSE_BLOCK;
}

QString markup_text::to_rich_text(const QString& markup) {
  static const QString URL_END = QStringLiteral("[/url]");
  QString out = OPEN_BLOCK;
  QList<open_tag> stack;
  int open_links = 0;  // links on the stack
  QString text_run;
  auto flush = [&] {
    out += text_run.toHtmlEscaped();
    text_run.clear();
  };
  // Where the next "[/url]" at or after a position starts (n when there is none). Found once
  // and kept until the scan passes it, so many "[url]" tags do not search the text again each.
  const qsizetype n = markup.size();
  // -1 lies before every position, so the first call searches. Once the result is n, no later call
  // searches again.
  qsizetype url_end = -1;
  auto next_url_end = [&](qsizetype from) {
    if (url_end < from) {
      url_end = markup.indexOf(URL_END, from);
      if (url_end < 0) url_end = n;
    }
    return url_end;
  };

  qsizetype i = 0;
  while (i < n) {
    const QChar c = markup[i];
    if (c != QLatin1Char('[')) {
      text_run += c;
      ++i;
      continue;
    }
    const tag t = read_tag(markup, i);
    bool taken = false;
    if (!t.found) {
      // shown as typed
    } else if (t.closing) {
      // Only the innermost open tag can be closed. In "[b][font_size=20]x[/b]" the "[/b]" is shown
      // as typed, and both tags are closed at the end.
      if (!t.has_param && !stack.isEmpty() && same_tag(stack.last().kind, t.name)) {
        // The waiting text must be written before the tag's HTML, or it would land on the wrong
        // side of it.
        flush();
        const tag_kind k = stack.takeLast().kind;
        if (is_link(k)) --open_links;
        out += closing_html(k);
        taken = true;
      }
    } else if (t.name == QLatin1String("b") && !t.has_param) {
      flush();
      out += QStringLiteral("<b>");
      stack.append({tag_kind::bold});
      taken = true;
    } else if (t.name == QLatin1String("font_size") && t.has_param) {
      bool ok = false;
      const int size = t.param.trimmed().toInt(&ok);
      // 26 gives a 26px span; 0, 201 or a word leaves the tag as text.
      if (ok && size >= MIN_FONT_SIZE && size <= MAX_FONT_SIZE) {
        flush();
        out += QStringLiteral("<span style=\"font-size:%1px;\">").arg(size);
        stack.append({tag_kind::font_size});
        taken = true;
      }
    } else if (t.name == QLatin1String("url") && open_links == 0) {
      // Reached only while no link is open, since HTML links cannot nest; a [url] inside a link
      // stays visible text.
      if (t.has_param) {
        flush();
        const QString target = t.param.trimmed();
        if (is_allowed_link(target)) {
          out += QStringLiteral("<a href=\"") + escaped_href(target) + QStringLiteral("\">");
          stack.append({tag_kind::link});
        } else {
          stack.append({tag_kind::dead_link});
        }
        // Refused links count too, so the nesting rule and the decrement on closing hold for both
        // kinds.
        ++open_links;
        taken = true;
      } else if (const qsizetype end = next_url_end(t.end); end < n) {
        // [url]address[/url]: the address is both the target and the visible text.
        const QString target = markup.mid(t.end, end - t.end);
        flush();
        if (is_allowed_link(target.trimmed()))
          out += QStringLiteral("<a href=\"") + escaped_href(target.trimmed()) +
                 QStringLiteral("\">") + target.toHtmlEscaped() + QStringLiteral("</a>");
        else
          out += target.toHtmlEscaped();
        // Jumps past the closing tag, so tags inside the address are not interpreted:
        // "[url]a[b]c[/url]" shows "a[b]c".
        i = end + URL_END.size();
        continue;
      }
    }
    if (taken) {
      i = t.end;
    } else {
      text_run += c;  // shown as typed
      // Only the bracket is consumed, so a tag right behind it still works: "[x[b]" shows "[x" and
      // then starts bold.
      ++i;
    }
  }
  // Trailing text goes out before the closing tags, so it keeps the style of the tags still open.
  flush();
  while (!stack.isEmpty()) out += closing_html(stack.takeLast().kind);
  out += CLOSE_BLOCK;
  return out;
}
