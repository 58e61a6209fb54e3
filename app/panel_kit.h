#pragma once
// panel_kit: how studio panels make their labels and buttons.
//
// The controller's makers (plain-text labels with a minimum font size, buttons with a minimum
// height) are handed in so that every panel follows the same layout rules; `plain()` gives
// makers of the same shape without a controller.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <functional>

class world_app;

struct panel_kit {
  // A word-wrapping plain-text label of the requested font size.
  std::function<QLabel*(const QString& text, int size, QWidget* parent)> text;
  // A button that runs `action` when clicked; its label wraps when the button is narrow.
  std::function<QPushButton*(const QString& label, std::function<void()> action, QWidget* parent)>
      button;
  bool mobile_ui = false;

  static panel_kit plain();
  // A check box whose label wraps when the box is narrow.
  static QCheckBox* toggle(const QString& label, bool on, QWidget* parent);
  // A drop-down list that can be narrower than its longest item (the closed list then shortens
  // the shown item; the open list shows every item whole).
  static QComboBox* choice(const QStringList& items, int current, QWidget* parent);
  // The controller's own makers (its text and button, and its layout).
  static panel_kit of(const world_app& app);
  // A button label as Qt reads it: "&" marks an access key there, so a literal "&" (as in
  // "Apply & reset") is doubled.
  static QString literal(const QString& label);

};
