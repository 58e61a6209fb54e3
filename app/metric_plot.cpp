/*
 * Turns time and value pairs into a polyline scaled to the widget and paints it over a solid
 * background. The mapping is a static function without painting, so it can be used without a
 * widget.
 */
#include "app/metric_plot.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

metric_plot::metric_plot(QWidget* parent) : QWidget(parent) {
  setObjectName("MetricPlot");
  setMinimumHeight(MIN_HEIGHT);
  // Qt no longer clears the widget before painting, so paintEvent must fill the whole rectangle
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize metric_plot::sizeHint() const {
  return {320, MIN_HEIGHT};
}

QPolygonF metric_plot::points(const QVariantList& samples, const QSizeF& size) {
  QPolygonF line;
  if (samples.size() < 2) return line;
  double scale = 0.01;
  for (const QVariant& sample : samples) {
    const QVariantList pair = sample.toList();
    if (pair.size() >= 2) scale = std::max(scale, std::abs(pair[1].toDouble()));
  }
  const double first = samples.front().toList().value(0).toDouble();
  const double last = samples.back().toList().value(0).toDouble();
  const double span = std::max(0.01, last - first);
  const double w = size.width(), h = size.height();
  for (const QVariant& sample : samples) {
    const QVariantList pair = sample.toList();
    if (pair.size() < 2) continue;
    const double t = pair[0].toDouble(), v = pair[1].toDouble();
    // At 320 by 85 with scale 2, a sample halfway through the span with value 1 lands at x = 160,
    // y = 42.5.
    line << QPointF(8.0 + (t - first) / span * (w - 16.0),
                    h - 8.0 - std::max(0.0, v) / scale * (h - 16.0));
  }
  return line;
}

void metric_plot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgb(BACKGROUND));
  const QPolygonF line = points(samples, size());
  // Malformed samples are skipped, so even a longer list can yield fewer than two points.
  if (line.size() < 2) return;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor::fromRgb(LINE), 2.0));
  painter.drawPolyline(line);
}
