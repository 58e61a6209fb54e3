#pragma once
// The header's heading: a plain-text label that, when trimming is on, keeps to one line and
// draws a text too long for its width cut with an ellipsis ("ROBOTICS SORT…"). text() always
// returns the whole heading; only the drawing is cut. With trimming off it is an ordinary label.
#include <QLabel>

class heading_label : public QLabel {
  Q_OBJECT

 public:
  explicit heading_label(QWidget* parent = nullptr);

  void set_trimmed(bool on);
  bool trimmed() const { return trimmed_; }
  // The text as drawn at the current width.
  QString shown_text() const;

  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool trimmed_ = false;
};
