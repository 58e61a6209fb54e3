#include "engine/ui/wrapping_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

#include "engine/ui/text_wrap.h"

wrapping_button::wrapping_button(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  // May be narrower than its one-line label (it then grows in height instead).
  QSizePolicy policy = sizePolicy();
  policy.setHorizontalPolicy(QSizePolicy::Preferred);
  policy.setVerticalPolicy(QSizePolicy::Minimum);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

QSize wrapping_button::size_for(const QString& label) const {
  // As QPushButton sizes itself, for any label.
  QStyleOptionButton opt;
  initStyleOption(&opt);
  int w = 0, h = 0;
  if (!icon().isNull()) {
    w += opt.iconSize.width() + 4;
    h = std::max(h, opt.iconSize.height());
  }
  const QSize text = fontMetrics().size(Qt::TextShowMnemonic, label.isEmpty() ? "XXXX" : label);
  w += text.width();
  h = std::max(h, text.height());
  opt.rect.setSize(QSize(w, h));
  if (menu()) w += style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, this);
  return style()->sizeFromContents(QStyle::CT_PushButton, &opt, QSize(w, h), this);
}

QString wrapping_button::shown_text(int width) const {
  return text_wrap::fit(fontMetrics(), text(), sizeHint().width(), width);
}

QSize wrapping_button::minimumSizeHint() const {
  // Measured from the size hint, which layouts place the one-line control at.
  const QSize one_line = sizeHint();
  return QSize(text_wrap::narrowest(fontMetrics(), text(), one_line.width()), one_line.height());
}

int wrapping_button::heightForWidth(int width) const {
  // The one-line height of the size hint, plus what the extra lines add.
  const int extra = size_for(shown_text(width)).height() - size_for(text()).height();
  return std::max(sizeHint().height() + extra, minimumHeight());
}

void wrapping_button::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  opt.text = shown_text(width());
  painter.drawControl(QStyle::CE_PushButton, opt);
}
