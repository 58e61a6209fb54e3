#include "app/telemetry_box.h"

#include <QVBoxLayout>

#include "app/ui_theme.h"

telemetry_box::telemetry_box(QWidget* parent) : QFrame(parent) {
  setObjectName("Telemetry");
  ui_theme::make_panel(this);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 10, 14, 10);
  column_ = new QWidget(this);
  column_->setObjectName("ReadoutBox");
  column_->setAttribute(Qt::WA_TransparentForMouseEvents);
  column_layout_ = new QVBoxLayout(column_);
  column_layout_->setContentsMargins(0, 0, 0, 0);
  column_layout_->setSpacing(4);
  layout->addWidget(column_);
}

int telemetry_box::height_for(int width) const {
  // Each line is asked directly: a layout's cached height-for-width lags one frame behind a
  // text that just changed.
  const ui_theme::style_box frame = ui_theme::box(QColor(), QColor());
  const int frame_x = frame.margin_left + frame.margin_right + frame.border_left + frame.border_right;
  const int frame_y = frame.margin_top + frame.margin_bottom + frame.border_top + frame.border_bottom;
  const QMargins outer = layout()->contentsMargins();
  const int inner_width = width - frame_x - outer.left() - outer.right();
  int content_height = outer.top() + outer.bottom();
  int shown = 0;
  for (QWidget* line : column_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (line->isHidden()) continue;
    content_height += line->hasHeightForWidth() ? line->heightForWidth(inner_width)
                                                : line->sizeHint().height();
    ++shown;
  }
  if (shown > 1) content_height += column_layout_->spacing() * (shown - 1);
  return content_height + frame_y;
}
