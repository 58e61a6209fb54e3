#pragma once
// workshop_style: how the inventions area's dialogs (the workshop, the missions screens, the
// Task card) size their text, buttons and option lists, on top of the controller's makers
// (world_app::text and button: the house minimum sizes, larger on the touch layout).
//
//   page headings 24 px, ordinary lines 18 px, word-wrapped, plain text;
//   buttons at least 48 px high, their labels wrapped;
//   option lists 48 px high, never widened to their longest item: a long item is shortened
//   with an ellipsis in the closed list and shown whole in the open one.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <functional>

class world_app;

class workshop_style {
 public:
  static constexpr int HEADING_SIZE = 24;
  static constexpr int LINE_SIZE = 18;
  static constexpr int BUTTON_HEIGHT = 48;

  // A word-wrapped plain-text line (selectable by mouse, so evidence can be copied).
  static QLabel* line(world_app& app, const QString& text, int size, QWidget* parent);
  // A button of at least BUTTON_HEIGHT that runs `action`.
  static QPushButton* button(world_app& app, const QString& label, std::function<void()> action,
                             QWidget* parent);
  // An option list of `items`.
  static QComboBox* choice(const QStringList& items, world_app& app, QWidget* parent);
  static void set_font_size(QWidget* w, int pixels);
};
