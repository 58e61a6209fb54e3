#pragma once
// Keeps the mouse wheel for scrolling: a spin box, drop-down list or slider under the guard
// changes its value by the wheel only while it has the keyboard focus (clicked or tabbed into).
// Over an unfocused one the wheel goes on to what holds it, so a scrolling panel scrolls while
// the pointer passes over its fields.
//
//   wheel_focus_guard::protect(panel);   // every such control under `panel`, now
//
// Guarded controls take the focus by click and Tab only, never by the wheel. Protecting a
// control twice is harmless.
#include <QObject>

class QWidget;

class wheel_focus_guard : public QObject {
  Q_OBJECT

 public:
  static void protect(QWidget* root);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using QObject::QObject;
  static wheel_focus_guard& instance();
};
