#pragma once
// Word wrapping for widgets that draw one line of text by themselves (buttons, check boxes).
//
//   text_wrap::wrap(fm, "Apply && reset [Alt+Shift+C]", 120)  ->  "Apply && reset\n[Alt+Shift+C]"
//
// Lines break at blanks only; a word wider than the width keeps a line of its own. Existing
// line breaks are kept. Widths are measured as the text is drawn with mnemonics shown, so a
// doubled "&&" counts as the one "&" the player sees.
#include <QFontMetrics>
#include <QString>

namespace text_wrap {

// `text` with line breaks put in so that no line is wider than `width` pixels where a blank
// allows it.
QString wrap(const QFontMetrics& metrics, const QString& text, int width);

// The width of the widest word (the narrowest the text can be wrapped to).
int widest_word(const QFontMetrics& metrics, const QString& text);

// The drawn width of one line.
int line_width(const QFontMetrics& metrics, const QString& line);

// For a control whose one-line size around `label` is `one_line_width` pixels (text plus its
// frame, padding and icon): the label wrapped to fit the control at `width`, and the
// narrowest width the control can take.
QString fit(const QFontMetrics& metrics, const QString& label, int one_line_width, int width);
int narrowest(const QFontMetrics& metrics, const QString& label, int one_line_width);

}  // namespace text_wrap
