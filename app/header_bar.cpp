#include "app/header_bar.h"

#include <QHBoxLayout>
#include <QResizeEvent>

#include "app/flow_layout.h"
#include "app/ui_theme.h"

header_bar::header_bar(QWidget* parent) : QFrame(parent) {
  setObjectName("HeaderBar");
  ui_theme::make_panel(this);
  layout_ = new QHBoxLayout(this);
  layout_->setContentsMargins(12, 8, 12, 8);
  layout_->setSpacing(10);
  row_ = new QWidget(this);
  row_->setObjectName(ROW_NAME);
  row_layout_ = new flow_layout(row_, 10);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  row_->setSizePolicy(policy);
  layout_->addWidget(row_, 1);
}

void header_bar::add_to_row(QWidget* widget) {
  widget->setParent(row_);
  row_layout_->addWidget(widget);
}

void header_bar::add_trailing(QWidget* widget) {
  layout_->addWidget(widget, 0, Qt::AlignVCenter);
}

int header_bar::height_for(int width) const {
  // The layout works inside the bar's frame (its border and padding), which the total adds.
  if (layout_->hasHeightForWidth())
    return std::max(layout_->totalHeightForWidth(width), minimumSizeHint().height());
  return sizeHint().height();
}

bool header_bar::event(QEvent* event) {
  const bool handled = QFrame::event(event);
  // A child's size hint changed (the row asks its parent to lay out again).
  if (event->type() == QEvent::LayoutRequest) emit content_changed();
  return handled;
}

void header_bar::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  emit resized();
}
