#pragma once
// Walking the interface tree the way the access-key and decoration services need it.
#include <QAbstractButton>
#include <QList>
#include <QWidget>

namespace ui_tree {

// Every button under `root` (not `root` itself), depth first, each element before its
// children, children in creation order. Dialog-owned buttons are ordinary children, so they
// are included.
QList<QAbstractButton*> buttons(QWidget* root);

// True when the element is shown and so is every ancestor up to and including its window.
bool visible_on_screen(const QWidget* element);

}  // namespace ui_tree
