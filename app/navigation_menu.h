#pragma once
// The touch layout's "Menu" button (the controller's `mobile_menu`, node name
// "NavigationMenu"): pressing it pops up a list of entries that stand in for the hidden header.
//
//   menu->add_entry("Character camera", [view] { view->cycle_view(); });
//   menu->add_entry("Account", {});          // no action yet: shown, but disabled
//
// Entries keep the order they were added in. An entry without an action is disabled, so the
// player sees where a feature will be without being able to press a dead entry.
#include <QPushButton>
#include <QStringList>
#include <functional>

class QMenu;
class QAction;

class navigation_menu : public QPushButton {
  Q_OBJECT

 public:
  static constexpr const char* NODE_NAME = "NavigationMenu";

  explicit navigation_menu(QWidget* parent = nullptr);

  QAction* add_entry(const QString& text, std::function<void()> action);
  // Entry texts in order.
  QStringList entry_texts() const;
  QAction* entry(const QString& text) const;
  QMenu* entries() const { return menu_; }

 private:
  QMenu* menu_ = nullptr;
};
