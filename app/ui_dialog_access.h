#pragma once
// What the UI conventions need of a modal dialog, in one place.
//
// A modal dialog is the engine's in-window modal_dialog (which answers for itself) or a QDialog.
// A QDialog's own buttons are those of its QDialogButtonBox (not those
// of dialogs nested inside it). Its OK button is the first button with the accept role, or its
// only button when it has just one. A dialog with two or more own buttons is a confirmation
// dialog. The notices: `confirmed` is QDialog::accepted (OK closed it), `cancelled` is
// QDialog::rejected (Escape, the window's close control, a Cancel button), `about to pop up` is
// the dialog's show event. Hiding it with hide_dialog() gives no notice.
#include <QAbstractButton>
#include <QList>
#include <QObject>
#include <QWidget>
#include <functional>

namespace ui_dialog_access {

bool is_modal_dialog(const QObject* element);

QList<QAbstractButton*> own_buttons(QWidget* dialog);
QAbstractButton* ok_button(QWidget* dialog);
bool is_confirmation(QWidget* dialog);

// Calls `work` on each notice while `context` lives.
void on_confirmed(QWidget* dialog, QObject* context, std::function<void()> work);
void on_cancelled(QWidget* dialog, QObject* context, std::function<void()> work);
void on_about_to_popup(QWidget* dialog, QObject* context, std::function<void()> work);

bool is_open(const QWidget* dialog);
void hide_dialog(QWidget* dialog);
// Shows the dialog at its current size, centred over the window it belongs to (or the screen).
void popup_centered(QWidget* dialog);
// The same at `size` (at least 1 x 1).
void popup_centered(QWidget* dialog, QSize size);
// Pops the dialog up centred at `size`, then taller where its content lacks room (a scrolling
// column shown whole, wrapped text as tall as it needs), never taller than `room`.
void popup_fitted(QWidget* dialog, QSize size, QSize room);

}  // namespace ui_dialog_access
