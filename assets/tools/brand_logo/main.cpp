// Draws the game's brand mark: a gear wheel with an orbit ring and a small planet, on a dark
// rounded tile. Writes a 128 x 128 PNG to the path given as the only argument.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: brand_logo_generator <output.png>\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  const int size = 128;
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  // The tile.
  QLinearGradient tile(0, 0, 0, size);
  tile.setColorAt(0.0, QColor(0x10, 0x27, 0x41));
  tile.setColorAt(1.0, QColor(0x04, 0x0d, 0x20));
  p.setPen(QPen(QColor(0x47, 0x67, 0x82), 2));
  p.setBrush(tile);
  p.drawRoundedRect(QRectF(3, 3, size - 6, size - 6), 24, 24);

  // The gear: ten teeth around a ring with a hub hole.
  const QPointF centre(64, 66);
  const int teeth = 10;
  const double outer = 36, root = 29;
  QPainterPath gear;
  for (int i = 0; i < teeth * 4; ++i) {
    const double a = (i / double(teeth * 4)) * 2 * M_PI;
    const double r = (i % 4 == 1 || i % 4 == 2) ? outer : root;
    const QPointF pt(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
    if (i == 0)
      gear.moveTo(pt);
    else
      gear.lineTo(pt);
  }
  gear.closeSubpath();
  QPainterPath hole;
  hole.addEllipse(centre, 11, 11);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x63, 0xe4, 0xff));
  p.drawPath(gear.subtracted(hole));

  // The orbit ring, tilted, and its planet.
  p.save();
  p.translate(centre);
  p.rotate(-24);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xef, 0xc4, 0x77), 4.5, Qt::SolidLine, Qt::RoundCap));
  p.drawEllipse(QRectF(-54, -18, 108, 36));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xe7, 0xf5, 0xff));
  p.drawEllipse(QPointF(50, -7), 8, 8);
  p.restore();
  p.end();

  if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "brand_logo_generator: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
