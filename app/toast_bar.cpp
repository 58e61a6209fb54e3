/*
 * Wraps an existing label in a mouse-transparent panel and tells how tall that panel must be for a
 * given width.
 */
#include "app/toast_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>

#include "app/ui_theme.h"

toast_bar::toast_bar(QLabel* toast, QWidget* parent) : QFrame(parent), toast_(toast) {
  setObjectName("BottomBar");
  ui_theme::make_panel(this);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(16, 6, 16, 6);
  toast_->setParent(this);
  toast_->setObjectName("Toast");
  toast_->setWordWrap(true);
  toast_->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(toast_, 1);
}

int toast_bar::height_for(int width) const {
  // Word wrap makes the layout's height depend on its width; the size hint serves only as the
  // fallback.
  return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
}
