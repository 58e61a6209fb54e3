// Figures for the readers that take text from files and players, on hostile shapes as well as
// ordinary ones: the markup converter at growing sizes (its time must grow in step with the
// text, not with its square). Prints its figures and the load average; never fails.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

#include "engine/ui/markup_text.h"

namespace {

double ms_of(const QString& markup, int repeats) {
  QElapsedTimer t;
  t.start();
  qsizetype sink = 0;
  for (int r = 0; r < repeats; ++r) sink += markup_text::to_rich_text(markup).size();
  const double ms = double(t.nsecsElapsed()) / 1e6 / repeats;
  return sink > 0 ? ms : -1.0;
}

QString repeated(const QString& unit, qsizetype chars) {
  QString out;
  while (out.size() < chars) out += unit;
  out.truncate(chars);
  return out;
}

QString load_average() {
  QFile f(QStringLiteral("/proc/loadavg"));
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("unknown");
  return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::printf("load average: %s\n", qPrintable(load_average()));
  const struct {
    const char* label;
    QString unit;
  } shapes[] = {
      {"note text with tags",
       QStringLiteral("[b]Lift[/b] grows with [font_size=20]speed[/font_size] "
                      "squared; see [url=https://example.org/a]this[/url].\n")},
      {"[b] open tags", QStringLiteral("[b]")},
      {"[url] without an end", QStringLiteral("[url]")},
      {"[url=x] inside [b]", QStringLiteral("[b][url=https://example.org]")},
      {"brackets, no tags", QStringLiteral("[[[[x]]]]")},
  };
  for (const auto& s : shapes) {
    std::printf("markup %-22s", s.label);
    for (const qsizetype chars : {60000, 120000, 240000})
      std::printf("  %6lld chars %8.2f ms", static_cast<long long>(chars),
                  ms_of(repeated(s.unit, chars), 3));
    std::printf("\n");
  }
  return 0;
}
