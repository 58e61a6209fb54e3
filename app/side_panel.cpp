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
  scroll_->viewport()->setAutoFillBackground(false);
  // The column sits at the top of what scrolls, at the height its content needs for the
  // panel's width (wrapped texts included); the room left below it stays empty.
  auto* page = new QWidget;
  page->setObjectName("PanelPage");
  auto* page_layout = new QVBoxLayout(page);
  page_layout->setContentsMargins(0, 0, 4, 0);
  page_layout->setSpacing(0);
  column_ = new QWidget(page);
  column_->setObjectName("Panel");
  column_layout_ = new QVBoxLayout(column_);
  column_layout_->setContentsMargins(0, 0, 0, 0);
  column_layout_->setSpacing(COLUMN_SPACING);
  page_layout->addWidget(column_);
  page_layout->addStretch(1);
  scroll_->setWidget(page);
  layout->addWidget(scroll_);
}
