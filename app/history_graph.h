#pragma once
// history_graph: the gear lab's power history, two lines over the row index.
//
// `rows` is the gear lab's history: gear measurement dictionaries, oldest first. The owner
// assigns the list and calls update().
//
// Drawing: the rectangle is filled with BACKGROUND; with fewer than two rows nothing more. The
// vertical scale is the largest `input_power_w` of all rows, at least 1.0. Row i of n maps to
// x = 8 + i / (n - 1) * (width - 16) and y = height - 8 - value / scale * (height - 16); the
// horizontal axis is the row index, not time. `input_power_w` is drawn in INPUT_LINE (cyan),
// `output_power_w` in OUTPUT_LINE (amber), both 2 px wide.
#include <QPolygonF>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QWidget>

class history_graph : public QWidget {
  Q_OBJECT

 public:
  static constexpr QRgb BACKGROUND = 0xff101e30;
  static constexpr QRgb INPUT_LINE = 0xff39c9d5;
  static constexpr QRgb OUTPUT_LINE = 0xfff3b75a;
  static constexpr int MIN_HEIGHT = 72;

  explicit history_graph(QWidget* parent = nullptr);

  QVariantList rows;

  // The polyline of one measurement key for a graph of `size` (empty with fewer than two rows).
  static QPolygonF points(const QVariantList& rows, const QString& key, const QSizeF& size);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
