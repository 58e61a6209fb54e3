/*
 * Gives callers one set of operations for two kinds of dialog. Where the kinds differ, a cast to
 * modal_dialog is tried first and the call forwarded; otherwise the QDialog or plain widget route
 * is taken. ok_button() and is_confirmation() rest on own_buttons(), and popup_fitted() rests on
 * the sized popup_centered(), which for a QDialog ends in the unsized one. A null dialog falls
 * through the casts and yields no buttons, no connection and no popup.
 */
#include "app/ui_dialog_access.h"

#include "engine/ui/modal_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>

namespace {

// Calls its work whenever the watched dialog is about to be shown.
class show_watcher : public QObject {
public:
  // The watcher is a child of the dialog it watches, so it is deleted along with it.
  show_watcher(QWidget* dialog, QObject* context, std::function<void()> work)
      : QObject(dialog), context_(context), work_(std::move(work)) {
    dialog->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // An event filter runs before the dialog handles the event, so the work is done ahead of the
    // dialog's own show handling. Once the context is destroyed, the QPointer is null and nothing
    // is called.
    if (event->type() == QEvent::Show && watched == parent() && context_ && work_) work_();
    // Returning false lets the event go on to the dialog.
    return false;
  }

private:
  QPointer<QObject> context_;
  std::function<void()> work_;
};

}  // namespace

namespace ui_dialog_access {

bool is_modal_dialog(const QObject* element) {
  return qobject_cast<const QDialog*>(element) || qobject_cast<const modal_dialog*>(element);
}

QList<QAbstractButton*> own_buttons(QWidget* dialog) {
  QList<QAbstractButton*> out;
  if (auto* d = qobject_cast<modal_dialog*>(dialog)) {
    for (QPushButton* b : d->own_buttons()) out << b;
    return out;
  }
  if (!is_modal_dialog(dialog)) return out;
  for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
    // findChildren() searches the whole tree; a dialog nested inside is a window of its own, so
    // window() tells its boxes apart.
    if (box->window() != dialog) continue;
    out += box->buttons();
  }
  return out;
}

QAbstractButton* ok_button(QWidget* dialog) {
  if (auto* d = qobject_cast<modal_dialog*>(dialog)) return d->ok_button();
  const QList<QAbstractButton*> buttons = own_buttons(dialog);
  for (QAbstractButton* b : buttons) {
    auto* box = qobject_cast<QDialogButtonBox*>(b->parentWidget());
    if (box && box->buttonRole(b) == QDialogButtonBox::AcceptRole) return b;
  }
  // A lone Close button has the reject role but still counts as OK; Cancel beside Help gives null.
  return buttons.size() == 1 ? buttons.front() : nullptr;
}

bool is_confirmation(QWidget* dialog) { return own_buttons(dialog).size() >= 2; }

void on_confirmed(QWidget* dialog, QObject* context, std::function<void()> work) {
  if (auto* d = qobject_cast<modal_dialog*>(dialog)) {
    QObject::connect(d, &modal_dialog::confirmed, context, std::move(work));
    return;
  }
  if (auto* d = qobject_cast<QDialog*>(dialog)) QObject::connect(d, &QDialog::accepted, context, std::move(work));
}

void on_cancelled(QWidget* dialog, QObject* context, std::function<void()> work) {
  if (auto* d = qobject_cast<modal_dialog*>(dialog)) {
    QObject::connect(d, &modal_dialog::cancelled, context, std::move(work));
    return;
  }
  if (auto* d = qobject_cast<QDialog*>(dialog)) QObject::connect(d, &QDialog::rejected, context, std::move(work));
}

void on_about_to_popup(QWidget* dialog, QObject* context, std::function<void()> work) {
  if (auto* d = qobject_cast<modal_dialog*>(dialog)) {
    QObject::connect(d, &modal_dialog::about_to_popup, context, std::move(work));
    return;
  }
  // QDialog has no signal for this moment, so an event filter provides the notice.
  if (is_modal_dialog(dialog)) new show_watcher(dialog, context, std::move(work));
}

bool is_open(const QWidget* dialog) { return dialog && dialog->isVisible(); }

void hide_dialog(QWidget* dialog) {
  if (auto* d = qobject_cast<modal_dialog*>(dialog)) {
    d->hide_dialog();
    return;
  }
  if (dialog) dialog->hide();
}

void popup_centered(QWidget* dialog) {
  if (!dialog) return;
  if (auto* d = qobject_cast<modal_dialog*>(dialog)) {
    d->popup_centered();
    return;
  }
  QRect area;
  if (QWidget* owner = dialog->parentWidget()) {
    // The owner may be a small widget, so its whole window is used, in global coordinates because
    // a QDialog is positioned on the screen.
    QWidget* w = owner->window();
    area = QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
  } else if (QScreen* s = QGuiApplication::primaryScreen()) {
    area = s->availableGeometry();
  }
  const QSize size = dialog->size();
  // For a window of 800 x 600 at (100, 100) the centre is (499, 399), so a 200 x 100 dialog goes
  // to (399, 349). With neither owner nor screen the area stays invalid and the dialog is not
  // moved.
  if (area.isValid()) dialog->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
  dialog->show();
  dialog->raise();
}

void popup_centered(QWidget* dialog, QSize size) {
  if (!dialog) return;
  const QSize box = size.expandedTo(QSize(1, 1));
  if (auto* d = qobject_cast<modal_dialog*>(dialog)) {
    d->popup_centered(box);
    return;
  }
  // Resizing comes first, because the other overload centres by the current size.
  dialog->resize(box);
  popup_centered(dialog);
}

void popup_fitted(QWidget* dialog, QSize size, QSize room) {
  // The dialog is shown before it is measured, since viewport heights mean something only once it
  // is laid out.
  popup_centered(dialog, size);
  if (!dialog || !dialog->isVisible()) return;
  // Runs a pending layout now instead of in a later event loop pass.
  if (QLayout* layout = dialog->layout()) layout->activate();
  // What is laid out now shows how much its content lacks: a scrolling column counts whole,
  // wrapped text as tall as it needs at this width.
  int lacking = 0;
  // A viewport of 200 pixels over content that wants 320 adds 120; several visible scroll areas
  // add up.
  for (const QScrollArea* scroll : dialog->findChildren<const QScrollArea*>())
    if (scroll->widget() && scroll->isVisible())
      lacking += std::max(0, scroll->widget()->sizeHint().height() - scroll->viewport()->height());
  // The larger of the two shortages is taken, not their sum, so the same missing space is not
  // counted twice.
  if (dialog->hasHeightForWidth())
    lacking = std::max(lacking, dialog->heightForWidth(dialog->width()) - dialog->height());
  // With room for 500, a height of 450 and 120 lacking, the result is min(500, 570) = 500. The
  // second popup centres the dialog again at its new height and happens only when it grows.
  const int height = std::min(room.height(), dialog->height() + lacking);
  if (height > dialog->height()) popup_centered(dialog, QSize(dialog->width(), height));
}

}  // namespace ui_dialog_access
