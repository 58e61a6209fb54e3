/*
 * Puts a Cancel button just before OK in the base dialog's row; a click calls `cancel()` directly.
 */
#include "engine/ui/confirmation_dialog.h"

#include <QHBoxLayout>

confirmation_dialog::confirmation_dialog(QWidget* host, const QString& title)
    : modal_dialog(host, title) {
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("cancel_button"));
  button_row()->insertWidget(button_row()->indexOf(ok_button()), cancel_);
  connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
}
