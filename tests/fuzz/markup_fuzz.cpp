// The markup converter (notes, explanations, replies) on any text.
// Properties: the rich text holds only the converter's own tags, properly nested, inside the
// one block: <b>, <span style="font-size:Npx;"> with N in 1..200, and <a href="..."> whose
// target is an allowed link; everything else is escaped text, so no "<", ">" or quote of the
// input survives. Plain text converts to the block with escaped text only.
#include <QList>

#include "engine/ui/markup_text.h"
#include "fuzz_target.h"

namespace {

const QString OPEN_BLOCK = QStringLiteral("<div style=\"white-space: pre-wrap;\">");
const QString CLOSE_BLOCK = QStringLiteral("</div>");

// Text between tags: only the escapes toHtmlEscaped makes, no markup characters.
void check_text(QStringView text) {
  FUZZ_REQUIRE(!text.contains(QLatin1Char('>')) && !text.contains(QLatin1Char('"')));
  for (qsizetype i = text.indexOf(QLatin1Char('&')); i >= 0; i = text.indexOf(QLatin1Char('&'), i + 1)) {
    const QStringView rest = text.mid(i);
    FUZZ_REQUIRE(rest.startsWith(u"&amp;") || rest.startsWith(u"&lt;") ||
                 rest.startsWith(u"&gt;") || rest.startsWith(u"&quot;"));
  }
}

QString unescaped(const QString& attribute) {
  QString s = attribute;
  s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return s;
}

// The length of `head` + what follows up to and including `tail` at the start of `text`, with
// what lies between in *inside (holding no quote or angle bracket); 0 when `text` does not
// start so.
qsizetype tag_with_value(QStringView text, QStringView head, QStringView tail, QString* inside) {
  if (!text.startsWith(head)) return 0;
  const qsizetype end = text.indexOf(tail, head.size());
  if (end < 0) return 0;
  const QStringView value = text.mid(head.size(), end - head.size());
  if (value.contains(QLatin1Char('"')) || value.contains(QLatin1Char('<')) ||
      value.contains(QLatin1Char('>')))
    return 0;
  *inside = value.toString();
  return end + tail.size();
}

void check_rich_text(const QString& html) {
  FUZZ_REQUIRE(html.startsWith(OPEN_BLOCK) && html.endsWith(CLOSE_BLOCK));
  const QStringView body =
      QStringView(html).mid(OPEN_BLOCK.size(), html.size() - OPEN_BLOCK.size() - CLOSE_BLOCK.size());
  QList<QString> open;  // closing tags expected, innermost last
  qsizetype i = 0;
  while (i < body.size()) {
    const qsizetype lt = body.indexOf(QLatin1Char('<'), i);
    check_text(body.mid(i, (lt < 0 ? body.size() : lt) - i));
    if (lt < 0) break;
    const QStringView rest = body.mid(lt);
    qsizetype length = 0;
    QString value;
    if (rest.startsWith(u"<b>")) {
      open << QStringLiteral("</b>");
      length = 3;
    } else if ((length = tag_with_value(rest, u"<span style=\"font-size:", u"px;\">", &value))) {
      bool number = false;
      const int size = value.toInt(&number);
      FUZZ_REQUIRE(number && size >= markup_text::MIN_FONT_SIZE && size <= markup_text::MAX_FONT_SIZE);
      open << QStringLiteral("</span>");
    } else if ((length = tag_with_value(rest, u"<a href=\"", u"\">", &value))) {
      FUZZ_REQUIRE(markup_text::is_allowed_link(unescaped(value)));
      open << QStringLiteral("</a>");
    } else {
      FUZZ_REQUIRE_WHY(!open.isEmpty() && rest.startsWith(open.last()), rest.left(40).toString());
      length = open.takeLast().size();
    }
    i = lt + length;
  }
  FUZZ_REQUIRE(open.isEmpty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  check_rich_text(markup_text::to_rich_text(text));
  const QString plain = markup_text::plain_to_rich_text(text);
  FUZZ_REQUIRE(plain.startsWith(OPEN_BLOCK) && plain.endsWith(CLOSE_BLOCK));
  check_text(QStringView(plain).mid(OPEN_BLOCK.size(),
                                    plain.size() - OPEN_BLOCK.size() - CLOSE_BLOCK.size()));
  FUZZ_REQUIRE(!QStringView(plain).mid(OPEN_BLOCK.size()).chopped(CLOSE_BLOCK.size()).contains(QLatin1Char('<')));
  return 0;
}
