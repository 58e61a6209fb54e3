#pragma once
// A modal dialog with OK and Cancel: `confirmed` when OK closes it, `cancelled` when Cancel,
// Escape or `cancel()` does.
#include "engine/ui/modal_dialog.h"

class confirmation_dialog : public modal_dialog {
  Q_OBJECT

 public:
  explicit confirmation_dialog(QWidget* host, const QString& title = QString());

  QPushButton* cancel_button() const { return cancel_; }

 private:
  QPushButton* cancel_ = nullptr;
};
