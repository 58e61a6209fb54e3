#include "engine/ui/scroll_column.h"

#include <QVBoxLayout>

scroll_column::scroll_column(int spacing, QWidget* parent) : QScrollArea(parent) {
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column_ = new QWidget;
  column_->setObjectName("ScrollColumn");
  column_layout_ = new QVBoxLayout(column_);
  column_layout_->setContentsMargins(0, 0, 0, 0);
  column_layout_->setSpacing(spacing);
  // Neither the area nor its column paints a ground of its own.
  setStyleSheet("QScrollArea, QWidget#ScrollColumn { background: transparent; }");
  viewport()->setAutoFillBackground(false);
  setWidget(column_);
}
