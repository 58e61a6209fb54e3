#pragma once
// The bottom bar (the controller's `mobile_bottom`): a strip along the bottom edge holding the
// status text (the controller's `toast`), which any part of the game may write a hint into. The
// text is one line where it fits; a longer hint wraps rather than being cut, and the bar grows
// with it (height_for). The bar lets the mouse through to the 3D view.
#include <QFrame>

class QLabel;

class toast_bar : public QFrame {
  Q_OBJECT

 public:
  // Takes `toast` as its label (reparenting it).
  explicit toast_bar(QLabel* toast, QWidget* parent = nullptr);

  QLabel* toast() const { return toast_; }
  // The bar's height when laid out `width` pixels wide.
  int height_for(int width) const;

 private:
  QLabel* toast_ = nullptr;
};
