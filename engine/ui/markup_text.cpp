#include "engine/ui/markup_text.h"

#include <QList>
#include <algorithm>
#include <QRegularExpression>
#include <QUrl>

namespace {

const QString OPEN_BLOCK = QStringLiteral("<div style=\"white-space: pre-wrap;\">");
const QString CLOSE_BLOCK = QStringLiteral("</div>");

enum class tag_kind { bold, font_size, link, dead_link };

struct open_tag {
  tag_kind kind;
};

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
  if (name == QLatin1String("url")) return open == tag_kind::link || open == tag_kind::dead_link;
  return open == kind_of(name, true);
}

}  // namespace

bool markup_text::is_allowed_link(const QString& target) {
  const QUrl url(target.trimmed(), QUrl::StrictMode);
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
    return !url.host().isEmpty();
  if (scheme == QLatin1String("mailto")) return url.path().contains(QLatin1Char('@'));
  return false;
}

QString markup_text::plain_to_rich_text(const QString& text) {
  return OPEN_BLOCK + text.toHtmlEscaped() + CLOSE_BLOCK;
}

QString markup_text::to_rich_text(const QString& markup) {
  static const QRegularExpression tag_re(
      QStringLiteral("\\G\\[(/?)(b|font_size|url)(?:=([^\\]\\[]*))?\\]"));
  QString out = OPEN_BLOCK;
  QList<open_tag> stack;
  QString text_run;
  auto flush = [&] {
    out += text_run.toHtmlEscaped();
    text_run.clear();
  };

  qsizetype i = 0;
  const qsizetype n = markup.size();
  while (i < n) {
    const QChar c = markup[i];
    if (c != QLatin1Char('[')) {
      text_run += c;
      ++i;
      continue;
    }
    const QRegularExpressionMatch m = tag_re.match(markup, i);
    if (!m.hasMatch()) {
      text_run += c;
      ++i;
      continue;
    }
    const bool closing = !m.captured(1).isEmpty();
    const QString name = m.captured(2);
    const bool has_param = m.capturedStart(3) >= 0;
    const QString param = m.captured(3);
    const qsizetype after = m.capturedEnd(0);
    bool taken = false;

    if (closing) {
      if (!has_param && !stack.isEmpty() && same_tag(stack.last().kind, name)) {
        flush();
        out += closing_html(stack.takeLast().kind);
        taken = true;
      }
    } else if (name == QLatin1String("b") && !has_param) {
      flush();
      out += QStringLiteral("<b>");
      stack.append({tag_kind::bold});
      taken = true;
    } else if (name == QLatin1String("font_size") && has_param) {
      bool ok = false;
      const int size = param.trimmed().toInt(&ok);
      if (ok && size >= MIN_FONT_SIZE && size <= MAX_FONT_SIZE) {
        flush();
        out += QStringLiteral("<span style=\"font-size:%1px;\">").arg(size);
        stack.append({tag_kind::font_size});
        taken = true;
      }
    } else if (name == QLatin1String("url")) {
      const bool inside_link = std::any_of(stack.cbegin(), stack.cend(), [](const open_tag& t) {
        return t.kind == tag_kind::link || t.kind == tag_kind::dead_link;
      });
      if (!inside_link && has_param) {
        flush();
        const QString target = param.trimmed();
        if (is_allowed_link(target)) {
          out += QStringLiteral("<a href=\"") + escaped_href(target) + QStringLiteral("\">");
          stack.append({tag_kind::link});
        } else {
          stack.append({tag_kind::dead_link});
        }
        taken = true;
      } else if (!inside_link) {
        // [url]address[/url]: the address is both the target and the visible text.
        const qsizetype end = markup.indexOf(QStringLiteral("[/url]"), after);
        if (end >= 0) {
          const QString target = markup.mid(after, end - after);
          flush();
          if (is_allowed_link(target.trimmed()))
            out += QStringLiteral("<a href=\"") + escaped_href(target.trimmed()) +
                   QStringLiteral("\">") + target.toHtmlEscaped() + QStringLiteral("</a>");
          else
            out += target.toHtmlEscaped();
          i = end + 6;
          continue;
        }
      }
    }
    if (taken) {
      i = after;
    } else {
      text_run += c;  // shown as typed
      ++i;
    }
  }
  flush();
  while (!stack.isEmpty()) out += closing_html(stack.takeLast().kind);
  out += CLOSE_BLOCK;
  return out;
}
