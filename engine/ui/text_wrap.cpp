/*
 * Breaks text greedily, adding words to a line while its measured width still fits. fit() and
 * narrowest() first work out the control's frame from its one-line size, then use wrap() and
 * widest_word() for the label alone.
 */
#include "engine/ui/text_wrap.h"

#include <QStringList>
#include <algorithm>

namespace text_wrap {

int line_width(const QFontMetrics& metrics, const QString& line) {
  return metrics.size(Qt::TextShowMnemonic | Qt::TextSingleLine, line).width();
}

int widest_word(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split('\n'))
    for (const QString& word : line.split(' ', Qt::SkipEmptyParts))
      widest = std::max(widest, line_width(metrics, word));
  return widest;
}

QString wrap(const QFontMetrics& metrics, const QString& text, int width) {
  QStringList out;
  for (const QString& paragraph : text.split('\n')) {
    QString line;
    for (const QString& word : paragraph.split(' ', Qt::SkipEmptyParts)) {
      const QString longer = line.isEmpty() ? word : line + ' ' + word;
      if (!line.isEmpty() && line_width(metrics, longer) > width) {
        out << line;
        line = word;
      } else {
        line = longer;
      }
    }
    // This also runs for a paragraph without words, which keeps empty lines; runs of blanks shrink
    // to one.
    out << line;
  }
  return out.join('\n');
}

QString fit(const QFontMetrics& metrics, const QString& label, int one_line_width, int width) {
  // With a label 80 wide in a control of 110 the frame is 30, so a control of 100 wraps its label
  // at 70.
  const int frame = one_line_width - line_width(metrics, label);
  return wrap(metrics, label, width - frame);
}

int narrowest(const QFontMetrics& metrics, const QString& label, int one_line_width) {
  const int frame = one_line_width - line_width(metrics, label);
  return frame + widest_word(metrics, label);
}

}  // namespace text_wrap
