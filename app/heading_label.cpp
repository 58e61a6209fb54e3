/*
 * Switches a label between ordinary behaviour and a trimmed mode, in which one flag changes the
 * size policy, the minimum size and the painting together, so the layout may squeeze it and the
 * drawing follows.
 */
#include "app/heading_label.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

heading_label::heading_label(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
}

void heading_label::set_trimmed(bool on) {
  trimmed_ = on;
  // Ignored stops the full text width from holding the layout open; without it the label would ask
  // for its whole length.
  setSizePolicy(on ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Preferred);
  updateGeometry();
  update();
}

QString heading_label::shown_text() const {
  if (!trimmed_) return text();
  return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, contentsRect().width()));
}

QSize heading_label::minimumSizeHint() const {
  if (!trimmed_) return QLabel::minimumSizeHint();
  // Leaves room for the ellipsis plus 4 pixels, keeping the ordinary height.
  return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")) + 4,
               QLabel::minimumSizeHint().height());
}

void heading_label::paintEvent(QPaintEvent* event) {
  if (!trimmed_) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  style()->drawItemText(&painter, contentsRect(), int(alignment() | Qt::TextSingleLine),
                        option.palette, isEnabled(), shown_text(), foregroundRole());
}
