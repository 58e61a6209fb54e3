#pragma once
// metric_plot: the small line plot of a studio panel (height for the gravity drop, stored energy
// for the solar studio, current for the circuit).
//
// `samples` is a list of pairs [model time in s, plotted value], oldest first, as kept by
// plot_samples. The owner assigns the list and calls update(); nothing else is stored.
//
// Drawing: the rectangle is filled with BACKGROUND; with fewer than two samples nothing more.
// The vertical scale is the largest absolute value among the samples (at least 0.01), the
// horizontal span runs from the first sample's time to the last's (at least 0.01 s). A sample
// maps to x = 8 + (t - t_first) / span * (width - 16), y = height - 8 - max(0, v) / scale *
// (height - 16): negative values lie on the baseline. The points are joined by a polyline of
// width 2 in LINE.
#include <QPolygonF>
#include <QSizeF>
#include <QVariantList>
#include <QWidget>

class metric_plot : public QWidget {
  Q_OBJECT

 public:
  static constexpr QRgb BACKGROUND = 0xff152e3d;
  static constexpr QRgb LINE = 0xff72d5bb;
  static constexpr int MIN_HEIGHT = 85;

  explicit metric_plot(QWidget* parent = nullptr);

  QVariantList samples;

  // The polyline for a plot of `size` (empty with fewer than two samples).
  static QPolygonF points(const QVariantList& samples, const QSizeF& size);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
