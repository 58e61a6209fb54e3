/*
 * Keeps nested dialogs linked child to parent through marks on the dialogs themselves, so no
 * separate stack has to be kept in step. Opening a child hides its parent and stores the link;
 * confirming the child follows one link back, while cancelling cuts the links up to the root. Both
 * ways consume links through the same helper, which also hides the button.
 */
#include "app/menu_history.h"

#include <QAbstractButton>
#include <QPointer>

#include "app/ui_dialog_access.h"
#include "app/ui_frame_access.h"
#include "engine/ui/ui_marks.h"

namespace marks = ui_marks;

namespace {

void hide_ok(QWidget* dialog) {
  if (QAbstractButton* ok = ui_dialog_access::ok_button(dialog)) ok->hide();
}

// Removes the dialog's link and hides its Back button; returns the linked dialog, if alive.
QWidget* take_previous(QWidget* dialog) {
  // The link is read before it is removed, since the mark is the sole record of where Back leads.
  QObject* previous = marks::link(dialog, marks::PREVIOUS_MENU);
  marks::remove(dialog, marks::PREVIOUS_MENU);
  hide_ok(dialog);
  return qobject_cast<QWidget*>(previous);
}

}  // namespace

void menu_history::configure(QWidget* dialog) {
  if (!dialog || marks::has(dialog, marks::MENU_NAVIGATION)) return;
  marks::set(dialog, marks::MENU_NAVIGATION, true);
  hide_ok(dialog);
  // The callbacks hold a weak pointer, so a dialog freed before the deferred step arrives as null
  // and go_back returns.
  QPointer<QWidget> guard(dialog);
  ui_dialog_access::on_confirmed(dialog, dialog, [guard] {
    QWidget* d = guard.data();
    ui_frame_access::defer(d, [guard] { go_back(guard.data()); });
  });
  ui_dialog_access::on_cancelled(dialog, dialog, [guard] { clear_history(guard.data()); });
  // Visibility is decided again at each popup, because the same dialog may be opened from another
  // one time and directly the next.
  ui_dialog_access::on_about_to_popup(dialog, dialog, [guard] {
    if (!guard) return;
    if (QAbstractButton* ok = ui_dialog_access::ok_button(guard))
      ok->setVisible(marks::has(guard, marks::PREVIOUS_MENU));
  });
}

void menu_history::open(QWidget* parent, QWidget* child, const std::function<void()>& show_page) {
  if (!child) return;
  configure(parent);
  configure(child);
  if (parent) ui_dialog_access::hide_dialog(parent);
  marks::set_link(child, marks::PREVIOUS_MENU, parent);
  if (QAbstractButton* ok = ui_dialog_access::ok_button(child)) {
    ok->setText(QStringLiteral("Back"));
    marks::set(ok, marks::ACCESS_BASE_LABEL, QStringLiteral("Back"));
    marks::set(ok, marks::ACCESS_LAST_LABEL, QStringLiteral("Back"));
    ok->show();
  }
  if (show_page) show_page();
}

void menu_history::clear_history(QWidget* dialog) {
  // Walks the chain iteratively; the visited guard stops a chain that loops back on itself.
  QList<QWidget*> visited;
  while (dialog && !visited.contains(dialog)) {
    visited << dialog;
    dialog = take_previous(dialog);
  }
}

void menu_history::go_back(QWidget* dialog) {
  if (!dialog || ui_dialog_access::is_open(dialog)) return;
  // Just this dialog's link is consumed; the earlier dialog keeps its own, so its popup shows Back
  // again if it has one.
  QWidget* previous = take_previous(dialog);
  if (previous) ui_dialog_access::popup_centered(previous);
}
