#pragma once
// The transition cover (the controller's `transition_cover`): a full-window layer of one colour
// whose opacity fades a change of activity in and out. It never takes the mouse, and at alpha 0 it
// draws nothing.
//
// `alpha` is a Qt property, so a QPropertyAnimation can fade it.
#include <QColor>
#include <QWidget>

class fade_cover : public QWidget {
  Q_OBJECT
  Q_PROPERTY(double alpha READ alpha WRITE set_alpha)

 public:
  // The cover's colour (0.02, 0.07, 0.10).
  static QColor base_colour() { return QColor::fromRgbF(0.02f, 0.07f, 0.10f); }

  explicit fade_cover(QWidget* parent = nullptr);

  double alpha() const { return alpha_; }
  // Clamped to 0..1.
  void set_alpha(double value);
  // The colour drawn, with the current alpha.
  QColor colour() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double alpha_ = 0.0;
};
