#include "app/side_panel.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "app/ui_theme.h"

side_panel::side_panel(QWidget* parent) : QFrame(parent) {
  setObjectName("Sidebar");
  ui_theme::make_panel(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("PanelScroll");
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setFrameShape(QFrame::NoFrame);
  // The panel's own box shows through the scrolling area.
  scroll_->setStyleSheet(
      "QScrollArea, QScrollArea > QWidget > QWidget#Panel { background: transparent; }");
  scroll_->viewport()->setAutoFillBackground(false);
  column_ = new QWidget;
  column_->setObjectName("Panel");
  column_layout_ = new QVBoxLayout(column_);
  column_layout_->setContentsMargins(0, 0, 4, 0);
  column_layout_->setSpacing(COLUMN_SPACING);
  column_layout_->setAlignment(Qt::AlignTop);
  scroll_->setWidget(column_);
  layout->addWidget(scroll_);
}
