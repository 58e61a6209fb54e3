/*
 * Gathers buttons by recursing through Qt's child lists and tests whether a widget is showing;
 * both calls accept null, giving an empty list and false.
 */
#include "engine/ui/ui_tree.h"

namespace {

void collect(QWidget* w, QList<QAbstractButton*>& out) {
  for (QObject* c : w->children()) {
    auto* child = qobject_cast<QWidget*>(c);
    if (!child) continue;
    // A button is descended into as well.
    if (auto* b = qobject_cast<QAbstractButton*>(child)) out << b;
    collect(child, out);
  }
}

}  // namespace

namespace ui_tree {

QList<QAbstractButton*> buttons(QWidget* root) {
  QList<QAbstractButton*> out;
  if (root) collect(root, out);
  return out;
}

bool visible_on_screen(const QWidget* element) {
  return element && element->isVisible() && element->window() && element->window()->isVisible();
}

}  // namespace ui_tree
