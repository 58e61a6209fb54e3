#pragma once
// An on/off switch: a check box drawn as a sliding switch, its label on the left and the
// switch on the right, the way settings screens show options that take effect at once.
//
// It is a QCheckBox in every other way (checked state, `toggled`, keyboard, accessibility), so
// code and tests treat it as one. Colours come from the palette: Link for the switched-on
// track, Mid for the switched-off track, ButtonText for the knob and WindowText for the label.
// The label wraps onto several lines when the width is short.
#include <QCheckBox>

class toggle_switch : public QCheckBox {
  Q_OBJECT

 public:
  explicit toggle_switch(const QString& text, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

  static constexpr int TRACK_WIDTH = 48;
  static constexpr int TRACK_HEIGHT = 26;
  static constexpr int GAP = 12;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  QRect text_rect(int width) const;
};
