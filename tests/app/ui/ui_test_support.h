#pragma once
// Small fixtures shared by the interface-convention tests.
#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace ui_test {

// Runs everything queued for the end of the frame.
inline void end_frame() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
  }
}

// A modal dialog with one OK button (or OK and Cancel for a confirmation dialog).
inline QDialog* make_dialog(QWidget* owner, const QString& title, bool confirmation = false) {
  auto* d = new QDialog(owner);
  d->setWindowTitle(title);
  auto* layout = new QVBoxLayout(d);
  auto* box = new QDialogButtonBox(confirmation ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                                : QDialogButtonBox::Ok,
                                   d);
  QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
  layout->addWidget(box);
  return d;
}

inline QAbstractButton* ok_of(QDialog* d) {
  return d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

}  // namespace ui_test
