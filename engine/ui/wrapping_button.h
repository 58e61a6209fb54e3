#pragma once
// A push button whose label wraps onto further lines when the button is narrower than it.
//
// Its size hint is the one-line button; in a layout that gives it less width (a side panel's
// column) it grows in height instead, so a long label ("Apply parameters & reset energy
// [Alt+Shift+C]") is never cut. text() is the label as set; only the drawing breaks it.
#include <QPushButton>
#include <QString>

class wrapping_button : public QPushButton {
  Q_OBJECT

 public:
  explicit wrapping_button(const QString& text = QString(), QWidget* parent = nullptr);

  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  // The label with the line breaks it is drawn with at `width` pixels.
  QString shown_text(int width) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The button's size around `label` as the style sizes it.
  QSize size_for(const QString& label) const;
};
