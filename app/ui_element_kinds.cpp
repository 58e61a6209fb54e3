/*
 * Flattens a Qt object tree into lists and sorts elements into kinds by their run-time class. The
 * two list functions share one recursive walk; the tests look at one element at a time and answer
 * false for null.
 */
#include "app/ui_element_kinds.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "app/ui_theme.h"

namespace {

void collect(QObject* node, QList<QWidget*>& out) {
  for (QObject* c : node->children()) {
    // A widget's parent in Qt is itself a widget, so skipping layouts, timers and other plain
    // objects here loses no widget beneath them.
    if (!c->isWidgetType()) continue;
    out << static_cast<QWidget*>(c);
    collect(c, out);
  }
}

bool layout_holds_vertically(const QLayout* layout, const QWidget* w) {
  if (!layout) return false;
  if (auto* box = qobject_cast<const QBoxLayout*>(layout)) {
    const bool vertical = box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop;
    if (vertical && box->indexOf(w) >= 0) return true;
  }
  // Widgets in a nested layout keep the same parent widget, so sublayouts are searched too. A
  // button in a horizontal row inside a vertical box still gives false: indexOf() sees direct
  // items only.
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item && item->layout() && layout_holds_vertically(item->layout(), w)) return true;
  }
  return false;
}

}  // namespace

namespace ui_element_kinds {

QList<QWidget*> widgets_under(QObject* root) {
  QList<QWidget*> out;
  if (root) collect(root, out);
  return out;
}

QList<QAbstractButton*> buttons_under(QObject* root) {
  QList<QAbstractButton*> out;
  for (QWidget* w : widgets_under(root))
    if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b;
  return out;
}

bool is_push_button_kind(const QObject* element) {
  if (!element) return false;
  // Has to come first: QCommandLinkButton derives from QPushButton and would pass the last test.
  if (qobject_cast<const QCommandLinkButton*>(element)) return false;
  if (auto* tool = qobject_cast<const QToolButton*>(element)) return tool->toolButtonStyle() != Qt::ToolButtonIconOnly;
  return qobject_cast<const QPushButton*>(element) || is_check_like(element);
}

bool is_check_like(const QObject* element) {
  return element && (qobject_cast<const QCheckBox*>(element) || qobject_cast<const QRadioButton*>(element) ||
                     element->inherits("toggle_switch"));
}

bool is_popup_menu(const QObject* element) { return qobject_cast<const QMenu*>(element) != nullptr; }

bool in_vertical_box_or_panel(const QWidget* button) {
  const QWidget* parent = button ? button->parentWidget() : nullptr;
  if (!parent) return false;
  return ui_theme::is_panel(parent) || layout_holds_vertically(parent->layout(), button);
}

}  // namespace ui_element_kinds
