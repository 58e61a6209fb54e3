/*
 * Builds a push button with a popup menu attached, so a press opens the list without a click
 * handler here; callers append entries and can later find them by their text.
 */
#include "app/navigation_menu.h"

#include <QAction>
#include <QMenu>

navigation_menu::navigation_menu(QWidget* parent) : QPushButton(parent) {
  setObjectName(NODE_NAME);
  setText("Menu");
  menu_ = new QMenu(this);
  menu_->setObjectName("NavigationMenuEntries");
  setMenu(menu_);
}

QAction* navigation_menu::add_entry(const QString& text, std::function<void()> action) {
  QAction* entry = menu_->addAction(text);
  entry->setEnabled(bool(action));
  if (action) connect(entry, &QAction::triggered, this, [action] { action(); });
  return entry;
}

QStringList navigation_menu::entry_texts() const {
  QStringList texts;
  for (const QAction* a : menu_->actions()) {
    if (!a->isSeparator()) texts << a->text();
  }
  return texts;
}

QAction* navigation_menu::entry(const QString& text) const {
  for (QAction* a : menu_->actions()) {
    // The first entry added wins when two share a text.
    if (a->text() == text) return a;
  }
  return nullptr;
}
