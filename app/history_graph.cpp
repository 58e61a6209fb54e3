/*
 * Draws two power series against one shared scale so that their heights compare directly, reading
 * the public row list anew on each paint and leaving the arithmetic to a static mapping.
 */
#include "app/history_graph.h"

#include <QPainter>
#include <QPen>
#include <QVariantMap>
#include <algorithm>

history_graph::history_graph(QWidget* parent) : QWidget(parent) {
  setObjectName("HistoryGraph");
  setMinimumHeight(MIN_HEIGHT);
  // Qt no longer clears the background first, so paintEvent must fill the whole rectangle before
  // it returns early.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize history_graph::sizeHint() const {
  return {320, MIN_HEIGHT};
}

QPolygonF history_graph::points(const QVariantList& rows, const QString& key, const QSizeF& size) {
  QPolygonF line;
  const qsizetype n = rows.size();
  if (n < 2) return line;
  double scale = 1.0;
  for (const QVariant& row : rows)
    scale = std::max(scale, row.toMap().value("input_power_w").toDouble());
  const double w = size.width(), h = size.height();
  for (qsizetype i = 0; i < n; ++i) {
    const double value = rows[i].toMap().value(key).toDouble();
    // With 3 rows in 116 x 72, row 1 at half the scale lands at x = 8 + 0.5 * 100 = 58, y = 64 -
    // 28 = 36.
    line << QPointF(8.0 + double(i) / double(n - 1) * (w - 16.0),
                    h - 8.0 - value / scale * (h - 16.0));
  }
  return line;
}

void history_graph::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgb(BACKGROUND));
  if (rows.size() < 2) return;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor::fromRgb(INPUT_LINE), 2.0));
  painter.drawPolyline(points(rows, "input_power_w", size()));
  painter.setPen(QPen(QColor::fromRgb(OUTPUT_LINE), 2.0));
  painter.drawPolyline(points(rows, "output_power_w", size()));
}
