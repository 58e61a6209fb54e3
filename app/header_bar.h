#pragma once
// The header bar along the top of the window (the controller's `mobile_top`): a panel holding a
// flowing row "HeaderRow" (logo, heading, navigation buttons) and, at the end outside the row,
// a trailing control (the Settings button). The controller fills it; this class only arranges.
//
// The bar emits `resized` whenever its size changes, and `content_changed` whenever what it holds
// needs laying out again (a new heading, a button shown or relabelled), so its owner can give it
// the height its content now needs and the layers placed under it (transport row, side panel)
// can follow a header that gains or loses a line.
#include <QFrame>

class QHBoxLayout;
class flow_layout;

class header_bar : public QFrame {
  Q_OBJECT

 public:
  static constexpr const char* ROW_NAME = "HeaderRow";

  explicit header_bar(QWidget* parent = nullptr);

  QWidget* row() const { return row_; }
  // Appends to the flowing row.
  void add_to_row(QWidget* widget);
  // Puts `widget` after the row, outside it (replacing nothing: call once).
  void add_trailing(QWidget* widget);

  // The bar's height when laid out `width` pixels wide.
  int height_for(int width) const;

 signals:
  void resized();
  void content_changed();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QWidget* row_ = nullptr;
  flow_layout* row_layout_ = nullptr;
  QHBoxLayout* layout_ = nullptr;
};
