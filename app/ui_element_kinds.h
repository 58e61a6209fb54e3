#pragma once
// Which interface elements the access keys and the button decorations deal with, and the walk
// over the interface tree that finds them.
//
// Qt widgets stand for the toolkit's kinds as follows:
//   push-button kinds: QPushButton, QToolButton that shows text, QCheckBox, QRadioButton (the
//     option buttons of a group), and toggle switches (any class named toggle_switch);
//   check-like buttons (never given an icon): QCheckBox, QRadioButton, toggle switches;
//   picture-only buttons: QToolButton in the icon-only style; link buttons: QCommandLinkButton
//     (both passed over);
//   popup menus: QMenu.
#include <QAbstractButton>
#include <QList>
#include <QObject>

namespace ui_element_kinds {

// Every widget under `root` (not `root` itself), depth first, each element before its
// children, children in their order. Dialogs and menus parented under `root` are included with
// their own internal children.
QList<QWidget*> widgets_under(QObject* root);
// The buttons among widgets_under(root).
QList<QAbstractButton*> buttons_under(QObject* root);

bool is_push_button_kind(const QObject* element);
bool is_check_like(const QObject* element);
bool is_popup_menu(const QObject* element);

// True when the button sits in a vertical box layout or directly in a panel container.
bool in_vertical_box_or_panel(const QWidget* button);

}  // namespace ui_element_kinds
