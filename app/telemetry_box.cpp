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
