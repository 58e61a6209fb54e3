/*
 * Sizes a mouse-transparent panel and sets it in the corner of a given area. The constructor nests
 * a zero-margin column inside the panel's own layout; height_for() measures the lines in that
 * column, and place() calls it repeatedly to settle on a width.
 */
#include "app/telemetry_box.h"

#include <QVBoxLayout>
#include <algorithm>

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
  const QMargins frame = contentsMargins();
  const QMargins outer = layout()->contentsMargins();
  const int inner = width - frame.left() - frame.right() - outer.left() - outer.right();
  int content = 0;
  int shown = 0;
  for (QWidget* line : column_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    // isHidden() asks about the line itself and not its ancestors, so lines still count while the
    // whole box is hidden.
    if (line->isHidden()) continue;
    content += line->hasHeightForWidth() ? line->heightForWidth(inner) : line->sizeHint().height();
    ++shown;
  }
  if (shown > 1) content += column_layout_->spacing() * (shown - 1);
  return content + frame.top() + frame.bottom() + outer.top() + outer.bottom();
}

void telemetry_box::place(const QRect& area, int width, int widest) {
  width = std::min(width, area.width());
  widest = std::clamp(widest, width, area.width());
  int height = height_for(width);
  // With width 200 and widest 300, the widths tried are 200, 240, 280 and 300.
  while (height > area.height() && width < widest) {
    width = std::min(widest, width + 40);
    height = height_for(width);
  }
  height = std::min(height, area.height());
  // QRect::bottom() is top + height - 1, hence the + 1.
  setGeometry(area.left(), area.bottom() + 1 - height, width, height);
}
