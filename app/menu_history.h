#pragma once
// The Back chain between nested dialogs.
//
// A dialog opened from another through open() shows a "Back" button (its own OK button,
// relabelled) that reopens the dialog it came from. The chain lives only in the dialogs' marks:
// `menu_navigation` (the dialog is configured) and `previous_menu` (a weak link to the dialog
// Back reopens), so freeing a dialog breaks the chain silently.
//
//   menu_history::open(guide, library, [&] { fill_library(); library->show(); });
//
// Rules the caller can rely on:
// - A configured dialog's OK button is hidden unless the dialog was opened from another.
// - Back (OK) closes the dialog and, once the current event has been handled, reopens the
//   earlier dialog centred at its own current size; the earlier dialog shows its own Back
//   button again when it too was opened from another.
// - Closing a dialog of a chain any other way (Escape, close control) dissolves the whole chain
//   back to its root; nothing reopens.
// - When the earlier dialog was freed meanwhile, Back just closes.
#include <QWidget>
#include <functional>

class menu_history {
public:
  // Makes `dialog` take part in the Back chain (once; later calls do nothing).
  static void configure(QWidget* dialog);
  // Hides `parent`, links `child` back to it, shows the child's "Back" button and calls
  // `show_page`, which fills and pops up `child`.
  static void open(QWidget* parent, QWidget* child, const std::function<void()>& show_page);
  // Cuts the chain from `dialog` back to its root.
  static void clear_history(QWidget* dialog);
  // Reopens the dialog that `dialog` came from; does nothing while `dialog` is still shown.
  static void go_back(QWidget* dialog);
};
