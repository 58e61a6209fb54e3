#include "engine/ui/wrapping_check_box.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

#include "engine/ui/text_wrap.h"

wrapping_check_box::wrapping_check_box(const QString& text, QWidget* parent)
    : QCheckBox(text, parent) {
  // May be narrower than its one-line label (it then grows in height instead).
  QSizePolicy policy = sizePolicy();
  policy.setHorizontalPolicy(QSizePolicy::Preferred);
  policy.setVerticalPolicy(QSizePolicy::Minimum);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

QSize wrapping_check_box::size_for(const QString& label) const {
  // As QCheckBox sizes itself, for any label.
  QStyleOptionButton opt;
  initStyleOption(&opt);
  QSize text =
      style()->itemTextRect(fontMetrics(), QRect(), Qt::TextShowMnemonic, false, label).size();
  if (!opt.icon.isNull())
    text = QSize(text.width() + opt.iconSize.width() + 4,
                 std::max(text.height(), opt.iconSize.height()));
  return style()->sizeFromContents(QStyle::CT_CheckBox, &opt, text, this);
}

QString wrapping_check_box::shown_text(int width) const {
  return text_wrap::fit(fontMetrics(), text(), sizeHint().width(), width);
}

QSize wrapping_check_box::minimumSizeHint() const {
  // Measured from the size hint, which layouts place the one-line control at.
  const QSize one_line = sizeHint();
  return QSize(text_wrap::narrowest(fontMetrics(), text(), one_line.width()), one_line.height());
}

int wrapping_check_box::heightForWidth(int width) const {
  // The one-line height of the size hint, plus what the extra lines add.
  const int extra = size_for(shown_text(width)).height() - size_for(text()).height();
  return std::max(sizeHint().height() + extra, minimumHeight());
}

void wrapping_check_box::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  opt.text = shown_text(width());
  painter.drawControl(QStyle::CE_CheckBox, opt);
}

bool wrapping_check_box::hitButton(const QPoint& position) const {
  return rect().contains(position);
}
