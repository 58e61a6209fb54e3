#pragma once
// An on/off switch: a check box drawn as a sliding switch, its label on the left and the
// switch on the right, the way settings screens show options that take effect at once.
//
// It is a QCheckBox in every other way (checked state, `toggled`, keyboard, accessibility), so
// code and tests treat it as one. The label is drawn in the palette's WindowText; the track and
// knob colours are properties a style sheet can set (qproperty-on_colour, qproperty-off_colour,
// qproperty-knob_colour), with defaults that read on a dark background. The label wraps onto
// several lines when the width is short.
#include <QCheckBox>
#include <QColor>

class toggle_switch : public QCheckBox {
  Q_OBJECT
  Q_PROPERTY(QColor on_colour MEMBER on_colour_ DESIGNABLE true)
  Q_PROPERTY(QColor off_colour MEMBER off_colour_ DESIGNABLE true)
  Q_PROPERTY(QColor knob_colour MEMBER knob_colour_ DESIGNABLE true)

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

  QColor on_colour_{0x3f, 0xc4, 0xe0};
  QColor off_colour_{0x4a, 0x5c, 0x6e};
  QColor knob_colour_{0xf2, 0xf6, 0xfa};
};
